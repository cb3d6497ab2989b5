// The engine's answers against a plain model of the log: a vector of records searched by
// linear scans from index 0, exactly in the order the contest's rules describe them. Long
// random sequences of adds, removes, checks and emptyings go to both, and every answer, every
// out buffer, the list, the band list and the UBN file must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/engine_test_support.h"
#include "engine/qso_list.h"

namespace {

using engine_test::EngineTest;
using engine_test::kOutSize;
using engine_test::Qso;

// Classification, straight from the rules.
void ModelClassify(CInfo& r, const std::string& prefix, const std::string& source) {
  // Lookup is exact and case-sensitive, and both OH and OH0 map to group 3. For example, "sm" or
  // "DL" matches nothing, so the record is left as it was.
  const char* const kPrefixes[] = {"JW", "JX", "LA", "OH", "OH0", "OX", "OY", "OZ", "SM", "TF"};
  const int kGroups[] = {0, 1, 2, 3, 3, 4, 5, 6, 7, 8};
  int group = -1;
  for (int i = 0; i < 10; ++i) {
    if (prefix == kPrefixes[i]) {
      group = kGroups[i];
      break;
    }
  }
  if (group == -1) return;
  // Every digit overwrites the group's area, so the last one wins: with prefix SM and source
  // "SM5ABC/7", m_area[7] ends as 7, and with LA and "LA1/2", m_area[2] ends as 2.
  for (const char c : source) {
    if (c >= '0' && c <= '9') r.m_area[group] = c - '0';
  }
}

// The same prefixes as ModelClassify except OX. An OX check is answered by the prefix rule, not
// the area rule, even though OX records carry an area in group 4.
bool ModelAreaScored(const std::string& prefix) {
  for (const char* p : {"JW", "JX", "LA", "OH", "OH0", "OY", "OZ", "SM", "TF"}) {
    if (prefix == p) return true;
  }
  return false;
}

struct Model {
  // Records in the order they were first accepted; an equal record is never stored twice.
  std::vector<CInfo> list;
  // Bands in the order first seen, compared exactly, so "20m", "20M" and "" are three entries.
  std::vector<std::string> bands;
  // The bytes err.txt must hold after all the steps of one seed.
  std::string errTxt;
  // Must match the g_strMyName the fixture gives the module, since it ends up in m_exchSent.
  std::string myName = "ANNA";

  // Returns 1 when the QSO is accepted, including when it is already logged, and 0 when it is
  // refused. The band is noted before any check, so a refused QSO still adds its band.
  int Add(const Qso& q) {
    bool known = false;
    for (const std::string& b : bands) known = known || b == q.band;
    if (!known) bands.push_back(q.band);
    CInfo r;
    r.m_call = q.call;
    r.m_band = q.band;
    r.m_mode = q.mode;
    r.m_continent = q.continent;
    r.m_rstRcvd = q.rstRcvd;
    r.m_rstSent = q.rstSent;
    r.m_exchRcvd = q.exchRcvd;
    // The sent exchange is the number, one space, then the name: "001" becomes "001 ANNA".
    r.m_exchSent = q.numberSent + " " + myName;
    r.m_prefix = q.prefix;
    // Integer division truncates: 14085999 Hz gives 14085 kHz, and the largest unsigned value,
    // 4294967295, gives 4294967, which fits in int32_t.
    r.m_freqKHz = static_cast<int32_t>(q.freqHz / 1000);
    r.m_time = q.time;
    r.m_zone = 0;
    const std::string line = "QSO:  " + std::to_string(q.freqHz / 1000) + "  " + q.mode + "  " +
                             q.time.Format("%Y-%m-%d %H%M") + "  " + q.ownCall + "  " + q.rstSent +
                             "  " + q.numberSent + "  " + q.call + "  " + q.rstRcvd + "  " +
                             q.exchRcvd;
    // The number check comes before the mode check, so a QSO with neither a number nor RTTY writes
    // only the number line.
    if (q.exchRcvd.empty() || q.numberSent.empty()) {
      errTxt += line + "   NO TX or RX NUMBER ||!\r\n";
      return 0;
    }
    // Only the exact text "RTTY" passes; "rtty", "CW" and "" are refused.
    if (q.mode != "RTTY") {
      errTxt += line + "   NO RTTY MODE !!!\r\n";
      return 0;
    }
    ModelClassify(r, q.prefix, q.areaSource);
    // Equality is CInfo's operator==. A repeat is answered 1 but leaves the list unchanged.
    for (const CInfo& stored : list) {
      if (stored == r) return 1;
    }
    list.push_back(r);
    return 1;
  }

