/*
 * Turns one ADIF record into a LogQso whose texts live in a shared CLogTexts buffer, and supplies
 * the frequency and band helpers that the log readers use. ReadLogQso calls ReadQso, which first
 * collects the fields it knows by a case-blind name match. It then checks CALL, date and time,
 * works out frequency and band, and splits the sent and received exchanges. Only when all of these
 * pass does it copy texts into the buffer, so a refused record adds no bytes. Notes made along the
 * way go straight into the caller's vector, and ReadLogQso cuts them back when the record is
 * refused.
 */
#include "cli/log_qso.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {

// A band of kBands; both lowHz and highHz belong to the band, because BandOfFrequency compares
// with >= and <=.
struct Band {
  std::string_view name;
  std::uint32_t lowHz;
  std::uint32_t highHz;
};

// The amateur bands of the ADIF standard that fit the host's 32-bit frequency in Hz.
constexpr std::array<Band, 22> kBands = {{
    {"2190m", 135700, 137800},        {"630m", 472000, 479000},
    {"560m", 501000, 504000},         {"160m", 1800000, 2000000},
    {"80m", 3500000, 4000000},        {"60m", 5060000, 5450000},
    {"40m", 7000000, 7300000},        {"30m", 10100000, 10150000},
    {"20m", 14000000, 14350000},      {"17m", 18068000, 18168000},
    {"15m", 21000000, 21450000},      {"12m", 24890000, 24990000},
    {"10m", 28000000, 29700000},      {"8m", 40000000, 45000000},
    {"6m", 50000000, 54000000},       {"4m", 70000000, 71000000},
    {"2m", 144000000, 148000000},     {"1.25m", 222000000, 225000000},
    {"70cm", 420000000, 450000000},   {"33cm", 902000000, 928000000},
    {"23cm", 1240000000, 1300000000}, {"13cm", 2300000000u, 2450000000u},
}};

// Indexes kFieldNames and ReadQso's found array, so the enumerators must stay in the same order as
// kFieldNames; kFieldCount also serves as FieldIdOf's answer for a name that is not read here.
enum FieldId {
  kCall,
  kQsoDate,
  kTimeOn,
  kFreq,
  kBandField,
  kMode,
  kRstSent,
  kRstRcvd,
  kStx,
  kStxString,
  kSrx,
  kSrxString,
  kName,
  kStationCallsign,
  kOperator,
  kMyName,
  kContestId,
  kN1mmExchange1,
  kFieldCount
};

// One upper-case name per FieldId, in enum order; errors and notes use these spellings, so a
// duplicate "call" is still reported as CALL.
constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
    "CALL",     "QSO_DATE",         "TIME_ON",  "FREQ",       "BAND",       "MODE",
    "RST_SENT", "RST_RCVD",         "STX",      "STX_STRING", "SRX",        "SRX_STRING",
    "NAME",     "STATION_CALLSIGN", "OPERATOR", "MY_NAME",    "CONTEST_ID", "APP_N1MM_EXCHANGE1"};

