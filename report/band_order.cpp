#include "report/band_order.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <utility>

namespace {

constexpr std::size_t kKeyLength = 20;

struct KeyedBand {
  std::string key;
  std::string name;
};

// The report's exchange sort, as it stands. Used only when keys repeat: its order among
// equal keys is not a stable sort's, and only running it gives that order.
void ExchangeSort(std::vector<KeyedBand>& bands) {
  const std::size_t m = bands.size();
  for (std::size_t i = 0; i + 1 < m; ++i) {
    for (std::size_t j = i + 1; j < m; ++j) {
      if (bands[i].key < bands[j].key) std::swap(bands[i], bands[j]);
    }
  }
}

bool KeysRepeat(const std::vector<KeyedBand>& bands) {
  std::unordered_set<std::string_view> seen;
  seen.reserve(bands.size());
  for (const KeyedBand& band : bands) {
    if (!seen.insert(band.key).second) return true;
  }
  return false;
}

}  // namespace

std::string BandSortKey(std::string_view band) {
  std::string key;
  if (band.size() < kKeyLength) key.assign(kKeyLength - band.size(), '0');
  key.append(band);
  return key;
}

void SortBandList(std::vector<std::string>& bands) {
  std::vector<KeyedBand> keyed;
  keyed.reserve(bands.size());
  for (std::string& band : bands) keyed.push_back({BandSortKey(band), std::move(band)});
  // With all keys distinct the exchange sort's result is the one descending order there is.
  // std::string compares bytes as unsigned char, as the band order requires.
  if (KeysRepeat(keyed)) {
    ExchangeSort(keyed);
  } else {
    std::sort(keyed.begin(), keyed.end(),
              [](const KeyedBand& a, const KeyedBand& b) { return a.key > b.key; });
  }
  for (std::size_t i = 0; i < keyed.size(); ++i) bands[i] = std::move(keyed[i].name);
}
