#include "report/band_order.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bands = std::vector<std::string>;

// The report's exchange sort, step by step, as the reference.
Bands ExchangeSorted(Bands bands) {
  const std::size_t m = bands.size();
  for (std::size_t i = 0; i + 1 < m; ++i) {
    for (std::size_t j = i + 1; j < m; ++j) {
      if (BandSortKey(bands[i]) < BandSortKey(bands[j])) std::swap(bands[i], bands[j]);
    }
  }
  return bands;
}

TEST(BandSortKey, PadsWithZerosToTwentyBytes) {
  EXPECT_EQ(BandSortKey("160m"), "0000000000000000160m");
  EXPECT_EQ(BandSortKey(""), "00000000000000000000");
  EXPECT_EQ(BandSortKey("abcdefghijklmnopqrst"), "abcdefghijklmnopqrst");
  EXPECT_EQ(BandSortKey("abcdefghijklmnopqrstu"), "abcdefghijklmnopqrstu");
}

struct Case {
  const char* what;
  Bands in;
  Bands out;
};

const Case kCases[] = {
    {"contest bands in first-QSO order",
     {"20m", "40m", "10m", "160m", "15m", "80m"},
     {"160m", "80m", "40m", "20m", "15m", "10m"}},
    {"empty list", {}, {}},
    {"one band", {"20m"}, {"20m"}},
    {"other names sort by their padded key",
     {"2m", "70cm", "20m", "6m", "23cm"},
     {"70cm", "23cm", "20m", "6m", "2m"}},
    // Bytes compare as unsigned characters: 0xE9 is above every ASCII letter.
    {"bytes above 0x7f", {"\xE9m", "zm", "Am"}, {"\xE9m", "zm", "Am"}},
    // A name of 20 bytes or more is its own key and is compared unpadded.
    {"long names",
     {"0000000000000000020m", "19m", "000000000000000000020m"},
     {"0000000000000000020m", "19m", "000000000000000000020m"}},
    // "1" and "01" share a key; the exchange sort moves the first-placed one behind.
    {"equal keys, exchange-sort order", {"1", "01", "2"}, {"2", "01", "1"}},
    {"equal keys, untouched", {"2", "1", "01"}, {"2", "1", "01"}},
};

TEST(SortBandList, Table) {
  for (const Case& c : kCases) {
    Bands bands = c.in;
    SortBandList(bands);
    EXPECT_EQ(bands, c.out) << c.what;
    EXPECT_EQ(bands, ExchangeSorted(c.in)) << c.what;
  }
}

// Random lists from a small alphabet, so that keys often collide: the result is always the
// exchange sort's, element for element.
TEST(SortBandList, AgreesWithTheExchangeSort) {
  const char* const kNames[] = {"1",    "01",   "001", "2", "02", "160m", "0160m",
                                "80m",  "080m", "10m", "",  "0",  "00",   "abcdefghijklmnopqrstu",
                                "\xFFm"};
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    Bands bands;
    const std::size_t size = random() % 9;
    for (std::size_t i = 0; i < size; ++i) bands.push_back(kNames[random() % std::size(kNames)]);
    const Bands expected = ExchangeSorted(bands);
    Bands sorted = bands;
    SortBandList(sorted);
    ASSERT_EQ(sorted, expected) << "round " << round;
  }
}

}  // namespace