  // Returns 1 for any RTTY QSO with both numbers, even when nothing matches. It writes nothing to
  // errTxt. Only the first record, in list order, with the same call, mode and band is erased.
  int Remove(const Qso& q) {
    if (q.mode != "RTTY") return 0;
    if (q.exchRcvd.empty() || q.numberSent.empty()) return 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].m_call == q.call && list[i].m_mode == q.mode && list[i].m_band == q.band) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    return 1;
  }

  int Check(const engine_test::Check& c, char* out) const {
    if (c.otherBand != nullptr) {
      const std::string other = c.otherBand;
      // The comparison ignores ASCII case only, so "20M" against "20m" is no difference, while a
      // length mismatch is one at once. Answer 4 leaves out untouched.
      bool differ = other.size() != c.band.size();
      for (std::size_t i = 0; !differ && i < other.size(); ++i) {
        const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch; };
        differ = lower(other[i]) != lower(c.band[i]);
      }
      if (differ) return 4;
    }
    CInfo probe;
    probe.m_call = c.call;
    probe.m_band = c.band;
    probe.m_prefix = c.prefix;
    // An empty prefix answers 1 before the log is read, leaving out untouched.
    if (c.prefix.empty()) return 1;
    ModelClassify(probe, c.prefix, c.areaSource);
    // Collects the exchange of the last record of the call in list order. A record of the call on
    // the checked band ends the check with 0 before out is written.
    std::string previous;
    for (const CInfo& r : list) {
      if (r.m_call == c.call) {
        if (r.m_band == c.band) return 0;
        previous = r.m_exchRcvd;
      }
    }
    // 2 when no record on the band has this prefix, 1 when one does.
    int result = 2;
    for (const CInfo& r : list) {
      if (r.m_band == c.band && r.m_prefix == c.prefix) {
        result = 1;
        break;
      }
    }
    // For area-scored prefixes, the prefix answer is discarded. Only a record on the same band
    // sharing a set area in one of these groups gives 1; group 4 is never compared. A probe whose
    // source held no digit keeps -1 everywhere and so gets 2.
    if (ModelAreaScored(c.prefix)) {
      result = 2;
      const int kGroups[] = {0, 1, 2, 3, 5, 6, 7, 8};
      bool found = false;
      for (const CInfo& r : list) {
        if (r.m_band != c.band) continue;
        for (const int g : kGroups) {
          if (probe.m_area[g] != -1 && r.m_area[g] == probe.m_area[g]) {
            found = true;
            break;
          }
        }
        if (found) break;
      }
      if (found) result = 1;
    }
    // Out is written only on answers 1 and 2. An empty previous exchange writes just the
    // terminator.
    if (out != nullptr) {
      // At most kOutSize - 1 bytes: the 150-character exchange becomes 99 'E's and a '\0', and the
      // bytes after it keep their fill.
      const std::size_t n = std::min(previous.size(), kOutSize - 1);
      std::memcpy(out, previous.data(), n);
      out[n] = '\0';
    }
    return result;
  }
};

// Field by field, so that records whose time equals nothing (invalid) still compare.
void ExpectSameRecord(const CInfo& a, const CInfo& b, const std::string& where) {
  EXPECT_EQ(a.m_call, b.m_call) << where;
  EXPECT_EQ(a.m_prefix, b.m_prefix) << where;
  EXPECT_EQ(a.m_continent, b.m_continent) << where;
  EXPECT_EQ(a.m_band, b.m_band) << where;
  EXPECT_EQ(a.m_mode, b.m_mode) << where;
  EXPECT_EQ(a.m_rstRcvd, b.m_rstRcvd) << where;
  EXPECT_EQ(a.m_rstSent, b.m_rstSent) << where;
  EXPECT_EQ(a.m_exchRcvd, b.m_exchRcvd) << where;
  EXPECT_EQ(a.m_exchSent, b.m_exchSent) << where;
  EXPECT_EQ(a.m_area, b.m_area) << where;
  EXPECT_EQ(a.m_freqKHz, b.m_freqKHz) << where;
  EXPECT_EQ(a.m_zone, b.m_zone) << where;
  // Comparing the raw bits makes NaN equal to itself and tells 0.0 from -0.0.
  EXPECT_EQ(std::memcmp(&a.m_time.m_dt, &b.m_time.m_dt, sizeof(double)), 0) << where;
  EXPECT_EQ(a.m_time.m_status, b.m_time.m_status) << where;
}

