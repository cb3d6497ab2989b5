/*
 * Tests of adding and removing QSOs through the engine test helpers: Add and Remove hand one Qso
 * to the module and return its result, the fixture's contest exposes the QSO list and the band
 * list, and err.txt is read and written directly. Each Qso starts as one default RTTY contact of
 * SM5XYZ with OH2ABC on 20m, and a case changes only the fields it is about. Adds are checked for
 * what they store, the UBN line and reason of each refusal, err.txt existing after every call,
 * duplicates and band order; removals for which record goes and which arguments are refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine_test_support.h"

namespace {

using engine_test::Add;
using engine_test::EngineTest;
using engine_test::Qso;
using engine_test::Remove;

using AddData = EngineTest;

// The UBN line of the default QSO in mode CW: kHz, mode, time, own call, sent RST and number,
// call, received RST and exchange, then the reason.
const char kCwLine[] =
    "QSO:  14085  CW  2013-01-01 0815  SM5XYZ  599  001  OH2ABC  579  017 PEKKA"
    "   NO RTTY MODE !!!\r\n";

TEST_F(AddData, StoresTheQsoAsTheHostGaveIt) {
  Qso q;
  // 14085999 Hz becomes 14085 kHz: the integer division truncates and does not round.
  q.freqHz = 14085999;
  // The area comes from the area source, whose last digit 8 gives OH area 8, while the prefix
  // stays OH.
  q.areaSource = "OH2ABC/8";
  EXPECT_EQ(Add(module, q), 1);
  ASSERT_EQ(contest.g_qsoList.GetCount(), 1u);
  const CInfo& r = contest.g_qsoList.GetAt(0);
  EXPECT_EQ(r.m_call, "OH2ABC");
  EXPECT_EQ(r.m_prefix, "OH");
  EXPECT_EQ(r.m_continent, "EU");
  EXPECT_EQ(r.m_band, "20m");
  EXPECT_EQ(r.m_mode, "RTTY");
  EXPECT_EQ(r.m_rstRcvd, "579");
  EXPECT_EQ(r.m_rstSent, "599");
  EXPECT_EQ(r.m_exchRcvd, "017 PEKKA");
  EXPECT_EQ(r.m_exchSent, "001 ANNA");
  EXPECT_EQ(r.m_spare1, "");
  EXPECT_EQ(r.m_spare2, "");
  EXPECT_EQ(r.m_freqKHz, 14085);
  // "017 PEKKA" reads as 17 in ZoneOf, and entry 17 of the zone table here is 0.
  EXPECT_EQ(r.m_zone, 0);
  EXPECT_EQ(r.m_time, q.time);
  for (int g = 0; g < kCountryGroups; ++g) {
    EXPECT_EQ(r.m_area[g], g == kOH ? 8 : CInfo::kAreaNotSet) << g;
  }
  EXPECT_EQ(contest.g_bandList, std::vector<std::string>{"20m"});
  // An accepted QSO still creates err.txt through EnsureUbnFile, but writes no line into it.
  EXPECT_TRUE(ErrTxtExists());
  EXPECT_EQ(ReadErrTxt(), "");
}

TEST_F(AddData, RefusesWithOneLineAndTheFirstReason) {
  struct Case {
    const char* what;
    std::function<void(Qso&)> change;
    const char* line;
  };
  const Case kCases[] = {
      {"mode CW", [](Qso& q) { q.mode = "CW"; }, kCwLine},
      {"mode rtty", [](Qso& q) { q.mode = "rtty"; },
       "QSO:  14085  rtty  2013-01-01 0815  SM5XYZ  599  001  OH2ABC  579  017 PEKKA"
       "   NO RTTY MODE !!!\r\n"},
      {"no number received, mode CW",
       [](Qso& q) {
         // With both faults, RefusalReason tests the numbers first, so the line gives the
         // missing-number reason and its exchange field stays empty.
         q.exchRcvd = "";
         q.mode = "CW";
       },
       "QSO:  14085  CW  2013-01-01 0815  SM5XYZ  599  001  OH2ABC  579     NO TX or RX NUMBER "
       "||!\r\n"},
      {"no number sent", [](Qso& q) { q.numberSent = ""; },
       "QSO:  14085  RTTY  2013-01-01 0815  SM5XYZ  599    OH2ABC  579  017 PEKKA"
       "   NO TX or RX NUMBER ||!\r\n"},
      {"1 Hz below a kHz", [](Qso& q) {
         q.mode = "CW";
         // 7000999 Hz shows as 7000 kHz, truncated like the stored frequency.
         q.freqHz = 7000999;
       },
       "QSO:  7000  CW  2013-01-01 0815  SM5XYZ  599  001  OH2ABC  579  017 PEKKA"
       "   NO RTTY MODE !!!\r\n"},
      {"highest frequency", [](Qso& q) {
         q.mode = "CW";
         // The largest 32-bit unsigned value divides to 4294967 kHz in the line, with no overflow.
         q.freqHz = 4294967295u;
       },
       "QSO:  4294967  CW  2013-01-01 0815  SM5XYZ  599  001  OH2ABC  579  017 PEKKA"
       "   NO RTTY MODE !!!\r\n"},
  };
  for (const Case& c : kCases) {
    // Each case starts from reset tables and an err.txt holding only a header, so the refused line
    // must land after it.
    engine_test::ResetEngineTables(contest);
    WriteErrTxt("SKOLP-NY-RTTY UBN file \r\n");
    Qso q;
    // The band is listed even though every case is refused, because AddQso calls AddToBandList
    // before it judges the QSO.
    q.band = "17m";
    c.change(q);
    EXPECT_EQ(Add(module, q), 0) << c.what;
    EXPECT_EQ(contest.g_qsoList.GetCount(), 0u) << c.what;
    EXPECT_EQ(contest.g_bandList, std::vector<std::string>{"17m"}) << c.what;
    EXPECT_EQ(ReadErrTxt(), std::string("SKOLP-NY-RTTY UBN file \r\n") + c.line) << c.what;
  }
}

TEST_F(AddData, LinesAreAppendedInCallOrderAndAcceptedQsosWriteNothing) {
  Qso cw;
  cw.mode = "CW";
  Qso noNumber;
  noNumber.call = "DL1AB";
  noNumber.numberSent = "";
  EXPECT_EQ(Add(module, cw), 0);
  // The accepted QSO between the two refusals adds nothing to the file, so the two refused lines
  // follow each other in call order.
  EXPECT_EQ(Add(module, Qso()), 1);
  EXPECT_EQ(Add(module, noNumber), 0);
  EXPECT_EQ(ReadErrTxt(),
            std::string(kCwLine) +
                "QSO:  14085  RTTY  2013-01-01 0815  SM5XYZ  599    DL1AB  579  017 PEKKA"
                "   NO TX or RX NUMBER ||!\r\n");
}

TEST_F(AddData, TheFileIsThereAfterEveryCallWhateverOthersDid) {
  EXPECT_EQ(Add(module, Qso()), 1);
  ASSERT_TRUE(ErrTxtExists());
  // With err.txt deleted between calls, the next accepted QSO creates it again.
  std::filesystem::remove("err.txt");
  Qso later;
  later.call = "SM6A";
  EXPECT_EQ(Add(module, later), 1);
  EXPECT_TRUE(ErrTxtExists());
  // An existing file is kept as it is: an accepted QSO neither clears nor rewrites it.
  WriteErrTxt("edited by hand\r\n");
  EXPECT_EQ(Add(module, Qso()), 1);
  EXPECT_EQ(ReadErrTxt(), "edited by hand\r\n");
  WriteErrTxt("");
  Qso cw;
  cw.mode = "CW";
  EXPECT_EQ(Add(module, cw), 0);
  EXPECT_EQ(ReadErrTxt(), kCwLine);
}

TEST_F(AddData, AFileThatCannotBeOpenedChangesNoResult) {
  // A folder named err.txt cannot be opened as a file; adding still stores or refuses as usual and
  // still lists the band.
  std::filesystem::create_directory("err.txt");
  Qso cw;
  cw.mode = "CW";
  EXPECT_EQ(Add(module, cw), 0);
  EXPECT_EQ(Add(module, Qso()), 1);
  EXPECT_EQ(contest.g_qsoList.GetCount(), 1u);
  EXPECT_EQ(contest.g_bandList, std::vector<std::string>{"20m"});
}

TEST_F(AddData, StoresAnIdenticalQsoOnceButRepeatedContactsAgain) {
  EXPECT_EQ(Add(module, Qso()), 1);
  // An exact repeat is stored once, through AddIfAbsent.
  EXPECT_EQ(Add(module, Qso()), 1);
  EXPECT_EQ(contest.g_qsoList.GetCount(), 1u);

  Qso later;
  later.time = COleDateTime::FromParts(2013, 1, 1, 9, 0);
  EXPECT_EQ(Add(module, later), 1);
  Qso otherCase;
  otherCase.call = "oh2abc";
  EXPECT_EQ(Add(module, otherCase), 1);
  // The new name turns the sent exchange from "001 ANNA" into "001 BO", so this record differs
  // from the first and is stored again.
  module.g_strMyName = "BO";
  EXPECT_EQ(Add(module, Qso()), 1) << "the sent exchange carries the operator's name";
  ASSERT_EQ(contest.g_qsoList.GetCount(), 4u);
  EXPECT_EQ(contest.g_qsoList.GetAt(3).m_exchSent, "001 BO");
}

TEST_F(AddData, BandListHoldsEveryBandOnceInOrderOfFirstAppearance) {
  // "20M" differs in case from "20m" and so counts as its own band, the empty band is listed too,
  // and "20M" is refused as CW yet still listed.
  const char* const kBands[] = {"40m", "20m", "40m", "20M", "", "20m"};
  for (const char* band : kBands) {
    Qso q;
    q.band = band;
    q.mode = std::string(band) == "20M" ? "CW" : "RTTY";
    Add(module, q);
  }
  EXPECT_EQ(contest.g_bandList, (std::vector<std::string>{"40m", "20m", "20M", ""}));
  // The reset empties the list; the bands then enter again.
  contest.g_bandList.clear();
  // The cleared list no longer matches the size of m_bandNames, so AddToBandList rebuilds its set
  // from the empty list and "20m" is added again.
  Add(module, Qso());
  EXPECT_EQ(contest.g_bandList, std::vector<std::string>{"20m"});
}

using RemoveData = EngineTest;

TEST_F(RemoveData, RemovesTheFirstQsoWithTheCallModeAndBand) {
  Qso first;
  Qso second;
  second.time = COleDateTime::FromParts(2013, 1, 1, 10, 0);
  second.exchRcvd = "099 PEKKA";
  Qso on40;
  on40.band = "40m";
  Add(module, first);
  Add(module, on40);
  Add(module, second);

  Qso request;  // only call, mode and band take part in the match
  request.time = COleDateTime(0.0, COleDateTime::null);
  // The numbers only have to be non-empty, since RemoveQso refuses empty ones; their values need
  // not match.
  request.exchRcvd = "1";
  request.numberSent = "2";
  // The first removal takes `first`, at index 0, and keeps on40 and `second`; the next one takes
  // `second`.
  EXPECT_EQ(Remove(module, request), 1);
  ASSERT_EQ(contest.g_qsoList.GetCount(), 2u);
  EXPECT_EQ(contest.g_qsoList.GetAt(0).m_band, "40m");
  EXPECT_EQ(contest.g_qsoList.GetAt(1).m_exchRcvd, "099 PEKKA");
  EXPECT_EQ(Remove(module, request), 1);
  ASSERT_EQ(contest.g_qsoList.GetCount(), 1u);
  EXPECT_EQ(contest.g_qsoList.GetAt(0).m_band, "40m");
  EXPECT_EQ(Remove(module, request), 1) << "nothing left to remove is no failure";
  EXPECT_EQ(contest.g_qsoList.GetCount(), 1u);
  // Removing QSOs never takes a band out of the band list.
  EXPECT_EQ(contest.g_bandList, (std::vector<std::string>{"20m", "40m"}));
}

TEST_F(RemoveData, RefusesArgumentsThatCannotDescribeAStoredQso) {
  struct Case {
    const char* what;
    std::function<void(Qso&)> change;
  };
  const Case kCases[] = {
      {"mode CW", [](Qso& q) { q.mode = "CW"; }},
      {"mode rtty", [](Qso& q) { q.mode = "rtty"; }},
      {"no number received", [](Qso& q) { q.exchRcvd = ""; }},
      {"no number sent", [](Qso& q) { q.numberSent = ""; }},
  };
  Add(module, Qso());
  for (const Case& c : kCases) {
    Qso q;
    c.change(q);
    EXPECT_EQ(Remove(module, q), 0) << c.what;
    EXPECT_EQ(contest.g_qsoList.GetCount(), 1u) << c.what;
  }
  Qso otherCase;
  otherCase.call = "oh2abc";
  // A lower-case call passes every check, so the result is 1, yet it matches no stored QSO and the
  // count stays 1.
  EXPECT_EQ(Remove(module, otherCase), 1);
  EXPECT_EQ(contest.g_qsoList.GetCount(), 1u);
  // Neither a refused nor an accepted removal writes to err.txt.
  EXPECT_EQ(ReadErrTxt(), "");
}

using BadInput = EngineTest;

TEST_F(BadInput, LongTextsAndHighBytesAreKeptExactly) {
  Qso big;
  big.call = std::string(1 << 20, 'K') + "\x80\xFF";
  big.exchRcvd = std::string(1 << 20, '7');
  big.band = "\xE4\xF6m";
  EXPECT_EQ(Add(module, big), 1);
  ASSERT_EQ(contest.g_qsoList.GetCount(), 1u);
  EXPECT_EQ(contest.g_qsoList.GetAt(0).m_call, big.call);
  EXPECT_EQ(contest.g_qsoList.GetAt(0).m_exchRcvd, big.exchRcvd);
  EXPECT_EQ(contest.g_bandList, std::vector<std::string>{"\xE4\xF6m"});

  big.mode = "CW";
  EXPECT_EQ(Add(module, big), 0);
  const std::string file = ReadErrTxt();
  // The CW line with the 6-byte default call and the 9-byte default exchange swapped for the long
  // ones: nothing is cut.
  EXPECT_EQ(file.size(), std::string(kCwLine).size() - 6 - 9 + big.call.size() +
                             big.exchRcvd.size());
  EXPECT_NE(file.find(big.call), std::string::npos);

  big.mode = "RTTY";
  // Back in RTTY, the long call, mode and band match the stored record, which is removed.
  EXPECT_EQ(Remove(module, big), 1);
  EXPECT_EQ(contest.g_qsoList.GetCount(), 0u);
}

}  // namespace
