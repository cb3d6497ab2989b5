// Bad input at the module's boundary, the entry points that take a QSO: AddData0, RemoveData0
// and CheckCall0. A null pointer in each pointer argument, texts of 1 MB and of every byte from
// 0x01 to 0xFF, dates that are no dates (NaN, infinities, far beyond the calendar, a status 7)
// and a null date pointer. No row may crash (the native-asan preset runs these under
// AddressSanitizer and UBSan), and each gives the answer of the equivalent good input: a null
// text is the empty text, a null date pointer a null date, a bad date an invalid date.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tests/native/bad_input_cases.h"

namespace boundary {
namespace {

// What the host and the files see of one or more AddData0 calls, and what a look inside shows.
struct AddSeen {
  std::vector<int> results;
  std::string errTxt;
  std::string log;
  Texts stored;
  bool operator==(const AddSeen&) const = default;
};

class AddDataBoundary : public BoundaryTest {
 protected:
  // Twice, so that the identity of a record with a bad date is tested too.
  AddSeen Seen(const QsoArgs& a) const {
    Fresh();
    AddSeen s;
    s.results = {CallAdd(Entry(), a), CallAdd(Entry(), a)};
    s.errTxt = ErrTxt();
    s.log = LogView();
    s.stored = Target().StoredLog();
    return s;
  }
};
SKOLP_BOUNDARY_TABLE(AddDataBoundary);

TEST_P(AddDataBoundary, NullPointersReadAsEmptyTextsAndNullDates) {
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

TEST_P(AddDataBoundary, BadDatesAreInvalidDates) {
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

TEST_P(AddDataBoundary, LongAndBinaryTextsAreCopiedWhole) {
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
      // One QSO, one point, and a band row named by the whole band text.
      EXPECT_NE(seen.log.find("\r\nTotal\t 1\t 1\t"), std::string::npos)
          << b.what << " in argument " << i;
      if (i == 32) {
        EXPECT_NE(seen.log.find("\r\n" + *b.text + "\t 1\t 1\t"), std::string::npos) << b.what;
      }
      if (const std::optional<std::string> stored = Target().StoredText(i)) {
        EXPECT_EQ(*stored, i == 12 ? *b.text + " ANNA" : *b.text) << b.what << " in argument " << i;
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
  // What the host and a look inside see after one RemoveData0: its answer, the call check of
  // the stored calls on their bands (0 while such a QSO is stored), the log.
  struct Seen {
    int result;
    std::vector<int> checks;
    std::string log;
    Texts stored;
    bool operator==(const Seen&) const = default;
  };

  // A log with the QSO of the base arguments and two whose call or band is empty, so that an
  // empty call or band has something to remove; then one RemoveData0.
  Seen After(const QsoArgs& a) const {
    Fresh();
    QsoArgs noCall, noBand;
    noCall.text[2] = "";
    noBand.text[32] = "";
    for (const QsoArgs& stored : {QsoArgs(), noCall, noBand}) {
      EXPECT_EQ(CallAdd(Entry(), stored), 1);
    }
    const int result = CallRemove(Entry(), a);
    std::vector<int> checks;
    for (const auto& [call, band] : {std::pair{"OH2ABC", "20m"}, {"", "20m"}, {"OH2ABC", ""}}) {
      char out[kOutSize] = {};
      checks.push_back(Entry().CheckCall0(call, 0, 0, "RTTY", "", "", "", "", "", "", "", "", call,
                                          "OH", 0, 0, 0, 0.0, 0.0, "", "", "", "", "", band,
                                          nullptr, out, nullptr));
    }
    return {result, checks, LogView(), Target().StoredLog()};
  }
};
SKOLP_BOUNDARY_TABLE(RemoveDataBoundary);

TEST_P(RemoveDataBoundary, NullPointersAndBadDatesReadAsTheirEquivalents) {
  for (const int i : kQsoTextArgs) {
    QsoArgs bad, good;
    bad.text[i] = nullptr;
    good.text[i] = "";
    EXPECT_EQ(After(bad), After(good)) << "null text argument " << i;
  }
  for (const int i : kQsoDateArgs) {
    QsoArgs bad;
    bad.nullDate[i] = true;
    EXPECT_EQ(After(bad), After(QsoArgs())) << "null date argument " << i;
    for (const BadDate& d : kBadDates) {
      bad = QsoArgs();
      bad.date[i] = d.value;
      EXPECT_EQ(After(bad), After(QsoArgs())) << d.what << " in argument " << i;
    }
  }
}

TEST_P(RemoveDataBoundary, LongAndBinaryTexts) {
  const Seen removed = After(QsoArgs{});  // the base QSO removed
  QsoArgs cw;
  cw.text[9] = "CW";
  const Seen kept = After(cw);  // nothing removed
  ASSERT_EQ(kept.result, 0);
  ASSERT_EQ(kept.checks, (std::vector<int>{0, 0, 0}));
  ASSERT_EQ(removed.checks[0], 1) << "the base QSO's call is no longer a dupe on 20m";
  for (const BadText& b : kBadTexts) {
    for (const int i : kQsoTextArgs) {
      QsoArgs a;
      a.text[i] = b.text->c_str();
      // A mode that is no "RTTY" is refused; a call or band that matches nothing removes
      // nothing; every other text is no match key.
      Seen expected = i == 2 || i == 9 || i == 32 ? kept : removed;
      expected.result = i == 9 ? 0 : 1;
      EXPECT_EQ(After(a), expected) << b.what << " in argument " << i;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// CheckCall0: 28 arguments; 27 is the host's 100-byte buffer, 28 is never written.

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
  void Log(const std::string& exchange = "002 ERIK") const {
    Fresh();
    QsoArgs sm;
    sm.text[2] = "SM5AAA";
    sm.text[13] = exchange.c_str();
    sm.text[22] = "SM5AAA";
    sm.text[23] = "SM";
    sm.text[32] = "40m";
    ASSERT_EQ(CallAdd(Entry(), sm), 1);
    ASSERT_EQ(CallAdd(Entry(), QsoArgs()), 1);
  }

  CheckSeen Seen(const CheckArgs& a) const {
    std::array<char, kOutSize + kGuard> out, never;
    out.fill(kGuardByte);
    never.fill(kGuardByte);
    const auto& t = a.text;
    const int result =
        Entry().CheckCall0(t[1], 2, 3, t[4], t[5], t[6], t[7], t[8], t[9], t[10], t[11], t[12],
                           t[13], t[14], 15, 16, 17, a.d18, a.d19, t[20], t[21], t[22], t[23],
                           t[24], t[25], t[26], a.nullOut ? nullptr : out.data(), never.data());
    bool guards = true;
    for (std::size_t i = kOutSize; i < out.size(); ++i) guards = guards && out[i] == kGuardByte;
    for (const char c : never) guards = guards && c == kGuardByte;
    const void* zero = std::memchr(out.data(), '\0', kOutSize);
    const std::size_t length =
        zero != nullptr ? static_cast<const char*>(zero) - out.data() : out.size();
    return {result, std::string(out.data(), length), guards};
  }
};
SKOLP_BOUNDARY_TABLE(CallCheckBoundary);

TEST_P(CallCheckBoundary, NullPointersReadAsEmptyTexts) {
  Log();
  const std::string untouched(kOutSize + kGuard, kGuardByte);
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

TEST_P(CallCheckBoundary, LongBinaryTextsAndBadNumbers) {
  Log();
  const std::string untouched(kOutSize + kGuard, kGuardByte);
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

TEST_P(CallCheckBoundary, PreviousExchangeFillsAtMost99BytesAndTheZero) {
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

}  // namespace
}  // namespace boundary
