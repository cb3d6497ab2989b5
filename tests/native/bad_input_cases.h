// The bad inputs of the boundary tables and what they share: texts of 1 MB and of every byte
// from 0x01 to 0xFF, dates that are no dates, the arguments of AddData0 and RemoveData0 by
// position, and the fixture that gives each test a fresh folder and a fresh contest run in the
// target under test (boundary_target.h).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ole_date_time.h"
#include "platform/test_work_directory.h"
#include "tests/native/boundary_target.h"

namespace boundary {

inline const std::string kMegabyte(std::size_t{1} << 20, 'K');

inline std::string AllBytes() {
  std::string text;
  for (int c = 0x01; c <= 0xFF; ++c) text.push_back(static_cast<char>(c));
  return text;
}
inline const std::string kAllBytes = AllBytes();

// The bad texts of every text table, with what they are for the failure message.
struct BadText {
  const char* what;
  const std::string* text;
};
inline const BadText kBadTexts[] = {{"1 MB", &kMegabyte}, {"bytes 0x01-0xFF", &kAllBytes}};

// Day counts and statuses that make no valid date, each read as an invalid one.
struct BadDate {
  const char* what;
  COleDateTime value;
};
inline const double kInf = std::numeric_limits<double>::infinity();
inline const BadDate kBadDates[] = {
    {"NaN", COleDateTime(std::nan(""))},
    {"+inf", COleDateTime(kInf)},
    {"-inf", COleDateTime(-kInf)},
    {"1e300", COleDateTime(1e300)},
    {"-1e300", COleDateTime(-1e300)},
    {"status 7", COleDateTime(45658.5, static_cast<COleDateTime::DateTimeStatus>(7))},
};
inline const COleDateTime kInvalid(0.0, COleDateTime::invalid);
inline const COleDateTime kNull(0.0, COleDateTime::null);

// The size of the host's buffer for the call check's previous exchange.
inline constexpr std::size_t kOutSize = 100;

// AddData0 and RemoveData0: 33 arguments, kept by their position (1-based).
inline constexpr int kQsoTextArgs[] = {1,  2,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                       18, 19, 20, 21, 22, 23, 29, 30, 31, 32, 33};
inline constexpr int kQsoDateArgs[] = {3, 4, 5, 6};

struct QsoArgs {
  std::array<const char*, 34> text{};
  std::array<COleDateTime, 34> date{};
  std::array<bool, 34> nullDate{};

  QsoArgs() {
    text[1] = "SM5XYZ";
    text[2] = "OH2ABC";
    text[9] = "RTTY";
    text[10] = "599";
    text[11] = "579";
    text[12] = "001";
    text[13] = "017 PEKKA";
    for (int i = 14; i <= 21; ++i) text[i] = "x";
    text[22] = "OH2ABC";
    text[23] = "OH";
    text[29] = "x";
    text[30] = "EU";
    text[31] = "x";
    text[32] = "20m";
    text[33] = "x";
    for (int i : kQsoDateArgs) date[i] = COleDateTime::FromParts(2013, 1, 1, 8, 15);
  }
  COleDateTime* Date(int i) { return nullDate[i] ? nullptr : &date[i]; }
};

// The same QSO in CW: refused.
inline QsoArgs Refused() {
  QsoArgs a;
  a.text[9] = "CW";
  return a;
}

inline int CallAdd(const EntryPoints& e, QsoArgs a) {
  const auto& t = a.text;
  return e.AddData0(t[1], t[2], a.Date(3), a.Date(4), a.Date(5), a.Date(6), 7, 14085500, t[9],
                    t[10], t[11], t[12], t[13], t[14], t[15], t[16], t[17], t[18], t[19], t[20],
                    t[21], t[22], t[23], 24, 25, 26, 27.0, 28.0, t[29], t[30], t[31], t[32], t[33]);
}

inline int CallRemove(const EntryPoints& e, QsoArgs a) {
  const auto& t = a.text;
  return e.RemoveData0(t[1], t[2], a.Date(3), a.Date(4), a.Date(5), a.Date(6), 7, 14085500, t[9],
                       t[10], t[11], t[12], t[13], t[14], t[15], t[16], t[17], t[18], t[19], t[20],
                       t[21], t[22], t[23], 24, 25, 26, 27.0, 28.0, t[29], t[30], t[31], t[32],
                       t[33]);
}

// The targets this test program runs the tables against; each program that links the tables
// defines it.
std::vector<BoundaryTarget*> BoundaryTargets();

// Every table runs once per target, and the test names carry the target's name.
#define SKOLP_BOUNDARY_TABLE(suite) \
  INSTANTIATE_TEST_SUITE_P(Module, suite, ::testing::ValuesIn(BoundaryTargets()), TargetName())

// Failure messages name the target, not its address.
inline void PrintTo(BoundaryTarget* target, std::ostream* out) { *out << target->Name(); }

// The test names carry the target's name.
struct TargetName {
  std::string operator()(const ::testing::TestParamInfo<BoundaryTarget*>& info) const {
    return info.param->Name();
  }
};

// Each test in a fresh current folder with the target set up in it and a contest run started
// with the operator name "ANNA".
class BoundaryTest : public ::testing::TestWithParam<BoundaryTarget*> {
 protected:
  void SetUp() override {
    Target().SetUp();
    if (HasFatalFailure()) return;
    Fresh();
  }
  void TearDown() override { Target().TearDown(); }

  BoundaryTarget& Target() const { return *GetParam(); }
  const EntryPoints& Entry() const { return GetParam()->Entry(); }

  // A live contest run with an empty log and no err.txt.
  void Fresh() const {
    COleDateTime start = COleDateTime::FromParts(2013, 1, 1);
    COleDateTime end = COleDateTime::FromParts(2013, 1, 2);
    Entry().ResetStats0("", 0, "SM5XYZ", &start, &end, "ANNA", "", "", "", "", "", "", "", "", "",
                        0, 0, 0, 0.0, 0.0, "", "", "");
    std::filesystem::remove("err.txt");
  }

  // The result text without its rates block: what the host is shown of the log whatever the
  // QSOs' dates. The rates measure with the day count that an invalid date keeps, so two logs
  // that differ only in how their dates are invalid (NaN, or 0.0 marked invalid) rate
  // differently though their records are equal.
  std::string LogView() const {
    std::string text = Entry().GetResult0(nullptr);
    const std::size_t rates = text.find("\r\nHourly");
    const std::size_t claimed = text.find("\r\nClaimed", rates);
    if (rates != std::string::npos && claimed != std::string::npos) {
      text.erase(rates, claimed - rates);
    }
    return text;
  }

  static std::string ErrTxt() { return TestWorkDirectory::Bytes("err.txt").value_or(""); }

 private:
  TestWorkDirectory m_directory;
};

}  // namespace boundary
