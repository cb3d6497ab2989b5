// The ADIF reader over any bytes, and the QSO reader over every record it reads. Every view it
// hands out lies in the input, every record is numbered in turn, and a record that holds no
// QSO leaves the QSO texts as they were. The whole log's reading accounts for every record,
// as a QSO or as a fault.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/adif_reader.h"
#include "cli/log_file.h"
#include "cli/log_format.h"
#include "cli/log_qso.h"
#include "fuzz_support.h"

namespace {

bool Inside(std::string_view part, std::string_view whole) {
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

void CheckText(const CLogTexts& texts, CLogTexts::Ref ref) {
  FUZZ_CHECK(ref < texts.Size());
  FUZZ_CHECK(ref + std::strlen(texts.Get(ref)) < texts.Size());
}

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
  CAdifReader reader(file);
  AdifRecord record;
  CLogTexts texts;
  LogQso qso;
  std::string error;
  std::size_t records = 0;
  while (reader.Next(record)) {
    FUZZ_CHECK(record.number == ++records);
    // Each record takes at least one byte of the file, so the reading ends.
    FUZZ_CHECK(records <= size);
    FUZZ_CHECK(record.offset <= size);
    if (!record.error.empty()) {
      FUZZ_CHECK(record.errorOffset <= size);
      continue;
    }
    for (const AdifNote& note : record.notes) {
      FUZZ_CHECK(note.offset <= size && !note.text.empty());
    }
    for (const AdifField& field : record.fields) {
      FUZZ_CHECK(Inside(field.name, file));
      FUZZ_CHECK(Inside(field.data, file));
      FUZZ_CHECK(field.offset < size && file[field.offset] == '<');
      FUZZ_CHECK(field.name.data() > file.data() + field.offset);
    }
    const std::size_t before = texts.Size();
    error.clear();
    std::vector<AdifNote> notes;
    if (ReadLogQso(record, texts, qso, error, &notes)) {
      for (const AdifNote& note : notes) FUZZ_CHECK(note.offset <= size);
      FUZZ_CHECK(qso.record == record.number);
      FUZZ_CHECK(qso.time.GetStatus() == COleDateTime::valid);
      for (const CLogTexts::Ref ref : {qso.ownCall, qso.myName, qso.call, qso.mode, qso.rstSent,
                                       qso.rstRcvd, qso.numberSent, qso.exchRcvd, qso.band}) {
        CheckText(texts, ref);
      }
      FUZZ_CHECK(!texts.IsEmpty(qso.call));
      FUZZ_CHECK(!texts.IsEmpty(qso.band));
    } else {
      FUZZ_CHECK(!error.empty());
      FUZZ_CHECK(texts.Size() == before);
      FUZZ_CHECK(notes.empty());
    }
  }
  // The whole log's reading goes the ADIF way only for what looks like ADIF (fuzz_cabrillo_log
  // covers the other kinds).
  if (DetectLogFormat(file).kind != LogFileKind::kAdif) return 0;
  const LogFile log = ReadLogFile(file, Countries());
  FUZZ_CHECK(log.records == records);
  FUZZ_CHECK(log.qsos.size() + log.unreadable.size() == records);
  for (const RecordNote& note : log.notes) FUZZ_CHECK(note.number >= 1 && note.number <= records);
  for (const LogQso& q : log.qsos) {
    for (const CLogTexts::Ref ref : {q.dxccPrefix, q.continent, q.areaSource}) {
      CheckText(log.texts, ref);
    }
  }
  return 0;
}
