// Whether a logged call can be a miscopy of a station's real call, by the errors an RTTY
// operator makes: one character substituted, dropped or doubled, or characters turned by a
// missed letters/figures shift (the keys Q W E R T Y U I O P share their codes with the figures
// 1 2 3 4 5 6 7 8 9 0, so a lost shift turns SM5ABC into SMTABC and W2 into 2W...).
#pragma once

#include <string_view>

// True when `logged` differs from `real` by one of the errors above; false when equal.
bool IsLikelyMiscopy(std::string_view logged, std::string_view real);
