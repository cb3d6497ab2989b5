// Bad input at the module's boundary, one table per entry point: a null pointer in each pointer
// argument, texts of 1 MB, texts holding every byte from 0x01 to 0xFF, dates that are no dates
// (NaN, infinities, far beyond the calendar, a status 7) and a null date pointer. No row may
// crash (the native-asan preset runs these under AddressSanitizer and UBSan), and each gives
// the answer of the equivalent good input: a null text is the empty text, a null date pointer a
// null date, a bad date an invalid date.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/engine_test_support.h"
#include "engine/tables.h"
#include "frame/entry_points.h"
#include "frame/host_link.h"
#include "frame/module_objects.h"
#include "frame/seams.h"
#include "report/result.h"

namespace {

using engine_test::EngineTest;
using Texts = std::vector<std::string>;

const std::string kMegabyte(std::size_t{1} << 20, 'K');

std::string AllBytes() {
  std::string text;
  for (int c = 0x01; c <= 0xFF; ++c) text.push_back(static_cast<char>(c));
  return text;
}
const std::string kAllBytes = AllBytes();

// The bad texts of every text table, with what they are for the failure message.
struct BadText {
  const char* what;
  const std::string* text;
};
const BadText kBadTexts[] = {{"1 MB", &kMegabyte}, {"bytes 0x01-0xFF", &kAllBytes}};

// Day counts and statuses that make no valid date, each read as an invalid one.
struct BadDate {
  const char* what;
  COleDateTime value;
};
const double kInf = std::numeric_limits<double>::infinity();
const BadDate kBadDates[] = {
    {"NaN", COleDateTime(std::nan(""))},
    {"+inf", COleDateTime(kInf)},
    {"-inf", COleDateTime(-kInf)},
    {"1e300", COleDateTime(1e300)},
    {"-1e300", COleDateTime(-1e300)},
    {"status 7", COleDateTime(45658.5, static_cast<COleDateTime::DateTimeStatus>(7))},
};
const COleDateTime kInvalid(0.0, COleDateTime::invalid);
const COleDateTime kNull(0.0, COleDateTime::null);

std::string Shown(const COleDateTime& t) {
  return t.Format("%Y-%m-%d %H:%M:%S") + "/" + std::to_string(t.GetStatus());
}

std::string Dump(const CInfo& r) {
  std::string d;
  for (const std::string* s : {&r.m_call, &r.m_prefix, &r.m_band, &r.m_continent, &r.m_mode,
                               &r.m_rstRcvd, &r.m_rstSent, &r.m_exchRcvd, &r.m_exchSent}) {
    d += *s + "|";
  }
  for (const int32_t area : r.m_area) d += std::to_string(area) + ",";
  return d + "|" + std::to_string(r.m_freqKHz) + "|" + std::to_string(r.m_zone) + "|" +
         Shown(r.m_time);
}

Texts QsoListDump() {
  Texts out;
  g_qsoList.ForEach([&out](const CInfo& r) { out.push_back(Dump(r)); });
  return out;
}

class RecordingUi final : public ModuleUi {
 public:
  bool RunSetupDialog(int& useMultiplier, std::string& name) override {
    setups.push_back(std::to_string(useMultiplier) + "|" + name);
    return false;
  }
  bool RunCabrilloDialog(CabrilloDialogValues&) override { return false; }
  void ShowMessage(const std::string& text, const std::string&, unsigned int) override {
    messages.push_back(text);
  }
  Texts setups, messages;
};

// ---------------------------------------------------------------------------------------------
// AddData0 and RemoveData0: 33 arguments, kept by their position (1-based).

constexpr int kQsoTextArgs[] = {1,  2,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                18, 19, 20, 21, 22, 23, 29, 30, 31, 32, 33};
constexpr int kQsoDateArgs[] = {3, 4, 5, 6};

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

int CallAdd(QsoArgs a) {
  const auto& t = a.text;
  return AddData0(t[1], t[2], a.Date(3), a.Date(4), a.Date(5), a.Date(6), 7, 14085500, t[9], t[10],
                  t[11], t[12], t[13], t[14], t[15], t[16], t[17], t[18], t[19], t[20], t[21],
                  t[22], t[23], 24, 25, 26, 27.0, 28.0, t[29], t[30], t[31], t[32], t[33]);
}

int CallRemove(QsoArgs a) {
  const auto& t = a.text;
  return RemoveData0(t[1], t[2], a.Date(3), a.Date(4), a.Date(5), a.Date(6), 7, 14085500, t[9],
                     t[10], t[11], t[12], t[13], t[14], t[15], t[16], t[17], t[18], t[19], t[20],
                     t[21], t[22], t[23], 24, 25, 26, 27.0, 28.0, t[29], t[30], t[31], t[32],
                     t[33]);
}

class BoundaryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_bHostModeSent = 1;
  }
  void TearDown() override {
    g_bHostModeSent = 0;
    g_exportFlag = 0;
    g_resultText.clear();
    EngineTest::TearDown();
  }
  // A fresh log and no err.txt, for each row.
  static void Fresh() {
    engine_test::ResetEngineTables();
    std::filesystem::remove("err.txt");
  }
};