// Only 'A' to 'Z' change; every other byte, UTF-8 bytes included, passes unchanged.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The field a name stands for, or kFieldCount for one not read here.
int FieldIdOf(std::string_view name) {
  // A linear scan over the 18 names for every field of every record; per the tests, "CaLl" finds
  // kCall while "C@LL" or "MODE_" find nothing.
  for (int id = 0; id < kFieldCount; ++id) {
    if (EqualsIgnoringCase(name, kFieldNames[id])) return id;
  }
  return kFieldCount;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Strips only space, tab, CR and LF, so an all-blank value becomes empty and ReadQso treats it as
// missing.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// False on empty text, so an empty value never counts as a number; signs, points and blanks are
// refused as well.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// Expects digits only; here it is called only on parts of date and time that ReadDateTime has
// checked, at most four digits, so the int cannot overflow.
int Digits(std::string_view text) {
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  return value;
}

// A serial number as the host's exchange shows it: at least three digits.
bool SerialText(std::string_view text, std::string& out) {
  // Leading zeros are stripped, then the text is padded back to three digits: "7" gives "007",
  // "0012" gives "012", and "1234" stays as it is. For "000", find_first_not_of returns npos, min
  // caps it at the size, the significant part is empty, and the result is "000".
  if (!AllDigits(text)) return false;
  const std::size_t first = std::min(text.find_first_not_of('0'), text.size());
  std::string_view significant = text.substr(first);
  out.assign(significant.size() < 3 ? 3 - significant.size() : 0, '0');
  out.append(significant);
  return true;
}

std::string Quoted(std::string_view text) {
  std::string out(1, '"');
  out.append(text);
  out += '"';
  return out;
}

bool ReadDateTime(std::string_view date, std::string_view time, COleDateTime& out,
                  std::string& error) {
  // The checks go from a missing field, to the wrong form, to an impossible value, so the error
  // names the first fault; the digit checks also ensure that Digits reads digits only.
  if (date.empty()) {
    error = "no QSO_DATE";
    return false;
  }
  if (time.empty()) {
    error = "no TIME_ON";
    return false;
  }
  if (date.size() != 8 || !AllDigits(date)) {
    error = "QSO_DATE " + Quoted(date) + " is not a date YYYYMMDD";
    return false;
  }
  if ((time.size() != 4 && time.size() != 6) || !AllDigits(time)) {
    error = "TIME_ON " + Quoted(time) + " is not a time HHMM or HHMMSS";
    return false;
  }
  // With HHMM the seconds stay at zero; with "081542" the seconds are 42.
  const int seconds = time.size() == 6 ? Digits(time.substr(4, 2)) : 0;
  out = COleDateTime::FromParts(Digits(date.substr(0, 4)), Digits(date.substr(4, 2)),
                                Digits(date.substr(6, 2)), Digits(time.substr(0, 2)),
                                Digits(time.substr(2, 2)), seconds);
  // FromParts judges calendar and clock; per the tests, month 13 or hour 24 ends here.
  if (out.GetStatus() != COleDateTime::valid) {
    error = "QSO_DATE " + Quoted(date) + " with TIME_ON " + Quoted(time) + " is no date and time";
    return false;
  }
  return true;
}

// Why the host cannot take FREQ `text` (which ParseMegahertz refused).
std::string FreqProblem(std::string_view text) {
  // The comma test comes first so that "14,085" gets its own message. Digits with at most one
  // point that ParseMegahertz still refused can only be too large: "10368" would be 10368000000
  // Hz.
  if (text.find(',') != std::string_view::npos) {
    return "FREQ " + Quoted(text) + " has a decimal comma (ADIF writes MHz with a point)";
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if ((!whole.empty() && AllDigits(whole)) && (fraction.empty() || AllDigits(fraction))) {
    return "FREQ " + Quoted(text) + " is above 4294.967295 MHz, the highest the host takes";
  }
  return "FREQ " + Quoted(text) + " is not a frequency in MHz";
}

// A signal report as some loggers put it before the serial ("599 017"): three digits, the
// first 1 to 5, the others 1 to 9.
bool IsReport(std::string_view word) {
  return word.size() == 3 && word[0] >= '1' && word[0] <= '5' && word[1] >= '1' &&
         word[2] >= '1';
}

// A contest exchange as loggers write it in one field: "serial name", "name serial", either
// alone, and any of these after a report ("599 017 PEKKA"); `usable` is false for anything
// else (more words, two serials).
struct Exchange {
  std::string_view serial;
  std::string_view name;
  bool usable = true;
};

// Splits on blanks into at most four words; a fifth word makes the exchange unusable. A leading
// report is dropped only when a digit word follows, so "599" alone stays a serial. Each remaining
// word goes to serial if it is all digits, else to name, and a second word for the same slot makes
// the exchange unusable. "599 017 PEKKA" gives 017 and PEKKA, while "017 018" is refused because
// 017 is no report. Empty text gives two empty parts and stays usable.
Exchange SplitExchange(std::string_view text) {
  std::string_view words[4];
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    if (count == std::size(words)) return Exchange{{}, {}, false};
    words[count++] = text.substr(i, end - i);
    i = end;
  }
  std::size_t first = 0;
  if (count >= 2 && IsReport(words[0]) && AllDigits(words[1])) first = 1;
  Exchange out;
  for (std::size_t i = first; i < count; ++i) {
    std::string_view& slot = AllDigits(words[i]) ? out.serial : out.name;
    if (!slot.empty()) return Exchange{{}, {}, false};
    slot = words[i];
  }
  return out;
}

bool IsOneWord(std::string_view text) {
  return !text.empty() && std::none_of(text.begin(), text.end(), IsBlank);
}

}  // namespace

// Offset 0 is the zero byte that the constructor puts first, so every empty text shares it. The
// size test keeps the new offset and the text's closing zero within Ref, and it throws before
// anything is appended.
CLogTexts::Ref CLogTexts::Add(std::string_view text) {
  if (text.empty()) return 0;
  if (text.size() >= std::numeric_limits<Ref>::max() - m_bytes.size()) {
    throw std::length_error("the texts of the log's QSOs exceed 4 GB");
  }
  const auto ref = static_cast<Ref>(m_bytes.size());
  m_bytes.append(text);
  m_bytes += '\0';
  return ref;
}

