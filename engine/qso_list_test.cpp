/*
 * Tests CQsoList against its contract: order kept through removals and compactions, stored copies,
 * the call, prefix and area queries after adds and removals, identity through the records' times,
 * and refusal of duplicates, plus the contest band lookup. Qso builds records that differ only
 * where a test sets them, and Calls reads a list back through GetAt, so order checks go through
 * the index-to-slot mapping. The randomized test compares GetAt and ForEach with a plain vector
 * after every kind of change.
 */
#include "engine/qso_list.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/tables.h"

namespace {

// Every record gets mode RTTY, so each RemoveFirstMatch here names RTTY unless its test set
// another mode; band and prefix default to 20m and DL.
CInfo Qso(const std::string& call, const char* band = "20m", const char* prefix = "DL") {
  CInfo r;
  r.m_call = call;
  r.m_band = band;
  r.m_mode = "RTTY";
  r.m_prefix = prefix;
  return r;
}

// Reads by index rather than with ForEach, so an order check also checks that GetAt skips the gaps
// that removals leave.
std::vector<std::string> Calls(const CQsoList& list) {
  std::vector<std::string> calls;
  for (std::size_t i = 0; i < list.GetCount(); ++i) calls.push_back(list.GetAt(i).m_call);
  return calls;
}

// RemoveAt(0) must move B and C down to indexes 0 and 1; after RemoveAll the call index must be
// empty too, not only the count.
TEST(QsoList, KeepsRecordsInOrderAndRemovesByIndex) {
  CQsoList list;
  for (const char* call : {"A", "B", "C"}) list.Add(Qso(call));
  list.RemoveAt(0);
  EXPECT_EQ(Calls(list), (std::vector<std::string>{"B", "C"}));
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_FALSE(list.HasCallOnBand("B", "20m"));
}

// The list keeps its own copy, so changing r after Add does not reach it; m_reserved set to 5
// reads back as 0, so the stored copy does not carry that field.
TEST(QsoList, StoresACopy) {
  CQsoList list;
  CInfo r = Qso("A");
  r.m_reserved = 5;
  list.Add(r);
  r.m_call = "changed";
  EXPECT_EQ(list.GetAt(0).m_call, "A");
  EXPECT_EQ(list.GetAt(0).m_reserved, 0);
}

// Removals anywhere, appends in between, against a vector: order, GetAt and ForEach agree
// through gaps, trailing removals and compactions.
TEST(QsoList, OrderSurvivesRemovalsAnywhere) {
  // The fixed seed 7 repeats the same adds and removals on every run, so a failing step number
  // always names the same state.
  std::mt19937 random(7);
  CQsoList list;
  std::vector<std::string> expected;
  int next = 0;
  for (int step = 0; step < 20000; ++step) {
    const int roll = std::uniform_int_distribution<int>(0, 9)(random);
    // An empty list always appends, since there is nothing to remove; otherwise half the rolls
    // append, roll 9 removes the last record to cover trailing removals, and the rest remove at a
    // random index.
    if (expected.empty() || roll < 5) {
      expected.push_back(std::to_string(next++));
      list.Add(Qso(expected.back()));
    } else {
      const std::size_t index =
          roll == 9 ? expected.size() - 1
                    : std::uniform_int_distribution<std::size_t>(0, expected.size() - 1)(random);
      list.RemoveAt(index);
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Checked at steps 0, 997, 1994 and so on, and at the last step, rather than after every
    // change.
    if (step % 997 == 0 || step == 19999) {
      ASSERT_EQ(Calls(list), expected) << "step " << step;
      std::vector<std::string> visited;
      list.ForEach([&](const CInfo& r) { visited.push_back(r.m_call); });
      ASSERT_EQ(visited, expected) << "step " << step;
    }
  }
  // Copy, move and copy-assign must each keep the order; the moved-from list must report 0, and
  // the assigned list must answer a call query, so its indexes came along with the records.
  const CQsoList copy(list);
  EXPECT_EQ(Calls(copy), expected);
  CQsoList moved(std::move(list));
  EXPECT_EQ(Calls(moved), expected);
  EXPECT_EQ(list.GetCount(), 0u);
  CQsoList assigned;
  assigned = moved;
  EXPECT_EQ(Calls(assigned), expected);
  EXPECT_TRUE(assigned.HasCallOnBand(expected.back(), "20m"));
}

// SM5A is worked on 20m and 40m and DL1A only on 40m, so on 20m only prefix SM and area 5 of group
// kSM are present.
TEST(QsoList, QueriesFollowAddsAndRemovals) {
  CQsoList list;
  CInfo sm5 = Qso("SM5A", "20m", "SM");
  sm5.m_area[kSM] = 5;
  sm5.m_exchRcvd = "first";
  CInfo again = sm5;
  again.m_band = "40m";
  again.m_exchRcvd = "second";
  list.Add(sm5);
  list.Add(again);
  list.Add(Qso("DL1A", "40m"));

  EXPECT_TRUE(list.HasCallOnBand("SM5A", "20m"));
  EXPECT_FALSE(list.HasCallOnBand("SM5A", "80m"));
  // A lowercase call finds nothing because calls compare byte for byte.
  EXPECT_FALSE(list.HasCallOnBand("sm5a", "20m"));
  // The last record of the call wins: the 40m record was added after the 20m one.
  EXPECT_EQ(*list.LastExchangeOfCall("SM5A"), "second");
  EXPECT_EQ(list.LastExchangeOfCall("SM5B"), nullptr);
  EXPECT_TRUE(list.HasPrefixOnBand("20m", "SM"));
  EXPECT_FALSE(list.HasPrefixOnBand("20m", "DL"));
  EXPECT_TRUE(list.HasAreaOnBand("20m", kSM, 5));
  EXPECT_FALSE(list.HasAreaOnBand("20m", kSM, 4));
  // The same area number under another group is a different key.
  EXPECT_FALSE(list.HasAreaOnBand("20m", kLA, 5));

  // The mode must match as well: there is no CW record, so nothing is removed.
  EXPECT_FALSE(list.RemoveFirstMatch("SM5A", "CW", "40m"));
  EXPECT_TRUE(list.RemoveFirstMatch("SM5A", "RTTY", "40m"));
  // With the later record gone, LastExchangeOfCall falls back to the earlier one.
  EXPECT_EQ(*list.LastExchangeOfCall("SM5A"), "first");
  EXPECT_TRUE(list.RemoveFirstMatch("SM5A", "RTTY", "20m"));
  EXPECT_EQ(list.LastExchangeOfCall("SM5A"), nullptr);
  EXPECT_FALSE(list.HasCallOnBand("SM5A", "20m"));
  // Prefix and area counts reach zero with the last 20m record, so both band queries turn false.
  EXPECT_FALSE(list.HasPrefixOnBand("20m", "SM"));
  EXPECT_FALSE(list.HasAreaOnBand("20m", kSM, 5));
  EXPECT_EQ(Calls(list), std::vector<std::string>{"DL1A"});
}

// Three records share call and band and differ only in mode; a removal must take the first record
// of the mode asked for, not the first record of the call on the band.
TEST(QsoList, ModesOfOneCallAndBandAreMatchedApart) {
  CQsoList list;
  CInfo cw = Qso("DL1A");
  cw.m_mode = "CW";
  list.Add(Qso("DL1A"));
  list.Add(cw);
  list.Add(Qso("DL1A"));
  EXPECT_TRUE(list.RemoveFirstMatch("DL1A", "CW", "20m"));
  EXPECT_FALSE(list.RemoveFirstMatch("DL1A", "CW", "20m"));
  // The two RTTY records still hold the band for the call.
  EXPECT_TRUE(list.HasCallOnBand("DL1A", "20m"));
  EXPECT_TRUE(list.RemoveFirstMatch("DL1A", "RTTY", "20m"));
  EXPECT_TRUE(list.RemoveFirstMatch("DL1A", "RTTY", "20m"));
  EXPECT_FALSE(list.HasCallOnBand("DL1A", "20m"));
  EXPECT_EQ(list.GetCount(), 0u);

  // The first mode of a call and band runs out while others remain, and comes back.
  CInfo psk = Qso("DL1A");
  psk.m_mode = "PSK";
  list.Add(Qso("DL1A"));
  list.Add(cw);
  list.Add(psk);
  // RTTY, CW and PSK are added; once RTTY is gone only CW and PSK remain, a new RTTY record goes
  // last, and after PSK and CW are removed that record is the only one left.
  EXPECT_TRUE(list.RemoveFirstMatch("DL1A", "RTTY", "20m"));
  EXPECT_FALSE(list.RemoveFirstMatch("DL1A", "RTTY", "20m"));
  list.Add(Qso("DL1A"));
  EXPECT_TRUE(list.RemoveFirstMatch("DL1A", "PSK", "20m"));
  EXPECT_TRUE(list.RemoveFirstMatch("DL1A", "CW", "20m"));
  EXPECT_FALSE(list.RemoveFirstMatch("DL1A", "CW", "20m"));
  EXPECT_FALSE(list.RemoveFirstMatch("DL1A", "PSK", "20m"));
  ASSERT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(list.GetAt(0).m_mode, "RTTY");
  EXPECT_TRUE(list.RemoveFirstMatch("DL1A", "RTTY", "20m"));
  EXPECT_FALSE(list.HasCallOnBand("DL1A", "20m"));
}

// Contains and AddIfAbsent must follow CInfo's operator== on times: equal valid times, zero and
// minus zero, and two null times whatever their day values all match, while invalid times and NaN
// match nothing, not even themselves.
TEST(QsoList, IdentityFollowsTheRecordsTimes) {
  struct Case {
    const char* what;
    COleDateTime stored, probe;
    bool found;
  };
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const Case kCases[] = {
      {"same valid time", COleDateTime(41275.5), COleDateTime(41275.5), true},
      {"other valid time", COleDateTime(41275.5), COleDateTime(41275.75), false},
      {"zero and minus zero", COleDateTime(0.0), COleDateTime(-0.0), true},
      {"nulls with other days", COleDateTime(3.0, COleDateTime::null),
       COleDateTime(-9.0, COleDateTime::null), true},
      {"null and valid", COleDateTime(3.0, COleDateTime::null), COleDateTime(3.0), false},
      {"invalid", COleDateTime(3.0, COleDateTime::invalid),
       COleDateTime(3.0, COleDateTime::invalid), false},
      {"NaN", COleDateTime(kNaN), COleDateTime(kNaN), false},
  };
  // Alone, and behind enough records of its call, band and mode that the list looks them up
  // in its identity index rather than one by one.
  for (const int before : {0, 9}) {
    for (const Case& c : kCases) {
      CQsoList list;
      // With before at 9, nine records of call A, band 20m and mode RTTY at distinct times come
      // first, so the stored record is not the only one of its call.
      for (int i = 0; i < before; ++i) {
        CInfo other = Qso("A");
        other.m_time = COleDateTime(40000.0 + i);
        list.Add(other);
      }
      CInfo stored = Qso("A");
      stored.m_time = c.stored;
      CInfo probe = Qso("A");
      probe.m_time = c.probe;
      list.Add(stored);
      EXPECT_EQ(list.Contains(probe), c.found) << c.what << ", after " << before;
      // AddIfAbsent must append exactly when Contains said no; it gets a copy because it takes
      // over its argument.
      EXPECT_EQ(list.AddIfAbsent(CInfo(probe)), !c.found) << c.what << ", after " << before;
    }
  }
}

TEST(QsoList, ManyRecordsOfOneCallBandAndModeStayFindable) {
  // Records one minute apart: minute / 1440.0 is a fraction of a day, the unit of a COleDateTime
  // value.
  auto at = [](int minute) {
    CInfo r = Qso("A");
    r.m_time = COleDateTime(41275.0 + minute / 1440.0);
    return r;
  };
  CQsoList list;
  // Each of the twelve distinct times is accepted once and refused the second time.
  for (int m = 0; m < 12; ++m) EXPECT_TRUE(list.AddIfAbsent(at(m))) << m;
  for (int m = 0; m < 12; ++m) EXPECT_FALSE(list.AddIfAbsent(at(m))) << m;
  // Down to a short chain again, from the front, then the rest come back.
  for (int m = 0; m < 10; ++m) EXPECT_TRUE(list.RemoveFirstMatch("A", "RTTY", "20m"));
  for (int m = 0; m < 12; ++m) EXPECT_EQ(list.Contains(at(m)), m >= 10) << m;
  // The ten removed times are accepted again and the two kept ones are refused, 12 records in all.
  for (int m = 0; m < 12; ++m) EXPECT_EQ(list.AddIfAbsent(at(m)), m < 10) << m;
  EXPECT_EQ(list.GetCount(), 12u);
  // Records that equal nothing are all kept, also in an indexed chain.
  CInfo invalid = Qso("A");
  invalid.m_time = COleDateTime(1.0, COleDateTime::invalid);
  // An invalid time equals nothing, so all three copies are appended, bringing the count to 15.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(list.AddIfAbsent(CInfo(invalid)));
  EXPECT_EQ(list.GetCount(), 15u);
  while (list.GetCount() > 0) list.RemoveAt(list.GetCount() / 2);
  EXPECT_FALSE(list.HasCallOnBand("A", "20m"));
  EXPECT_TRUE(list.AddIfAbsent(at(0)));
}

// A refused duplicate leaves no trace in the order of the records, also while removals have
// left gaps.
TEST(QsoList, RefusedDuplicatesKeepTheOrder) {
  CQsoList list;
  std::vector<std::string> expected;
  // After each i with i % 3 == 1 a middle record is removed and the first remaining record is
  // offered again; the refusal must leave the order exactly as the vector has it.
  for (int i = 0; i < 40; ++i) {
    std::string call = "C";  // built in two steps: GCC 12 warns falsely on "C" + std::string
    call += std::to_string(i);
    ASSERT_TRUE(list.AddIfAbsent(Qso(call)));
    expected.push_back(call);
    if (i % 3 == 1) {
      // A gap in the middle, then the duplicate of a record still there.
      list.RemoveAt(list.GetCount() / 2);
      expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(expected.size() / 2));
      EXPECT_FALSE(list.AddIfAbsent(Qso(expected.front())));
    }
    ASSERT_EQ(Calls(list), expected) << "after " << call;
  }
}

// Plain Add keeps equal records apart; removing one of two leaves the other findable, and only
// once both are gone does AddIfAbsent append.
TEST(QsoList, IdenticalRecordsAddedPlainlyAreKeptApart) {
  CQsoList list;
  list.Add(Qso("A"));
  list.Add(Qso("A"));
  list.RemoveAt(1);
  EXPECT_TRUE(list.Contains(Qso("A")));
  list.RemoveAt(0);
  EXPECT_FALSE(list.Contains(Qso("A")));
  EXPECT_TRUE(list.AddIfAbsent(Qso("A")));
  EXPECT_FALSE(list.AddIfAbsent(Qso("A")));
}

// Each band name gives its own index; a different case, an unknown band, empty text and a trailing
// space all give -1.
TEST(ContestBands, IndexByExactName) {
  for (int k = 0; k < kContestBandCount; ++k) {
    EXPECT_EQ(ContestBandIndex(kContestBands[k]), k) << kContestBands[k];
  }
  for (const char* other : {"20M", "6m", "", "160m "}) EXPECT_EQ(ContestBandIndex(other), -1);
}

}  // namespace
