#include "cli/log_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/adif_reader.h"

namespace {

constexpr char kDat[] =
    "Finland:                  15:  18:  EU:   61.38:   -24.82:    -2.0:  OH:\r\n"
    "    OH;\r\n"
    "Aland Islands:            15:  18:  EU:   60.13:   -20.37:    -2.0:  OH0:\r\n"
    "    OH0;\r\n"
    "Sweden:                   14:  18:  EU:   58.90:   -15.33:    -1.0:  SM:\r\n"
    "    SM;\r\n";

CCountryFile Countries() {
  CCountryFile file;
  std::string error;
  EXPECT_TRUE(file.Parse(kDat, "", error)) << error;
  return file;
}

std::string Field(const std::string& name, const std::string& data) {
  return "<" + name + ":" + std::to_string(data.size()) + ">" + data;
}

// A record per QSO, with every 97th record unreadable (a field without a length) and every
// 89th call unknown to the country file.
std::string Record(std::size_t i, const std::string& extra) {
  std::string call = i % 89 == 0 ? "ZZ" + std::to_string(i)
                                 : (i % 3 ? "SM" : "OH0/SM") + std::to_string(i % 10) + "A";
  std::string record = Field("CALL", call) + Field("QSO_DATE", "20130101") +
                       Field("TIME_ON", "1200") + Field("BAND", "20m") + Field("MODE", "RTTY") +
                       Field("STX_STRING", "001") + Field("SRX_STRING", "002 BO") + extra;
  if (i % 97 == 0) record += "<BROKEN>";
  return record + "<EOR>\n";
}

// What the reading makes of a file.
struct Seen {
  std::vector<std::string> qsos;  // record number, call, area source, prefix
  std::vector<std::string> unreadable;
  std::size_t records = 0;
};

Seen Describe(const LogFile& log) {
  Seen seen;
  log.ForEachQso([&](const CLogTexts& t, const LogQso& q) {
    seen.qsos.push_back(std::to_string(q.record) + " " + t.Get(q.call) + " " + t.Get(q.areaSource) +
                        " " + t.Get(q.dxccPrefix) + " " + t.Get(q.continent) +
                        (q.unclassified ? " ?" : ""));
  });
  for (const UnreadableRecord& u : log.unreadable) {
    seen.unreadable.push_back(std::to_string(u.number) + "@" + std::to_string(u.offset) + " " +
                              u.reason);
  }
  seen.records = log.records;
  return seen;
}

// Every record is counted and numbered in file order; one that holds no QSO is reported with
// its fault's offset, and an "<eor>" inside field data ends no record.
TEST(LogFile, NumbersEveryRecordAndReportsEachFault) {
  const std::string refused = "<CALL:4>SM1A<EOR>\n";
  const std::string file = "header\n<ADIF_VER:5>3.1.4<EOH>\n" + Record(1, "") +
                           Record(2, Field("COMMENT", "<eor><CALL:5>SM0XX<EOR>")) + Record(97, "") +
                           refused + Record(4, "");
  const Seen seen = Describe(ReadLogFile(file, Countries()));
  EXPECT_EQ(seen.records, 5u);
  const std::vector<std::string> qsos = {"1 SM1A SM1A SM EU", "2 SM2A SM2A SM EU",
                                         "5 SM4A SM4A SM EU"};
  EXPECT_EQ(seen.qsos, qsos);
  const std::vector<std::string> unreadable = {
      "3@" + std::to_string(file.find("<BROKEN>")) + " tag <BROKEN> has no length",
      "4@" + std::to_string(file.find(refused)) + " no QSO_DATE"};
  EXPECT_EQ(seen.unreadable, unreadable);
}

// A log as the loggers that trip readers up write it: header fields after a first "<", an
// application's field name with blanks, a name counted in characters, a FREQ with a decimal
// comma and a data-less trailer. Every QSO is read, each oddity is a note on its record, and
// nothing is unreadable.
TEST(LogFile, ReadsEveryQsoOfAnAwkwardLogWithNotes) {
  const std::string q2 = "<NAME:12>Ferenc Tank\xC3\xB3";
  const std::string q3 = Field("FREQ", "14,085");
  const std::string file = "<ADIF_VER:5>3.1.0 <EOH>\n" + Record(1, Field("Seq (S)", "001")) +
                           Record(2, q2) + Record(3, q3) + "<APP_LoTW_EOF>\n";
  const LogFile log = ReadLogFile(file, Countries());
  const Seen seen = Describe(log);
  const std::vector<std::string> qsos = {"1 SM1A SM1A SM EU", "2 SM2A SM2A SM EU",
                                         "3 OH0/SM3A OH0 OH0 EU"};
  EXPECT_EQ(seen.qsos, qsos);
  EXPECT_TRUE(seen.unreadable.empty());
  EXPECT_EQ(seen.records, 3u);
  std::vector<std::string> notes;
  for (const RecordNote& n : log.notes) {
    notes.push_back(std::to_string(n.number) + "@" + std::to_string(n.offset) + " " + n.text);
  }
  const std::vector<std::string> expected = {
      "2@" + std::to_string(file.find(q2)) +
          " <NAME:12> counts characters, not bytes: read as \"Ferenc Tank\xC3\xB3\"",
      "3@" + std::to_string(file.find(q3)) +
          " FREQ \"14,085\" has a decimal comma (ADIF writes MHz with a point): ignored; the QSO "
          "counts on BAND \"20m\""};
  EXPECT_EQ(notes, expected);
}

// Notes belong to QSOs that were read: a record refused for its content leaves none.
TEST(LogFile, ARefusedRecordLeavesNoNote) {
  const std::string file = "<CALL:5>SM5A<QSO_DATE:8>20130101<BAND:3>20m<EOR>";
  const LogFile log = ReadLogFile(file, Countries());
  EXPECT_TRUE(log.qsos.empty());
  ASSERT_EQ(log.unreadable.size(), 1u);
  EXPECT_EQ(log.unreadable[0].reason, "no TIME_ON");
  EXPECT_TRUE(log.notes.empty());
}

TEST(LogFile, ClassifiesEveryQsoAsTheHostWould) {
  std::string file;
  for (std::size_t i = 1; i <= 4; ++i) file += Record(i, "");
  file += Record(89, "");
  const Seen seen = Describe(ReadLogFile(file, Countries()));
  const std::vector<std::string> expected = {"1 SM1A SM1A SM EU", "2 SM2A SM2A SM EU",
                                             "3 OH0/SM3A OH0 OH0 EU", "4 SM4A SM4A SM EU",
                                             "5 ZZ89 ZZ89   ?"};
  EXPECT_EQ(seen.qsos, expected);
}

}  // namespace
