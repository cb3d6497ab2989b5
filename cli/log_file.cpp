#include "cli/log_file.h"

#include <optional>

#include "cli/adif_reader.h"
#include "cli/call_sign.h"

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

}  // namespace

LogFile ReadLogFile(std::string_view bytes, const CCountryFile& countries) {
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
