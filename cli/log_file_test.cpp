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
      "4@" + std::to_string(file.find(refused)) + " QSO_DATE \"\" is not a date YYYYMMDD"};
  EXPECT_EQ(seen.unreadable, unreadable);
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