// What the host and the files see of one or more AddData0 calls.
struct AddSeen {
  std::vector<int> results;
  std::string errTxt;
  Texts records, bands;
  bool operator==(const AddSeen&) const = default;
};

class AddDataBoundary : public BoundaryTest {
 protected:
  // Twice, so that the identity of a record with a bad date is tested too.
  AddSeen Seen(const QsoArgs& a) {
    Fresh();
    AddSeen s;
    s.results = {CallAdd(a), CallAdd(a)};
    s.errTxt = ReadErrTxt();
    s.records = QsoListDump();
    s.bands = g_bandList;
    return s;
  }
};

QsoArgs Refused() {
  QsoArgs a;
  a.text[9] = "CW";
  return a;
}

TEST_F(AddDataBoundary, NullPointersReadAsEmptyTextsAndNullDates) {
  for (const QsoArgs& base : {QsoArgs(), Refused()}) {
    for (const int i : kQsoTextArgs) {
      QsoArgs bad = base, good = base;
      bad.text[i] = nullptr;
      good.text[i] = "";
      EXPECT_EQ(Seen(bad), Seen(good)) << "null text argument " << i << ", mode " << base.text[9];
    }
    for (const int i : kQsoDateArgs) {
      QsoArgs bad = base, good = base;
      bad.nullDate[i] = true;
      good.date[i] = kNull;
      EXPECT_EQ(Seen(bad), Seen(good)) << "null date argument " << i << ", mode " << base.text[9];
    }
  }
}

TEST_F(AddDataBoundary, BadDatesAreInvalidDates) {
  for (const QsoArgs& base : {QsoArgs(), Refused()}) {
    for (const int i : kQsoDateArgs) {
      for (const BadDate& d : kBadDates) {
        QsoArgs bad = base, good = base;
        bad.date[i] = d.value;
        good.date[i] = kInvalid;
        const AddSeen seen = Seen(bad);
        EXPECT_EQ(seen, Seen(good)) << d.what << " in argument " << i << ", mode " << base.text[9];
        if (i == 3 && base.text[9] == std::string("CW")) {
          EXPECT_NE(seen.errTxt.find("  Invalid DateTime  "), std::string::npos) << d.what;
        }
      }
    }
  }
}

// Where each text argument ends up in a stored record.
std::string CInfo::*StoredIn(int argument) {
  switch (argument) {
    case 2:
      return &CInfo::m_call;
    case 10:
      return &CInfo::m_rstSent;
    case 11:
      return &CInfo::m_rstRcvd;
    case 13:
      return &CInfo::m_exchRcvd;
    case 23:
      return &CInfo::m_prefix;
    case 30:
      return &CInfo::m_continent;
    case 32:
      return &CInfo::m_band;
    default:
      return nullptr;
  }
}