void ExpectSameList(const CContest& contest, const Model& model, const std::string& where) {
  // An assert, so the indexing below never runs past either list.
  ASSERT_EQ(contest.g_qsoList.GetCount(), model.list.size()) << where;
  for (std::size_t i = 0; i < model.list.size(); ++i) {
    ExpectSameRecord(contest.g_qsoList.GetAt(i), model.list[i], where + " index " + std::to_string(i));
  }
  std::size_t visited = 0;
  contest.g_qsoList.ForEach([&](const CInfo& r) {
    // Guarded so that a walk longer than the model cannot index past it; the count check after it
    // reports the overshoot.
    if (visited < model.list.size()) ExpectSameRecord(r, model.list[visited], where + " visit");
    ++visited;
  });
  EXPECT_EQ(visited, model.list.size()) << where;
  // The band lists must agree in order as well as content.
  EXPECT_EQ(contest.g_bandList, model.bands) << where;
}

// Small pools, so that the same calls, bands, prefixes and records come back often.
class Generator {
 public:
  // A seeded mt19937, so each seed replays the same sequence of operations.
  explicit Generator(unsigned seed) : m_random(seed) {}

  template <typename T, std::size_t N>
  const T& Pick(const T (&pool)[N]) {
    // The distribution's bounds are inclusive, hence N - 1.
    return pool[std::uniform_int_distribution<std::size_t>(0, N - 1)(m_random)];
  }
  int Percent() { return std::uniform_int_distribution<int>(0, 99)(m_random); }
  // The size must be above zero; every caller checks for an empty container first.
  std::size_t Index(std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(m_random);
  }

  // Repeats, zeros of both signs, null times with different day counts, an invalid time,
  // non-finite and huge values, and a status cast from an integer all exercise time equality and
  // the record hash.
  COleDateTime Time() {
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const COleDateTime kTimes[] = {
        COleDateTime(41275.25),
        COleDateTime(41275.25),
        COleDateTime(41275.5),
        COleDateTime(41276.0),
        COleDateTime(0.0),
        COleDateTime(-0.0),
        COleDateTime(1.0, COleDateTime::null),
        COleDateTime(7.5, COleDateTime::null),
        COleDateTime(41275.25, COleDateTime::invalid),
        COleDateTime(kNaN),
        COleDateTime(1e300),
        COleDateTime(41275.25, static_cast<COleDateTime::DateTimeStatus>(9)),
    };
    return Pick(kTimes);
  }

  // Repeated entries weight the picks, so RTTY comes up 7 times in 10. The pools mix letter case,
  // empty strings and non-ASCII bytes.
  Qso NewQso() {
    static const char* const kCalls[] = {"SM5ABC", "sm5abc", "OH2XY", "OH0Z",  "OX3A",    "DL1AB",
                                         "LA9K",   "W1AW",   "",      "JW7QI", "\xC5\xE4"};
    static const char* const kBands[] = {"20m", "20m", "40m", "80m", "20M", "", "\xB2m"};
    static const char* const kModes[] = {"RTTY", "RTTY", "RTTY", "RTTY", "RTTY",
                                         "RTTY", "RTTY", "rtty", "CW",   ""};
    static const char* const kPrefixes[] = {"SM", "OH", "OH0", "OX", "DL", "LA", "JW",
                                            "",   "sm", "OY",  "TF", "OZ", "JX", "OH1"};
    static const char* const kSources[] = {"SM5ABC", "OH0Z", "OX3A", "LA1/2", "",
                                           "X",      "OZ9",  "TF3",  "JX",    "SM5ABC/7"};
    static const char* const kNumbers[] = {"001", "002", "003", "004", "005", "006", "007", ""};
    // Static, so the pointer kExchanges keeps from it stays valid across calls. It is longer than
    // the check's out buffer.
    static const std::string kLong(150, 'E');
    static const char* const kExchanges[] = {"005 PEKKA", "006 BO", "007",         "008 A",
                                             "009 B",     "010 C",  kLong.c_str(), ""};
    static const unsigned int kFrequencies[] = {14085000, 14085999, 7040000, 999, 4294967295u};
    Qso q;
    q.call = Pick(kCalls);
    q.band = Pick(kBands);
    q.mode = Pick(kModes);
    q.prefix = Pick(kPrefixes);
    q.areaSource = Pick(kSources);
    q.numberSent = Pick(kNumbers);
    q.exchRcvd = Pick(kExchanges);
    q.freqHz = Pick(kFrequencies);
    q.time = Time();
    q.continent = Percent() < 50 ? "EU" : "NA";
    return q;
  }

