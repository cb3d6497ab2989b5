/*
 * Finds a band's index by exact comparison with each contest band, otherwise -1.
 */
#include "engine/tables.h"

int ContestBandIndex(std::string_view band) {
  for (int k = 0; k < kContestBandCount; ++k) {
    if (kContestBands[k] == band) return k;
  }
  return -1;
}