TEST_F(AddDataBoundary, LongAndBinaryTextsAreCopiedWhole) {
  for (const BadText& b : kBadTexts) {
    for (const int i : kQsoTextArgs) {
      QsoArgs a;
      a.text[i] = b.text->c_str();
      const AddSeen seen = Seen(a);
      const bool refused = i == 9;  // the mode is not "RTTY"
      ASSERT_EQ(seen.results, (std::vector<int>{refused ? 0 : 1, refused ? 0 : 1}))
          << b.what << " in argument " << i;
      if (refused) {
        EXPECT_NE(seen.errTxt.find("  " + *b.text + "  "), std::string::npos) << b.what;
        continue;
      }
      ASSERT_EQ(g_qsoList.GetCount(), 1u) << b.what << " in argument " << i;
      const CInfo& r = g_qsoList.GetAt(0);
      if (std::string CInfo::*member = StoredIn(i)) {
        EXPECT_EQ(r.*member, *b.text) << b.what << " in argument " << i;
      }
      if (i == 12) {
        EXPECT_EQ(r.m_exchSent, *b.text + " ANNA") << b.what;
      }
    }
    // In a refused QSO every text of the error line is written whole.
    for (const int i : {1, 2, 10, 11, 12, 13}) {
      QsoArgs a = Refused();
      a.text[i] = b.text->c_str();
      const AddSeen seen = Seen(a);
      EXPECT_EQ(seen.results, (std::vector<int>{0, 0})) << b.what << " in argument " << i;
      EXPECT_NE(seen.errTxt.find(*b.text), std::string::npos) << b.what << " in argument " << i;
    }
  }
}

// ---------------------------------------------------------------------------------------------

class RemoveDataBoundary : public BoundaryTest {
 protected:
  // A log with the QSO of the base arguments and two whose call or band is empty, so that an
  // empty call or band has something to remove; then one RemoveData0.
  std::pair<int, Texts> Seen(const QsoArgs& a) {
    Fresh();
    QsoArgs noCall, noBand;
    noCall.text[2] = "";
    noBand.text[32] = "";
    for (const QsoArgs& stored : {QsoArgs(), noCall, noBand}) EXPECT_EQ(CallAdd(stored), 1);
    const int result = CallRemove(a);
    return {result, QsoListDump()};
  }
};

TEST_F(RemoveDataBoundary, NullPointersAndBadDatesReadAsTheirEquivalents) {
  for (const int i : kQsoTextArgs) {
    QsoArgs bad, good;
    bad.text[i] = nullptr;
    good.text[i] = "";
    EXPECT_EQ(Seen(bad), Seen(good)) << "null text argument " << i;
  }
  for (const int i : kQsoDateArgs) {
    QsoArgs bad;
    bad.nullDate[i] = true;
    EXPECT_EQ(Seen(bad), Seen(QsoArgs())) << "null date argument " << i;
    for (const BadDate& d : kBadDates) {
      bad = QsoArgs();
      bad.date[i] = d.value;
      EXPECT_EQ(Seen(bad), Seen(QsoArgs())) << d.what << " in argument " << i;
    }
  }
}