CLogTexts::Ref CLogTexts::AddUpper(std::string_view text) {
  const Ref ref = Add(text);
  // Changes the bytes in place after Add; for empty text the loop does not run, so the shared zero
  // byte at 0 is never touched.
  for (std::size_t i = ref; i < ref + text.size(); ++i) m_bytes[i] = UpperAscii(m_bytes[i]);
  return ref;
}

CLogTexts::Ref CLogTexts::AddLower(std::string_view text) {
  const Ref ref = Add(text);
  for (std::size_t i = ref; i < ref + text.size(); ++i) m_bytes[i] = LowerAscii(m_bytes[i]);
  return ref;
}

// ("017", "") gives "017 NONAME", ("017", "PEKKA") gives "017 PEKKA", and ("", "PEKKA") gives just
// "PEKKA".
std::string ReceivedExchange(std::string_view serial, std::string_view name) {
  if (serial.empty()) return std::string(name);
  std::string exchange(serial);
  exchange += ' ';
  exchange += name.empty() ? kNoReceivedName : name;
  return exchange;
}

// The bands do not overlap, so the first match is the only one: 14085500 gives "20m", and 13500000
// gives an empty name.
std::string_view BandOfFrequency(unsigned int hz) {
  for (const Band& band : kBands) {
    if (hz >= band.lowHz && hz <= band.highHz) return band.name;
  }
  return {};
}

// Without a point, find gives npos and the whole text is the integer part, so "14" and "14." both
// give 14000000. Fraction digits are added with a falling scale: "14.0855" adds 0, 80000, 5000 and
// 500 to 14000000, giving 14085500.
bool ParseMegahertz(std::string_view text, unsigned int& hz) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  if (!whole.empty() && !AllDigits(whole)) return false;
  if (!fraction.empty() && !AllDigits(fraction)) return false;

  constexpr std::uint64_t kLimit = std::numeric_limits<unsigned int>::max();
  std::uint64_t value = 0;
  for (const char c : whole) {
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checking at each digit stops the integer part long before 64 bits could overflow; once it is
    // within 32 bits, multiplying by a million still fits in 64.
    if (value > kLimit) return false;
  }
  value *= 1000000;
  std::uint64_t scale = 100000;
  for (std::size_t i = 0; i < fraction.size(); ++i) {
    const auto digit = static_cast<std::uint64_t>(fraction[i] - '0');
    // Digits after the seventh are never read, so "3.5000004999" stays 3500000 while "3.5000005"
    // becomes 3500001.
    if (i < 6) {
      value += digit * scale;
      scale /= 10;
    } else {
      if (digit >= 5) ++value;  // the seventh decimal rounds to the nearest Hz
      break;
    }
  }
  // Rounding can cross the limit: "4294.9672955" reaches 4294967296 and fails, while
  // "4294.9672954" keeps 4294967295.
  if (value > kLimit) return false;
  hz = static_cast<unsigned int>(value);
  return true;
}

