// Bad input at the module's boundary, the entry points of the contest run around the QSOs:
// ResetStats0, GetResult0, IsValidExchg0, GetExchgCount0, GetNumberOfSets, and SetupSet0 with
// whatever another program left in the settings file. Each row gives the answer of the
// equivalent good input, and none may crash.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/test_work_directory.h"
#include "tests/native/bad_input_cases.h"

namespace boundary {
namespace {

// ResetStats0: 23 arguments.
constexpr int kResetTextArgs[] = {1, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 21, 22, 23};
constexpr int kResetDateArgs[] = {4, 5};

struct ResetArgs {
  std::array<const char*, 24> text{};
  std::array<COleDateTime, 24> date{};
  std::array<bool, 24> nullDate{};
  ResetArgs() {
    for (const int i : kResetTextArgs) text[i] = "x";
    text[3] = "SM5ABC";
    text[6] = "ARG6";
    date[4] = COleDateTime::FromParts(2025, 1, 1, 8, 0);
    date[5] = COleDateTime::FromParts(2025, 1, 2, 8, 0);
  }
  COleDateTime* Date(int i) { return nullDate[i] ? nullptr : &date[i]; }
};

struct ResetSeen {
  int result;
  Texts state;
  std::string report;
  bool operator==(const ResetSeen&) const = default;
};

class ResetBoundary : public BoundaryTest {
 protected:
  ResetSeen Seen(ResetArgs a) const {
    const auto& t = a.text;
    const int result = Entry().ResetStats0(t[1], 0, t[3], a.Date(4), a.Date(5), t[6], t[7], t[8],
                                           t[9], t[10], t[11], t[12], t[13], t[14], t[15], 16, 17,
                                           18, 19.0, 20.0, t[21], t[22], t[23]);
    const Texts state = Target().ContestState();
    return {result, state, Entry().GetResult0(nullptr)};
  }
};
SKOLP_BOUNDARY_TABLE(ResetBoundary);

TEST_P(ResetBoundary, NullPointersAndBadDatesReadAsTheirEquivalents) {
  ASSERT_EQ(CallAdd(Entry(), QsoArgs()), 1);  // emptied by every reset
  for (const int i : kResetTextArgs) {
    ResetArgs bad, good;
    bad.text[i] = nullptr;
    good.text[i] = "";
    EXPECT_EQ(Seen(bad), Seen(good)) << "null text argument " << i;
  }
  for (const int i : kResetDateArgs) {
    ResetArgs bad, good;
    bad.nullDate[i] = true;
    good.date[i] = kNull;
    EXPECT_EQ(Seen(bad), Seen(good)) << "null date argument " << i;
    for (const BadDate& d : kBadDates) {
      ResetArgs badDate, invalid;
      badDate.date[i] = d.value;
      invalid.date[i] = kInvalid;
      const ResetSeen seen = Seen(badDate);
      EXPECT_EQ(seen, Seen(invalid)) << d.what << " in argument " << i;
      // The report's title names the contest's first and last day.
      const char* title = i == 4 ? "Contest Invalid DateTime-02.01.2025 \r\n"
                                 : "Contest 01.01-Invalid DateTime \r\n";
      EXPECT_NE(seen.report.find(title), std::string::npos) << d.what << " in argument " << i;
      if (!seen.state.empty()) {
        EXPECT_EQ(seen.state[i == 4 ? 0 : 2], "Invalid DateTime") << d.what << " in argument " << i;
      }
    }
  }
}

// Any flag but 0 starts an export run: the header dialog, a report without rates, and the
// Cabrillo file.
TEST_P(ResetBoundary, EveryNonZeroExportFlagIsAnExportRun) {
  struct Run {
    std::string report;
    int exported = 0;
    Shown shown;
    Texts state;
  };
  const auto run = [this](int flag) {
    Run r;
    r.shown = Target().Operate([&] {
      ResetArgs a;
      EXPECT_EQ(Entry().ResetStats0("", flag, "SM5ABC", a.Date(4), a.Date(5), "", "", "", "", "",
                                    "", "", "", "", "", 0, 0, 0, 0.0, 0.0, "", "", ""),
                1);
      r.state = Target().ContestState();
      EXPECT_EQ(CallAdd(Entry(), QsoArgs()), 1);
      r.report = Entry().GetResult0(&r.exported);
    });
    return r;
  };
  const Run live = run(0);
  ASSERT_NE(live.report.find("Hourly"), std::string::npos);
  EXPECT_EQ(live.exported, 0);
  EXPECT_EQ(live.shown, Shown{});
  if (!live.state.empty()) {
    EXPECT_EQ(live.state[5], "0");
  }
  for (const int flag :
       {1, -1, 2, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    const Run exported = run(flag);
    EXPECT_EQ(exported.report.find("Hourly"), std::string::npos) << flag;
    EXPECT_EQ(exported.exported, -1) << flag;
    EXPECT_EQ(exported.shown, (Shown{{}, 1, {"File produced: SM5ABC.cbr"}})) << flag;
    EXPECT_TRUE(std::filesystem::exists("SM5ABC.cbr")) << flag;
    std::filesystem::remove("SM5ABC.cbr");
    if (!exported.state.empty()) {
      EXPECT_EQ(exported.state[5], std::to_string(flag));
    }
  }
}

TEST_P(ResetBoundary, LongAndBinaryTextsAreTakenWhole) {
  const ResetSeen base = Seen(ResetArgs());
  for (const BadText& b : kBadTexts) {
    for (const int i : kResetTextArgs) {
      ResetArgs a;
      a.text[i] = b.text->c_str();
      ResetSeen expected = base;
      if (!expected.state.empty()) {
        if (i == 3) expected.state[3] = *b.text;  // the contestant
        if (i == 6) expected.state[4] = *b.text;  // the operator name: none in the settings
      }
      const ResetSeen seen = Seen(a);
      EXPECT_EQ(seen.result, 1);
      EXPECT_EQ(seen.state, expected.state) << b.what << " in argument " << i;
      if (i == 3) {
        EXPECT_NE(seen.report.find("Contestant: " + *b.text + "\r\n"), std::string::npos);
      } else {
        EXPECT_EQ(seen.report, base.report) << b.what << " in argument " << i;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// GetResult0: one pointer, written in an export run only.

using ResultBoundary = BoundaryTest;
SKOLP_BOUNDARY_TABLE(ResultBoundary);

TEST_P(ResultBoundary, NullPointerIsNotWrittenAndChangesNoText) {
  for (const int exportFlag : {0, 1}) {
    int exported = 1234;
    std::string withPointer, withNull;
    const Shown shown = Target().Operate([&] {
      COleDateTime day = COleDateTime::FromParts(2025, 1, 1);
      Entry().ResetStats0("", exportFlag, "SM5ABC", &day, &day, "", "", "", "", "", "", "", "", "",
                          "", 0, 0, 0, 0.0, 0.0, "", "", "");
      QsoArgs nan;
      nan.date[3] = COleDateTime(std::nan(""));
      ASSERT_EQ(CallAdd(Entry(), QsoArgs()), 1);
      ASSERT_EQ(CallAdd(Entry(), nan), 1);
      withPointer = Entry().GetResult0(&exported);
      withNull = Entry().GetResult0(nullptr);
    });
    EXPECT_EQ(withNull, withPointer) << exportFlag;
    EXPECT_EQ(exported, exportFlag != 0 ? -1 : 1234);
    EXPECT_EQ(shown.messages.size(), exportFlag != 0 ? 2u : 0u);
  }
}

// ---------------------------------------------------------------------------------------------
// IsValidExchg0: four texts, of which only the first is read, and the field index. The flag
// that links field 0 to field 1 is seen through a name check: an empty name is accepted, and
// clears the flag, exactly while the flag is set.

class ExchangeBoundary : public BoundaryTest {
 protected:
  int Valid(const std::array<const char*, 5>& t, int field) const {
    return Entry().IsValidExchg0(t[1], t[2], t[3], t[4], 5, 6, field);
  }
  // Whether a number passed since the last name; clears that.
  int TakeFlag() const { return Valid({nullptr, "", "", "", ""}, 1); }
  void SetFlag() const { ASSERT_EQ(Valid({nullptr, "042", "", "", ""}, 0), 1); }
};
SKOLP_BOUNDARY_TABLE(ExchangeBoundary);

TEST_P(ExchangeBoundary, NullLongAndBinaryTextsAndBadFields) {
  // Each text is checked as field 0 and, after a good number, as field 1.
  const auto answers = [this](const std::array<const char*, 5>& t) {
    TakeFlag();
    const int number = Valid(t, 0);
    const int flag = TakeFlag();
    SetFlag();
    const int name = Valid(t, 1);
    return std::vector<int>{number, flag, name, TakeFlag()};
  };
  const std::array<const char*, 5> base = {nullptr, "017", "b", "c", "d"};
  ASSERT_EQ(answers(base), (std::vector<int>{1, 1, 0, 1}));
  for (int i = 1; i <= 4; ++i) {
    auto bad = base, good = base;
    bad[i] = nullptr;
    good[i] = "";
    EXPECT_EQ(answers(bad), answers(good)) << "null text argument " << i;
  }
  struct Case {
    const std::string* text;
    std::vector<int> answers;  // field 0, flag after it, field 1, flag after it
  };
  const Case kCases[] = {{&kMegabyte, {0, 0, 1, 0}}, {&kAllBytes, {0, 0, 0, 1}}};
  for (const Case& c : kCases) {
    auto first = base;
    first[1] = c.text->c_str();
    EXPECT_EQ(answers(first), c.answers) << c.text->size();
    for (int i = 2; i <= 4; ++i) {
      auto unread = base;
      unread[i] = c.text->c_str();
      EXPECT_EQ(answers(unread), answers(base)) << c.text->size() << " in argument " << i;
    }
  }
  for (const int field :
       {7, -7, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    SetFlag();
    EXPECT_EQ(Valid(base, field), 0) << field;
    EXPECT_EQ(TakeFlag(), 1) << field;
  }
}

// ---------------------------------------------------------------------------------------------
// GetExchgCount0 reads none of its texts; GetNumberOfSets takes nothing. (GetSetName's extreme
// indexes are in frame/set_info_test.cpp.)

using SetInfoBoundary = BoundaryTest;
SKOLP_BOUNDARY_TABLE(SetInfoBoundary);

TEST_P(SetInfoBoundary, TextsAreNeverRead) {
  for (int i = 0; i < 3; ++i) {
    std::array<const char*, 3> t = {"a", "b", "c"};
    t[i] = nullptr;
    EXPECT_EQ(Entry().GetExchgCount0(t[0], t[1], t[2]), 2) << "null text argument " << i + 1;
    for (const BadText& b : kBadTexts) {
      t[i] = b.text->c_str();
      EXPECT_EQ(Entry().GetExchgCount0(t[0], t[1], t[2]), 2) << b.what << " in argument " << i + 1;
    }
  }
  EXPECT_EQ(Entry().GetNumberOfSets(), 1);
}

// ---------------------------------------------------------------------------------------------
// SetupSet0 takes no argument; what it reads is the settings file, which anyone may have
// written.

using SetupBoundary = BoundaryTest;
SKOLP_BOUNDARY_TABLE(SetupBoundary);

TEST_P(SetupBoundary, ValuesOfAnySizeAndBytesFromTheSettingsFile) {
  std::string binary;
  for (int c = 0; c <= 0xFF; ++c) binary.push_back(static_cast<char>(c));
  struct Case {
    const char* what;
    std::string file;
    int multiplier;    // as the module reads it
    std::string name;  // what the dialog gets
  };
  const Case kCases[] = {
      {"no number", "[Settings]\r\nMultiplier=abc\r\nMyName=BO\r\n", 0, "BO"},
      {"sign and trailing text", "[Settings]\r\nMultiplier= -12abc\r\n", -12, ""},
      {"beyond int", "[Settings]\r\nMultiplier=99999999999\r\n", 2147483647, ""},
      {"1 MB name", "[Settings]\r\nMyName=" + kMegabyte + "\r\n", 0, kMegabyte.substr(0, 99)},
      {"every byte but the line ends in the name",
       "[Settings]\r\nMyName=A" + kAllBytes.substr(0x0D) + "\r\n", 0,
       "A" + kAllBytes.substr(0x0D, 98)},
      {"every byte as a file", binary, 0, ""},
  };
  for (const Case& c : kCases) {
    TestWorkDirectory::Put("Plugins/SKOLP-NY.ini", c.file);
    const Shown shown = Target().Operate([&] { Entry().SetupSet0(); });
    EXPECT_EQ(shown.setups, Texts{Target().MultiplierShown(c.multiplier) + "|" + c.name}) << c.what;
  }
}

}  // namespace
}  // namespace boundary