TEST_F(RemoveDataBoundary, LongAndBinaryTexts) {
  const auto stored = Seen(QsoArgs{}).second;  // after the base QSO's removal
  Texts all;
  {
    QsoArgs cw;
    cw.text[9] = "CW";
    all = Seen(cw).second;  // nothing removed
  }
  ASSERT_EQ(all.size(), 3u);
  ASSERT_EQ(stored.size(), 2u);
  for (const BadText& b : kBadTexts) {
    for (const int i : kQsoTextArgs) {
      QsoArgs a;
      a.text[i] = b.text->c_str();
      // A mode that is no "RTTY" is refused; a call or band that matches nothing removes
      // nothing; every other text is no match key.
      const std::pair<int, Texts> expected = {i == 9 ? 0 : 1,
                                              i == 2 || i == 9 || i == 32 ? all : stored};
      EXPECT_EQ(Seen(a), expected) << b.what << " in argument " << i;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// CheckCallFunc0: 28 arguments; 27 is the host's 100-byte buffer, 28 is never written.

constexpr int kCheckTextArgs[] = {1,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                  13, 14, 20, 21, 22, 23, 24, 25, 26};
constexpr std::size_t kGuard = 16;
constexpr char kGuardByte = '\x5A';

struct CheckArgs {
  std::array<const char*, 29> text{};
  double d18 = 18.0, d19 = 19.0;
  bool nullOut = false;
  CheckArgs() {
    for (const int i : kCheckTextArgs) text[i] = "x";
    text[1] = "SM5AAA";
    text[13] = "SM5AAA";
    text[14] = "SM";
    text[25] = "20m";
    text[26] = "20m";
  }
};

struct CheckSeen {
  int result;
  std::string out;  // the buffer up to its first zero, or all of it when it has none
  bool guardsIntact;
  bool operator==(const CheckSeen&) const = default;
};

class CallCheckBoundary : public BoundaryTest {
 protected:
  // The log: SM5AAA on 40m with `exchange`, OH2ABC on 20m.
  void Log(const std::string& exchange = "002 ERIK") {
    Fresh();
    QsoArgs sm;
    sm.text[2] = "SM5AAA";
    sm.text[13] = exchange.c_str();
    sm.text[22] = "SM5AAA";
    sm.text[23] = "SM";
    sm.text[32] = "40m";
    ASSERT_EQ(CallAdd(sm), 1);
    ASSERT_EQ(CallAdd(QsoArgs()), 1);
  }

  static CheckSeen Seen(const CheckArgs& a) {
    std::array<char, engine_test::kOutSize + kGuard> out, never;
    out.fill(kGuardByte);
    never.fill(kGuardByte);
    const auto& t = a.text;
    const int result =
        CheckCallFunc0(t[1], 2, 3, t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12], t[13],
                       t[14], 15, 16, 17, a.d18, a.d19, t[20], t[21], t[22], t[23], t[24], t[25],
                       t[26], a.nullOut ? nullptr : out.data(), never.data());
    bool guards = true;
    for (std::size_t i = engine_test::kOutSize; i < out.size(); ++i) {
      guards = guards && out[i] == kGuardByte;
    }
    for (const char c : never) guards = guards && c == kGuardByte;
    const void* zero = std::memchr(out.data(), '\0', engine_test::kOutSize);
    const std::size_t length =
        zero != nullptr ? static_cast<const char*>(zero) - out.data() : out.size();
    return {result, std::string(out.data(), length), guards};
  }
};

TEST_F(CallCheckBoundary, NullPointersReadAsEmptyTexts) {
  Log();
  const std::string untouched(engine_test::kOutSize + kGuard, kGuardByte);
  ASSERT_EQ(Seen(CheckArgs()), (CheckSeen{2, "002 ERIK", true}));
  for (const int i : kCheckTextArgs) {
    CheckArgs bad, good;
    bad.text[i] = nullptr;
    good.text[i] = "";
    // A band that is not given makes no band mismatch: null in 25 is an empty band with no
    // second band to compare, null in 26 a second band equal to the first.
    if (i == 25) good.text[26] = nullptr;
    if (i == 26) good.text[26] = good.text[25];
    EXPECT_EQ(Seen(bad), Seen(good)) << "null text argument " << i;
  }
  CheckArgs noBuffer;
  noBuffer.nullOut = true;
  EXPECT_EQ(Seen(noBuffer), (CheckSeen{2, untouched, true}));
  noBuffer.text[1] = "OH2ABC";
  noBuffer.text[14] = "OH";
  EXPECT_EQ(Seen(noBuffer), (CheckSeen{0, untouched, true})) << "dupe";
}

TEST_F(CallCheckBoundary, LongBinaryTextsAndBadNumbers) {
  Log();
  const std::string untouched(engine_test::kOutSize + kGuard, kGuardByte);
  const CheckSeen base = Seen(CheckArgs());
  for (const BadText& b : kBadTexts) {
    for (const int i : kCheckTextArgs) {
      CheckArgs a;
      a.text[i] = b.text->c_str();
      CheckSeen expected = base;             // the arguments the check does not read
      if (i == 1) expected = {2, "", true};  // a call never worked
      if (i == 25 || i == 26) expected = {4, untouched, true};  // band mismatch
      EXPECT_EQ(Seen(a), expected) << b.what << " in argument " << i;
    }
  }
  for (const double d : {std::nan(""), kInf, -kInf, 1e300}) {
    CheckArgs a;
    a.d18 = a.d19 = d;
    EXPECT_EQ(Seen(a), base) << d;
  }
}

TEST_F(CallCheckBoundary, PreviousExchangeFillsAtMost99BytesAndTheZero) {
  struct Case {
    std::size_t length;
    std::size_t shown;
  };
  const Case kCases[] = {{98, 98}, {99, 99}, {100, 99}, {101, 99}, {std::size_t{1} << 20, 99}};
  for (const Case& c : kCases) {
    const std::string exchange(c.length, '7');
    Log(exchange);
    EXPECT_EQ(Seen(CheckArgs()), (CheckSeen{2, exchange.substr(0, c.shown), true})) << c.length;
  }
}

// ---------------------------------------------------------------------------------------------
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
  static ResetSeen Seen(ResetArgs a) {
    const auto& t = a.text;
    const int result =
        ResetStats0(t[1], 0, t[3], a.Date(4), a.Date(5), t[6], t[7], t[8], t[9], t[10], t[11],
                    t[12], t[13], t[14], t[15], 16, 17, 18, 19.0, 20.0, t[21], t[22], t[23]);
    ResetSeen s{result,
                {g_startText, g_strContestYear, g_endText, g_contestant, g_strMyName,
                 std::to_string(g_exportFlag), std::to_string(g_qsoList.GetCount())},
                GetResult0(nullptr)};
    return s;
  }
};

TEST_F(ResetBoundary, NullPointersAndBadDatesReadAsTheirEquivalents) {
  engine_test::Add(engine_test::Qso());  // emptied by every reset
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
      EXPECT_EQ(seen.state[i == 4 ? 0 : 2], "Invalid DateTime") << d.what << " in argument " << i;
    }
  }
}

