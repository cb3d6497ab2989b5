// LogQso: one QSO of an ADIF log in the form the host hands it to AddData0, and how it is read
// from an ADIF record.
//
// The fields read (names in any case; values without the blanks around them):
// - CALL, upper case; required.
// - QSO_DATE (YYYYMMDD) and TIME_ON (HHMM or HHMMSS), the QSO's date-time; required.
// - FREQ in MHz, as Hz (exact decimal arithmetic, rounded to the nearest Hz). Without FREQ the
//   frequency is the lower edge of the band. A FREQ the host cannot take (a decimal comma, more
//   than 4294.967295 MHz) is ignored, with a note, when BAND is there.
// - BAND, in lower case ("20m"); without BAND the band that FREQ lies in. A QSO needs one of
//   the two.
// - MODE, upper case (ADIF's values are case-blind; the module wants "RTTY").
// - RST_SENT, RST_RCVD, as written.
// - the sent number: the serial of STX_STRING, else STX as at least three digits ("007"), else
//   STX_STRING as written when it is one word. STX_STRING may hold "serial name"; its name
//   stands in for a missing MY_NAME.
// - the received exchange, "serial name", one word each: the serial of SRX_STRING, else SRX as
//   at least three digits; the name from the first of
//     SRX_STRING, the contest information ADIF defines ("017 PEKKA", "PEKKA" or "017", also
//       after a report: "599 017 PEKKA");
//     APP_N1MM_EXCHANGE1, where N1MM Logger+ writes the received exchange it has no ADIF field
//       for (its serial goes to SRX);
//     NAME, only when it is one word: loggers fill NAME from callbook look-ups ("JOHN S.
//       HORNSBY"), which is not the name received on the air.
//   An exchange field that holds more than one serial and one name is not used, with a note.
//   No name found: the name is kNoReceivedName (ReceivedExchange); noReceivedName is set.
// - CONTEST_ID, as written.
// - the own call: STATION_CALLSIGN, else OPERATOR, upper case; MY_NAME, the operator's name.
// A field the module receives must not hold a zero byte (it would end the host's text early),
// and no field read here may be given twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/adif_reader.h"
#include "platform/ole_date_time.h"

// The texts of a log's QSOs in one buffer, each followed by a zero byte, so that the host's
// text arguments are pointers into it: no allocation per field, however long the log.
class CLogTexts {
 public:
  // Where a text begins; 0 is the empty text. 32 bits keep a log's QSO records small; a log
  // whose texts outgrow them makes Add throw std::length_error.
  using Ref = std::uint32_t;

  CLogTexts() : m_bytes(1, '\0') {}

  Ref Add(std::string_view text);
  Ref AddUpper(std::string_view text);
  Ref AddLower(std::string_view text);
  // Valid until the next Add.
  const char* Get(Ref ref) const { return m_bytes.data() + ref; }
  bool IsEmpty(Ref ref) const { return m_bytes[ref] == '\0'; }

  std::size_t Size() const { return m_bytes.size(); }
  void Reserve(std::size_t bytes) { m_bytes.reserve(bytes); }

 private:
  std::string m_bytes;
};

struct LogQso {
  std::size_t record = 0;  // the ADIF record number, or the line of a Cabrillo log
  COleDateTime time;
  unsigned int freqHz = 0;
  bool freqFromBand = false;   // no FREQ: the band's lower edge stands in
  CLogTexts::Ref ownCall = 0;  // may be empty
  CLogTexts::Ref myName = 0;   // may be empty
  CLogTexts::Ref call = 0;
  CLogTexts::Ref mode = 0;
  CLogTexts::Ref rstSent = 0;
  CLogTexts::Ref rstRcvd = 0;
  CLogTexts::Ref numberSent = 0;
  CLogTexts::Ref exchRcvd = 0;
  CLogTexts::Ref band = 0;
  CLogTexts::Ref contestId = 0;   // CONTEST_ID as written; may be empty
  bool bandFreqDisagree = false;  // BAND and FREQ both given, FREQ outside that band
  bool noReceivedName = false;    // a received serial, but no usable name
  // How the host would classify the call (SplitCall, CCountryFile::Classify); filled by the
  // log's reader (log_file.h), not by ReadLogQso.
  CLogTexts::Ref dxccPrefix = 0;  // empty when the country file knows no country for the call
  CLogTexts::Ref continent = 0;
  CLogTexts::Ref areaSource = 0;
  bool unclassified = false;
};

// Reads the QSO of a record that CAdifReader read without error, its texts into `texts`. False,
// with `error` naming the field and the fault, when the record holds no usable QSO; `texts`
// are then as they were. What was read other than as written (an ignored FREQ, an exchange
// field not used) is appended to `notes` when given.
bool ReadLogQso(const AdifRecord& record, CLogTexts& texts, LogQso& qso, std::string& error,
                std::vector<AdifNote>* notes = nullptr);

// The received exchange as the module keeps it and the Cabrillo log shows it: one token per
// field, "serial name". A name the log does not hold is kNoReceivedName, so that the Cabrillo
// line keeps its columns and a sponsor's parser its letters; "" when there is no serial either
// (the module refuses the QSO).
inline constexpr std::string_view kNoReceivedName = "NONAME";
std::string ReceivedExchange(std::string_view serial, std::string_view name);

// The ADIF band of a frequency in Hz ("20m"), or "" outside every band.
std::string_view BandOfFrequency(unsigned int hz);

// Parses an ADIF frequency in MHz ("14.0855") into Hz; false for anything else, or beyond the
// 32-bit range the host passes.
bool ParseMegahertz(std::string_view text, unsigned int& hz);
