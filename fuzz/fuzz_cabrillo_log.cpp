// The log's kind and the Cabrillo reader over any bytes. Every line is accounted for once, as
// a header tag, a QSO, an X-QSO line, an unreadable line or a blank one; every QSO has a valid
// date-time and a call worked; a file of a kind skolp cannot read says what it is; and the
// scorer's reading of a Cabrillo log accounts for every QSO line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/cabrillo_log.h"
#include "cli/log_file.h"
#include "cli/log_format.h"
#include "fuzz_support.h"

namespace {

const CCountryFile& Countries() {
  static const CCountryFile countries = [] {
    CCountryFile file;
    std::string error;
    file.Parse("Sweden: 14: 18: EU: 58.90: -15.33: -1.0: SM:\n    SM,=SM0XX;\n", "", error);
    return file;
  }();
  return countries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const LogFormatGuess guess = DetectLogFormat(file);
  const bool readable = guess.kind == LogFileKind::kAdif || guess.kind == LogFileKind::kCabrillo;
  FUZZ_CHECK(guess.problem.empty() == readable);

  const CabrilloLog log = ReadCabrilloLog(file);
  FUZZ_CHECK(log.lines <= size);
  FUZZ_CHECK(log.tags.size() + log.qsos.size() + log.xQsoLines.size() + log.unreadable.size() <=
             log.lines);
  for (const CabrilloQso& q : log.qsos) {
    FUZZ_CHECK(q.line >= 1 && q.line <= log.lines);
    FUZZ_CHECK(q.offset < size);
    FUZZ_CHECK(q.dateTime.GetStatus() == COleDateTime::valid);
    FUZZ_CHECK(!q.call.empty() && !q.sentRst.empty() && !q.rcvdRst.empty());
    // A QSO without a received serial is kept as logged; every column it has is read.
    for (const std::string* digits : {&q.sentRst, &q.sentSerial, &q.rcvdRst, &q.rcvdSerial}) {
      FUZZ_CHECK(digits->find_first_not_of("0123456789") == std::string::npos);
    }
  }
  for (const CabrilloLineError& e : log.unreadable) {
    FUZZ_CHECK(e.line >= 1 && e.line <= log.lines && e.offset < size && !e.reason.empty());
  }

  if (guess.kind == LogFileKind::kCabrillo) {
    const LogFile read = ReadLogFile(file, Countries());
    FUZZ_CHECK(read.format == LogFormat::kCabrillo);
    FUZZ_CHECK(read.records == log.qsos.size() + log.unreadable.size());
    for (const LogQso& q : read.qsos) FUZZ_CHECK(!read.texts.IsEmpty(q.band));
  } else if (!readable) {
    FUZZ_CHECK(ReadLogFile(file, Countries()).headerError == guess.problem);
  }
  return 0;
}