  engine_test::Check NewCheck() {
    // otherBand is null in 5 of 8 checks. "20M" is there to test the case-insensitive comparison.
    static const char* const kOtherBands[] = {nullptr, nullptr, nullptr, nullptr,
                                              nullptr, "20m",   "20M",   "40m"};
    const Qso q = NewQso();
    engine_test::Check c;
    c.call = q.call;
    c.areaSource = q.areaSource;
    c.prefix = q.prefix;
    c.band = q.band;
    c.otherBand = Pick(kOtherBands);
    return c;
  }

 private:
  std::mt19937 m_random;
};

using EngineEquivalence = EngineTest;

TEST_F(EngineEquivalence, RandomSequencesAnswerAsTheLinearScans) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    // Each seed starts from an empty log and band list, an empty err.txt and a fresh model.
    engine_test::ResetEngineTables(contest);
    WriteErrTxt("");
    Model model;
    Generator gen(seed);
    std::vector<Qso> added;
    for (int step = 0; step < 6000; ++step) {
      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      const int roll = gen.Percent();
      // Of the rolls, 45% add, 20% remove, and 34% check. The last 1% checks 9 times in 10 and
      // empties otherwise, so an empty-out happens about once in 1000 steps.
      if (roll < 45) {
        // Half of the adds repeat an earlier QSO, some with a new time.
        Qso q = gen.NewQso();
        if (!added.empty() && gen.Percent() < 50) {
          // The added list holds every attempt, refused ones included, so repeats also retry
          // refused QSOs.
          q = added[gen.Index(added.size())];
          if (gen.Percent() < 30) q.time = gen.Time();
        }
        added.push_back(q);
        // An assert stops the seed at the first disagreement, before later steps pile on more.
        ASSERT_EQ(engine_test::Add(module, q), model.Add(q)) << where;
      } else if (roll < 65) {
        Qso q = gen.NewQso();
        if (!added.empty() && gen.Percent() < 70) {
          q = added[gen.Index(added.size())];
        }
        ASSERT_EQ(engine_test::Remove(module, q), model.Remove(q)) << where;
      } else if (roll < 99 || gen.Percent() < 90) {
        const engine_test::Check c = gen.NewCheck();
        char real[kOutSize];
        char expected[kOutSize];
        // Both buffers start filled with '#', so the bytes each side leaves untouched must match
        // too.
        std::memset(real, '#', sizeof real);
        std::memset(expected, '#', sizeof expected);
        ASSERT_EQ(engine_test::CheckCall(module, c, real), model.Check(c, expected)) << where;
        ASSERT_EQ(std::memcmp(real, expected, kOutSize), 0) << where;
      } else {
        // err.txt and model.errTxt are kept, so error lines accumulate across empties.
        engine_test::ResetEngineTables(contest);
        model.list.clear();
        model.bands.clear();
      }
      // The lists are compared every seventh step and at the end of each seed.
      if (step % 7 == 0) ExpectSameList(contest, model, where);
    }
    ExpectSameList(contest, model, "seed " + std::to_string(seed) + " end");
    EXPECT_EQ(ReadErrTxt(), model.errTxt) << "seed " << seed;
  }
}

