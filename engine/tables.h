// The contest's bands and the per-band tables' shape.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kContestBandCount = 6;
// The contest bands; the index of a band is its index in every per-band table.
inline constexpr std::array<std::string_view, kContestBandCount> kContestBands = {
    "160m", "80m", "40m", "20m", "15m", "10m"};

// The index of a contest band name (byte for byte), or -1 for any other name.
inline int ContestBandIndex(std::string_view band) {
  for (int k = 0; k < kContestBandCount; ++k) {
    if (kContestBands[k] == band) return k;
  }
  return -1;
}

using BandTextLists = std::array<std::vector<std::string>, kContestBandCount>;
