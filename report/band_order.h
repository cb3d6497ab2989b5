// The order of the report's band rows: the band list sorted in place, descending by a key that
// pads each name with leading "0" characters to 20 bytes, so that "160m" comes before "80m" and
// the six contest bands read from 160 m down to 10 m.
//
// The result is exactly that of the report's exchange sort (for i, for j > i: exchange the
// entries when the key of i is smaller), including the order it gives names whose keys are
// equal ("1" and "01" share a key). Pure; the caller owns the list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The name left-padded with '0' to 20 bytes; a name of 20 bytes or more is its own key.
std::string BandSortKey(std::string_view band);

// Sorts `bands` as described above. O(m log m) for m names with distinct keys; names that
// share a key (only names that differ in leading zeros can) take the exchange sort itself,
// O(m^2) comparisons.
void SortBandList(std::vector<std::string>& bands);
