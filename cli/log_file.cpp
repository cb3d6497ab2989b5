#include "cli/log_file.h"

#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "cli/adif_reader.h"
#include "cli/call_sign.h"

namespace {

constexpr std::size_t kNoStop = std::string_view::npos;

struct PartReading {
  LogPart part;
  std::vector<UnreadableRecord> unreadable;
  std::size_t records = 0;
};

// Where a second part may begin: after the first "<EOR>" (in any case) from the middle of the
// file on, or kNoStop when there is none.
std::size_t SplitPoint(std::string_view bytes) {
  for (std::size_t i = bytes.find('<', bytes.size() / 2); i != std::string_view::npos;
       i = bytes.find('<', i + 1)) {
    if (EqualsIgnoringCase(bytes.substr(i, 5), "<EOR>")) return i + 5;
  }
  return kNoStop;
}

// Texts take less than half of the bytes they are read from, a QSO more than 100 bytes.
// Reserved pages cost nothing until they are used.
void Reserve(PartReading& reading, std::size_t bytes) {
  reading.part.texts.Reserve(bytes / 2);
  reading.part.qsos.reserve(bytes / 100);
}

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
    qso.dxccPrefix = texts.Repeat(texts.Add(country->dxccPrefix), CLogTexts::kPrefix);
    qso.continent = texts.Repeat(texts.Add(country->continent), CLogTexts::kContinent);
  }
}

// Reads records until the reader ends or, with a `stop`, until a record ends at or after
// `stop`. True when the last record read ended exactly at `stop`.
bool ReadRecords(CAdifReader& reader, const CCountryFile& countries, std::size_t stop,
                 PartReading& reading) {
  AdifRecord record;
  std::string error;
  LogQso qso;
  while (reader.Next(record)) {
    ++reading.records;
    if (record.error.empty() && ReadLogQso(record, reading.part.texts, qso, error)) {
      Classify(countries, reading.part.texts, qso);
      reading.part.qsos.push_back(qso);
    } else if (!record.error.empty()) {
      reading.unreadable.push_back({record.number, record.errorOffset, record.error});
    } else {
      reading.unreadable.push_back({record.number, record.offset, error});
    }
    if (stop != kNoStop && !reader.Ended() && reader.Position() >= stop) {
      return reader.Position() == stop;
    }
  }
  return false;
}

// The second part's records come after the first part's.
void Renumber(PartReading& second, std::size_t recordsBefore) {
  for (LogQso& qso : second.part.qsos) qso.record += recordsBefore;
  for (UnreadableRecord& unreadable : second.unreadable) unreadable.number += recordsBefore;
}

// Reads from `split` on in a thread of its own while this thread reads up to it. Empty when
// the second part cannot be used; the first reader then stands where its part ended.
std::optional<PartReading> ReadInTwoParts(std::string_view bytes, std::size_t split,
                                          const CCountryFile& countries, CAdifReader& reader,
                                          PartReading& first) {
  PartReading second;
  Reserve(second, bytes.size() - split);
  std::exception_ptr failure;
  std::thread worker;
  try {
    worker = std::thread([&] {
      try {
        CAdifReader secondReader(bytes, split);
        ReadRecords(secondReader, countries, kNoStop, second);
      } catch (...) {
        failure = std::current_exception();
      }
    });
  } catch (const std::system_error&) {
    return std::nullopt;  // no thread to be had: one reader does it all
  }
  bool joined = false;
  try {
    const bool exact = ReadRecords(reader, countries, split, first);
    worker.join();
    joined = true;
    if (!exact) return std::nullopt;
  } catch (...) {
    if (!joined) worker.join();
    throw;
  }
  if (failure) std::rethrow_exception(failure);
  Renumber(second, first.records);
  return second;
}

}  // namespace

// Smaller logs are read in one go: a thread costs more than it saves there.
LogFile ReadLogFile(std::string_view bytes, const CCountryFile& countries, std::size_t partsFrom) {
  CAdifReader reader(bytes);
  PartReading first;
  std::optional<PartReading> second;
  const std::size_t split = bytes.size() >= partsFrom ? SplitPoint(bytes) : kNoStop;
  if (split != kNoStop) {
    Reserve(first, split);
    second = ReadInTwoParts(bytes, split, countries, reader, first);
  } else {
    Reserve(first, bytes.size());
  }
  // Without a second part the first reader goes on to the end.
  if (!second) ReadRecords(reader, countries, kNoStop, first);

  LogFile log;
  log.headerError = reader.HeaderError();
  log.records = first.records;
  log.unreadable = std::move(first.unreadable);
  log.parts.push_back(std::move(first.part));
  if (second) {
    log.records += second->records;
    log.unreadable.insert(log.unreadable.end(), std::make_move_iterator(second->unreadable.begin()),
                          std::make_move_iterator(second->unreadable.end()));
    log.parts.push_back(std::move(second->part));
  }
  return log;
}
