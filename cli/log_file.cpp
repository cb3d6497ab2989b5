#include "cli/log_file.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "cli/adif_reader.h"
#include "cli/cabrillo_log.h"
#include "cli/call_sign.h"
#include "cli/log_format.h"

namespace {

// What a host hands the module besides the QSO's own fields: the DXCC prefix and continent of
// the call's country, and the call-area source.
void Classify(const CCountryFile& countries, CLogTexts& texts, LogQso& qso) {
  const std::string_view call = texts.Get(qso.call);
  const CallParts parts = SplitCall(call);
  const std::optional<Country> country = countries.Classify(parts);
  qso.unclassified = !country;
  if (parts.areaSource.data() == call.data() && parts.areaSource.size() == call.size()) {
    qso.areaSource = qso.call;
  } else {
    // A view into the texts, which the additions below may move.
    const std::string areaSource(parts.areaSource);
    qso.areaSource = texts.Add(areaSource);
  }
  if (country) {
    qso.dxccPrefix = texts.Add(country->dxccPrefix);
    qso.continent = texts.Add(country->continent);
  }
}

// ---- Cabrillo logs: the same QSOs as an ADIF log gives, one per QSO line ----

// The QSO of a Cabrillo line as the host hands it over, or false with `error`.
bool CabrilloQsoToLog(const CabrilloQso& line, std::string_view headerCall,
                      std::string_view contest, CLogTexts& texts, LogQso& qso, std::string& error) {
  const std::uint64_t hz = std::uint64_t{line.kHz} * 1000;
  if (hz > std::numeric_limits<unsigned int>::max()) {
    error = "the band " + line.frequency + " lies beyond the 4294 MHz the module takes";
    return false;
  }
  const std::string_view band = BandOfFrequency(static_cast<unsigned int>(hz));
  if (band.empty()) {
    error = "the frequency " + line.frequency + " lies in no amateur band";
    return false;
  }
  qso = LogQso();
  qso.record = line.line;
  qso.time = line.dateTime;
  qso.freqHz = static_cast<unsigned int>(hz);
  qso.freqFromBand = line.bandDesignator;
  qso.call = texts.AddUpper(line.call);
  qso.band = texts.Add(band);
  qso.mode = EqualsIgnoringCase(line.mode, "RY") ? texts.Add("RTTY") : texts.AddUpper(line.mode);
  qso.rstSent = texts.Add(line.sentRst);
  qso.rstRcvd = texts.Add(line.rcvdRst);
  qso.numberSent = texts.Add(line.sentSerial);
  qso.exchRcvd = texts.Add(ReceivedExchange(line.rcvdSerial, line.rcvdName));
  qso.noReceivedName = line.rcvdName.empty() && !line.rcvdSerial.empty();
  qso.ownCall = texts.AddUpper(line.sentCall.empty() ? headerCall : line.sentCall);
  qso.myName = texts.Add(line.sentName);
  qso.contestId = texts.Add(contest);
  return true;
}

LogFile ReadCabrilloLogFile(std::string_view bytes, const CCountryFile& countries) {
  LogFile log;
  log.format = LogFormat::kCabrillo;
  const CabrilloLog cabrillo = ReadCabrilloLog(bytes);
  const CabrilloTag* callsign = cabrillo.Find("CALLSIGN");
  const CabrilloTag* contest = cabrillo.Find("CONTEST");
  for (const CabrilloLineError& e : cabrillo.unreadable) {
    log.unreadable.push_back({e.line, e.offset, e.reason});
  }
  log.qsos.reserve(cabrillo.qsos.size());
  std::string error;
  LogQso qso;
  for (const CabrilloQso& line : cabrillo.qsos) {
    if (CabrilloQsoToLog(line, callsign ? callsign->value : "", contest ? contest->value : "",
                         log.texts, qso, error)) {
      Classify(countries, log.texts, qso);
      log.qsos.push_back(qso);
    } else {
      log.unreadable.push_back({line.line, line.offset, "QSO: " + error});
    }
  }
  std::sort(
      log.unreadable.begin(), log.unreadable.end(),
      [](const UnreadableRecord& a, const UnreadableRecord& b) { return a.number < b.number; });
  log.records = log.qsos.size() + log.unreadable.size();
  for (const CabrilloLineError& x : cabrillo.xQsoLines) {
    log.notes.push_back(
        {x.line, x.offset, "an X-QSO line (a QSO marked as not to be counted): not scored"});
  }
  if (cabrillo.Find("END-OF-LOG") == nullptr) {
    log.notes.push_back(
        {cabrillo.lines, bytes.size(), "no END-OF-LOG: line: the file may have been cut short"});
  }
  return log;
}

}  // namespace

LogFile ReadLogFile(std::string_view bytes, const CCountryFile& countries) {
  // The kind of file is told from its content: a Cabrillo log goes its own way, a file that is
  // neither ADIF nor Cabrillo stops the run with what it looks like.
  const LogFormatGuess format = DetectLogFormat(bytes);
  if (format.kind == LogFileKind::kCabrillo) return ReadCabrilloLogFile(bytes, countries);
  if (format.kind != LogFileKind::kAdif) {
    LogFile refused;
    refused.headerError = format.problem;
    return refused;
  }

  LogFile log;
  // A record takes more than 100 bytes of the file, its texts less than half of them. Reserved
  // room that is not used costs no memory, and the log is not copied as it grows.
  log.texts.Reserve(bytes.size() / 2);
  log.qsos.reserve(bytes.size() / 100);
  CAdifReader reader(bytes);
  AdifRecord record;
  std::string error;
  LogQso qso;
  std::vector<AdifNote> notes;
  while (reader.Next(record)) {
    ++log.records;
    notes = record.notes;
    if (!record.error.empty()) {
      log.unreadable.push_back({record.number, record.errorOffset, record.error});
    } else if (ReadLogQso(record, log.texts, qso, error, &notes)) {
      Classify(countries, log.texts, qso);
      log.qsos.push_back(qso);
      for (AdifNote& note : notes) {
        log.notes.push_back({record.number, note.offset, std::move(note.text)});
      }
    } else {
      log.unreadable.push_back({record.number, record.offset, error});
    }
  }
  log.headerError = reader.HeaderError();
  return log;
}