// The list itself against a vector searched by linear scans, through the operations the entry
// points do not reach (plain Add of equal records, RemoveAt anywhere, copies and moves of a
// list that removals have left with gaps), with lists long enough to be compacted many times.
TEST(QsoListEquivalence, RandomOperationsAnswerAsTheLinearScans) {
  for (const unsigned seed : {11u, 12u, 13u}) {
    Generator gen(seed);
    CQsoList list;
    std::vector<CInfo> model;
    // Only the fields the list's queries read are filled in; the rest keep their defaults.
    const auto record = [&] {
      const Qso q = gen.NewQso();
      CInfo r;
      r.m_call = q.call;
      r.m_band = q.band;
      r.m_mode = q.mode;
      r.m_prefix = q.prefix;
      r.m_exchRcvd = q.exchRcvd;
      r.m_time = q.time;
      ModelClassify(r, q.prefix, q.areaSource);
      return r;
    };
    const auto contains = [&](const CInfo& r) {
      return std::any_of(model.begin(), model.end(), [&](const CInfo& m) { return m == r; });
    };
    for (int step = 0; step < 20000; ++step) {
      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      const int roll = gen.Percent();
      // Adds outweigh removals until the list is long, then the other way round.
      const int adds = model.size() < 300 ? 60 : 35;
      if (roll < adds / 2) {
        // 40% reuse a stored record, so plain Add stores real duplicates.
        CInfo r = !model.empty() && gen.Percent() < 40 ? model[gen.Index(model.size())] : record();
        list.Add(r);
        model.push_back(r);
      } else if (roll < adds) {
        CInfo r = !model.empty() && gen.Percent() < 40 ? model[gen.Index(model.size())] : record();
        const bool absent = !contains(r);
        if (absent) model.push_back(r);
        // The presence test and the model push happen before the move empties r.
        ASSERT_EQ(list.AddIfAbsent(std::move(r)), absent) << where;
      } else if (roll < 80) {
        // Skips the probe queries too, for this step only.
        if (model.empty()) continue;
        const std::size_t i = gen.Index(model.size());
        list.RemoveAt(i);
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
      } else if (roll < 95) {
        const CInfo r =
            !model.empty() && gen.Percent() < 70 ? model[gen.Index(model.size())] : record();
        // The model takes the first match in list order, which is the record RemoveFirstMatch must
        // take out.
        const auto first = std::find_if(model.begin(), model.end(), [&](const CInfo& m) {
          return m.m_call == r.m_call && m.m_mode == r.m_mode && m.m_band == r.m_band;
        });
        ASSERT_EQ(list.RemoveFirstMatch(r.m_call, r.m_mode, r.m_band), first != model.end())
            << where;
        if (first != model.end()) model.erase(first);
      } else if (roll < 98) {
        // The list is copied, emptied, then copy- or move-assigned back, so copies of a list with
        // gaps must keep order and contents.
        CQsoList copy(list);
        list.RemoveAll();
        list = gen.Percent() < 50 ? copy : std::move(copy);
      } else {
        list.RemoveAll();
        model.clear();
      }
      const CInfo probe = record();
      ASSERT_EQ(list.Contains(probe), contains(probe)) << where;
      const std::string* last = list.LastExchangeOfCall(probe.m_call);
      const CInfo* modelLast = nullptr;
      bool onBand = false, prefixOnBand = false, areaOnBand = false;
      for (const CInfo& m : model) {
        if (m.m_call == probe.m_call) modelLast = &m;
        onBand = onBand || (m.m_call == probe.m_call && m.m_band == probe.m_band);
        prefixOnBand = prefixOnBand || (m.m_band == probe.m_band && m.m_prefix == probe.m_prefix);
        // Every group counts here, group 4 included, since HasAreaOnBand takes any group.
        for (int g = 0; g < kCountryGroups; ++g) {
          areaOnBand = areaOnBand || (probe.m_area[g] != CInfo::kAreaNotSet &&
                                      m.m_band == probe.m_band && m.m_area[g] == probe.m_area[g]);
        }
      }
      // Null agreement is checked first so modelLast is not dereferenced when null.
      ASSERT_EQ(last != nullptr, modelLast != nullptr) << where;
      if (last != nullptr) {
        ASSERT_EQ(*last, modelLast->m_exchRcvd) << where;
      }
      ASSERT_EQ(list.HasCallOnBand(probe.m_call, probe.m_band), onBand) << where;
      ASSERT_EQ(list.HasPrefixOnBand(probe.m_band, probe.m_prefix), prefixOnBand) << where;
      bool anyArea = false;
      for (int g = 0; g < kCountryGroups; ++g) {
        if (probe.m_area[g] != CInfo::kAreaNotSet) {
          anyArea = anyArea || list.HasAreaOnBand(probe.m_band, g, probe.m_area[g]);
        }
      }
      ASSERT_EQ(anyArea, areaOnBand) << where;
      ASSERT_EQ(list.GetCount(), model.size()) << where;
      // Full walks every 50 steps and after every copy or empty-out.
      if (step % 50 == 0 || roll >= 95) {
        std::size_t i = 0;
        list.ForEach([&](const CInfo& r) { ExpectSameRecord(r, model[i++], where + " visit"); });
        // The stride samples about 20 indexes: 300 records give a stride of 16.
        for (std::size_t j = 0; j < model.size(); j += 1 + model.size() / 20) {
          ExpectSameRecord(list.GetAt(j), model[j], where + " index " + std::to_string(j));
        }
      }
    }
  }
}

}  // namespace