namespace {

bool ReadQso(const AdifRecord& record, CLogTexts& texts, LogQso& qso, std::string& error,
             std::vector<AdifNote>* notes) {
  // One pointer per field read here; fields with other names are skipped, so their duplicates or
  // zero bytes never refuse a record.
  std::array<const AdifField*, kFieldCount> found{};
  for (const AdifField& field : record.fields) {
    const int id = FieldIdOf(field.name);
    if (id == kFieldCount) continue;
    if (found[id] != nullptr) {
      error = "the field " + std::string(kFieldNames[id]) + " is given twice";
      return false;
    }
    // The test runs on the untrimmed data, so a zero byte anywhere in the field refuses the
    // record, a trailing one included.
    if (field.data.find('\0') != std::string_view::npos) {
      error = "the field " + std::string(kFieldNames[id]) + " holds a zero byte";
      return false;
    }
    found[id] = &field;
  }
  const auto value = [&found](FieldId id) {
    return found[id] != nullptr ? Trim(found[id]->data) : std::string_view();
  };

  // Clears every member, so nothing from an earlier QSO read into the same object remains.
  qso = LogQso();
  qso.record = record.number;
  if (value(kCall).empty()) {
    error = "no CALL";
    return false;
  }
  if (!ReadDateTime(value(kQsoDate), value(kTimeOn), qso.time, error)) return false;

  // A note about field `id`, which the record has.
  const auto note = [&](FieldId id, std::string text) {
    if (notes != nullptr) notes->push_back({found[id]->offset, std::move(text)});
  };

  std::string_view freq = value(kFreq);
  std::string_view band = value(kBandField);
  // A FREQ that fails to parse survives only as a note when BAND can stand in; clearing freq sends
  // the record into the no-FREQ branch, which takes the band's lower edge.
  if (!freq.empty() && !ParseMegahertz(freq, qso.freqHz)) {
    if (band.empty()) {
      error = FreqProblem(freq) + ", and there is no BAND";
      return false;
    }
    note(kFreq, FreqProblem(freq) + ": ignored; the QSO counts on BAND " + Quoted(band));
    freq = {};
  }
  if (band.empty()) {
    if (freq.empty()) {
      error = "neither BAND nor FREQ";
      return false;
    }
    // freq is non-empty here only after a successful parse, so freqHz already holds it.
    band = BandOfFrequency(qso.freqHz);
    if (band.empty()) {
      error = "no BAND, and FREQ " + Quoted(freq) + " lies in no amateur band";
      return false;
    }
  } else if (freq.empty()) {
    // A BAND missing from kBands, such as "3cm", matches nothing, and freqHz stays 0.
    for (const Band& b : kBands) {
      if (EqualsIgnoringCase(b.name, band)) qso.freqHz = b.lowHz;
    }
    qso.freqFromBand = true;
  } else {
    // A frequency outside every band gives an empty band name, which never equals a given BAND, so
    // it is flagged too.
    qso.bandFreqDisagree = !EqualsIgnoringCase(BandOfFrequency(qso.freqHz), band);
  }

  // The serials are checked before any text is kept, so a refused record leaves none.
  const auto exchange = [&](FieldId id) {
    const Exchange parts = SplitExchange(value(id));
    if (!parts.usable) {
      note(id, std::string(kFieldNames[id]) + " " + Quoted(value(id)) +
                   " is not one serial and one name: not used");
    }
    return parts;
  };
  // The sent number comes from the serial of STX_STRING, then from STX padded by SerialText, then
  // from STX_STRING itself when it is one word, such as "A12".
  const Exchange sent = exchange(kStxString);
  std::string numberSent(sent.serial);
  if (numberSent.empty()) {
    if (!value(kStx).empty()) {
      if (!SerialText(value(kStx), numberSent)) {
        error = "STX " + Quoted(value(kStx)) + " is not a number";
        return false;
      }
    } else if (IsOneWord(value(kStxString))) {
      numberSent = value(kStxString);
    }
  }

  const Exchange rcvd = exchange(kSrxString);
  std::string exchRcvd(rcvd.serial);
  // SRX is read, and can refuse the record, only when SRX_STRING gave no serial.
  if (exchRcvd.empty() && !value(kSrx).empty() && !SerialText(value(kSrx), exchRcvd)) {
    error = "SRX " + Quoted(value(kSrx)) + " is not a number";
    return false;
  }
  // The name comes from SRX_STRING, then from the name part of APP_N1MM_EXCHANGE1 (its serials are
  // dropped), then from NAME only when it is a single word.
  std::string_view name = rcvd.name;
  if (name.empty()) name = SplitExchange(value(kN1mmExchange1)).name;
  if (name.empty() && IsOneWord(value(kName))) name = value(kName);
  exchRcvd = ReceivedExchange(exchRcvd, name);

  // Texts are appended only from here on, after every check that can refuse the record.
  qso.call = texts.AddUpper(value(kCall));
  qso.band = texts.AddLower(band);
  qso.mode = texts.AddUpper(value(kMode));
  qso.rstSent = texts.Add(value(kRstSent));
  qso.rstRcvd = texts.Add(value(kRstRcvd));
  qso.numberSent = texts.Add(numberSent);
  qso.exchRcvd = texts.Add(exchRcvd);
  const std::string_view ownCall =
      !value(kStationCallsign).empty() ? value(kStationCallsign) : value(kOperator);
  qso.ownCall = texts.AddUpper(ownCall);
  // A sent name only where STX_STRING was "serial name", so that a lone word there (taken as
  // the sent number) is not taken for a name as well.
  qso.myName = texts.Add(!value(kMyName).empty() ? value(kMyName)
                         : !sent.serial.empty()  ? sent.name
                                                 : std::string_view());
  qso.contestId = texts.Add(value(kContestId));
  // A QSO without a received serial is refused whatever its name.
  qso.noReceivedName = name.empty() && !exchRcvd.empty();
  return true;
}

}  // namespace

bool ReadLogQso(const AdifRecord& record, CLogTexts& texts, LogQso& qso, std::string& error,
                std::vector<AdifNote>* notes) {
  // ReadQso may append notes, for example about FREQ, before a later check fails; cutting back to
  // the earlier size restores the caller's vector.
  const std::size_t notesBefore = notes != nullptr ? notes->size() : 0;
  if (ReadQso(record, texts, qso, error, notes)) return true;
  if (notes != nullptr) notes->resize(notesBefore);
  return false;
}