// Any flag but 0 starts an export run: a report without rates, and the Cabrillo file.
TEST_F(ResetBoundary, EveryNonZeroExportFlagIsAnExportRun) {
  struct Run {
    std::string report;
    int exported = 0;
    Texts messages;
  };
  const auto run = [](int flag) {
    RecordingUi ui;
    const ScopedSeam<ModuleUi> seam(&Seams::ui, ui);
    ResetArgs a;
    EXPECT_EQ(ResetStats0("", flag, "SM5ABC", a.Date(4), a.Date(5), "", "", "", "", "", "", "", "",
                          "", "", 0, 0, 0, 0.0, 0.0, "", "", ""),
              1);
    EXPECT_EQ(g_exportFlag, flag);
    EXPECT_EQ(engine_test::Add(engine_test::Qso()), 1);
    Run r;
    r.report = GetResult0(&r.exported);
    r.messages = ui.messages;
    return r;
  };
  const Run live = run(0);
  ASSERT_NE(live.report.find("Hourly"), std::string::npos);
  EXPECT_EQ(live.exported, 0);
  EXPECT_TRUE(live.messages.empty());
  for (const int flag :
       {1, -1, 2, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
    const Run exported = run(flag);
    EXPECT_EQ(exported.report.find("Hourly"), std::string::npos) << flag;
    EXPECT_EQ(exported.exported, -1) << flag;
    EXPECT_EQ(exported.messages, Texts{"File produced: SM5ABC.cbr"}) << flag;
  }
}

TEST_F(ResetBoundary, LongAndBinaryTextsAreTakenWhole) {
  const ResetSeen base = Seen(ResetArgs());
  ASSERT_EQ(base.state[3], "SM5ABC");
  for (const BadText& b : kBadTexts) {
    for (const int i : kResetTextArgs) {
      ResetArgs a;
      a.text[i] = b.text->c_str();
      ResetSeen expected = base;
      if (i == 3) expected.state[3] = *b.text;  // the contestant, also in the report's header
      if (i == 6) expected.state[4] = *b.text;  // the operator name, with no name in the settings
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

TEST_F(ResultBoundary, NullPointerIsNotWrittenAndChangesNoText) {
  RecordingUi ui;
  const ScopedSeam<ModuleUi> seam(&Seams::ui, ui);
  for (const int exportFlag : {0, 1}) {
    COleDateTime day = COleDateTime::FromParts(2025, 1, 1);
    ResetStats0("", exportFlag, "SM5ABC", &day, &day, "", "", "", "", "", "", "", "", "", "", 0, 0,
                0, 0.0, 0.0, "", "", "");
    engine_test::Qso nan;
    nan.time = COleDateTime(std::nan(""));
    ASSERT_EQ(engine_test::Add(engine_test::Qso()), 1);
    ASSERT_EQ(engine_test::Add(nan), 1);
    int exported = 1234;
    const std::string withPointer = GetResult0(&exported);
    const std::string withNull = GetResult0(nullptr);
    EXPECT_EQ(withNull, withPointer) << exportFlag;
    EXPECT_EQ(exported, exportFlag != 0 ? -1 : 1234);
    EXPECT_EQ(ui.messages.size(), exportFlag != 0 ? 2u : 0u);
  }
}

// ---------------------------------------------------------------------------------------------
// IsValidExchg0: four texts, of which only the first is read, and the field index.

using ExchangeBoundary = BoundaryTest;

int Valid(const std::array<const char*, 5>& t, int field) {
  return StatsIsValidExchg0(t[1], t[2], t[3], t[4], 5, 6, field);
}

TEST_F(ExchangeBoundary, NullLongAndBinaryTextsAndBadFields) {
  // Each text is checked as field 0 and, after a good number, as field 1.
  const auto answers = [](const std::array<const char*, 5>& t) {
    g_numberOk = 0;
    const int number = Valid(t, 0);
    const int flag = g_numberOk;
    g_numberOk = 0;
    Valid({nullptr, "042", "", "", ""}, 0);
    const int name = Valid(t, 1);
    return std::vector<int>{number, flag, name, static_cast<int>(g_numberOk)};
  };
  const std::array<const char*, 5> base = {nullptr, "017", "b", "c", "d"};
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
    g_numberOk = 1;
    EXPECT_EQ(Valid(base, field), 0) << field;
    EXPECT_EQ(g_numberOk, 1) << field;
  }
}

// ---------------------------------------------------------------------------------------------
// GetExchgCount0 reads none of its texts; GetNumberOfSets takes nothing. (GetSetName's extreme
// indexes are in frame/set_info_test.cpp.)

TEST(SetInfoBoundary, TextsAreNeverRead) {
  for (int i = 0; i < 3; ++i) {
    std::array<const char*, 3> t = {"a", "b", "c"};
    t[i] = nullptr;
    EXPECT_EQ(StatsGetExchgCount0(t[0], t[1], t[2]), 2) << "null text argument " << i + 1;
    for (const BadText& b : kBadTexts) {
      t[i] = b.text->c_str();
      EXPECT_EQ(StatsGetExchgCount0(t[0], t[1], t[2]), 2) << b.what << " in argument " << i + 1;
    }
  }
  EXPECT_EQ(GetNumberOfSets(), 1);
}

// ---------------------------------------------------------------------------------------------
// SetupSet0 takes no argument; what it reads is the settings file, which anyone may have
// written.

using SetupBoundary = BoundaryTest;

TEST_F(SetupBoundary, ValuesOfAnySizeAndBytesFromTheSettingsFile) {
  std::string binary;
  for (int c = 0; c <= 0xFF; ++c) binary.push_back(static_cast<char>(c));
  struct Case {
    const char* what;
    std::string file;
    std::string shown;  // what the dialog gets: "Multiplier|MyName"
  };
  const Case kCases[] = {
      {"no number", "[Settings]\r\nMultiplier=abc\r\nMyName=BO\r\n", "0|BO"},
      {"sign and trailing text", "[Settings]\r\nMultiplier= -12abc\r\n", "-12|"},
      {"beyond int", "[Settings]\r\nMultiplier=99999999999\r\n", "2147483647|"},
      {"1 MB name", "[Settings]\r\nMyName=" + kMegabyte + "\r\n", "0|" + kMegabyte.substr(0, 99)},
      {"every byte but the line ends in the name",
       "[Settings]\r\nMyName=A" + kAllBytes.substr(0x0D) + "\r\n",
       "0|A" + kAllBytes.substr(0x0D, 98)},
      {"every byte as a file", binary, "0|"},
  };
  for (const Case& c : kCases) {
    std::filesystem::create_directories("Plugins");
    std::ofstream("Plugins/SKOLP-NY.ini", std::ios::binary | std::ios::trunc) << c.file;
    RecordingUi ui;
    const ScopedSeam<ModuleUi> seam(&Seams::ui, ui);
    SetupSet0();
    EXPECT_EQ(ui.setups, Texts{c.shown}) << c.what;
  }
  g_nUseMultiplier = 0;
}

}  // namespace
