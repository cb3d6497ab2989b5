/*
 * Runs ReadLogQso on records read by CAdifReader from small ADIF texts, and compares a one-line
 * rendering of each QSO, or its error, with an expected string. Read renders what the module
 * receives. ReadChecked renders frequency, band flags, exchanges and notes with their byte
 * offsets, and WithQso puts the 47 bytes of kQso in front so that those offsets are predictable.
 * Further tests cover several QSOs sharing one CLogTexts, the decimal parsing of FREQ and the band
 * edges.
 */
#include "cli/log_qso.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::literals;

// The QSO of the file's first record as "CALL date time Hz band mode rst rst [sent] [rcvd]
// own [name]" (" freq from band" added when FREQ was missing), or "error: ...".
std::string Read(std::string_view file) {
  // A record that CAdifReader itself flags gives "unreadable", which keeps reader faults apart
  // from ReadLogQso's errors.
  CAdifReader reader(file);
  AdifRecord record;
  if (!reader.Next(record) || !record.error.empty()) return "unreadable";
  CLogTexts texts;
  // Bytes added beforehand mean that the size check below proves that a refused record appends
  // nothing to a buffer already in use.
  texts.Add("before");
  const std::size_t before = texts.Size();
  LogQso q;
  std::string error;
  if (!ReadLogQso(record, texts, q, error)) {
    // A refused record keeps no text.
    EXPECT_EQ(texts.Size(), before) << error;
    return "error: " + error;
  }
  // An absent field has Ref 0 and renders as "", which is why expected lines show runs of blanks,
  // such as "RTTY   [012]" when RST_SENT and RST_RCVD are missing.
  const auto text = [&texts](CLogTexts::Ref ref) { return std::string(texts.Get(ref)); };
  return text(q.call) + " " + q.time.Format("%Y-%m-%d %H:%M:%S") + " " + std::to_string(q.freqHz) +
         " " + text(q.band) + " " + text(q.mode) + " " + text(q.rstSent) + " " + text(q.rstRcvd) +
         " [" + text(q.numberSent) + "] [" + text(q.exchRcvd) + "] " + text(q.ownCall) + " [" +
         text(q.myName) + "]" + (q.freqFromBand ? " freq from band" : "");
}

struct Case {
  const char* what;
  std::string_view file;
  const char* expected;
};

// Files holding zero bytes are sv literals, so the string_view keeps its full length instead of
// ending at the first zero. In the second case, STX_STRING "012" wins over STX 9, and SRX_STRING
// "123 OLAV" wins over SRX 5 and NAME PER. In the seventh case, only CaLl, Mode, STATION_CALLSIGn,
// STX_STRINg and SRX_STRING are names read here, and SRX_STRING's lone serial "002" gets NONAME.
const Case kCases[] = {
    {"every field, names in lower case, values in any case",
     "<call:6>oh2abc<qso_date:8>20130101<time_on:6>081542<freq:7>14.0855<band:3>20M"
     "<mode:4>rtty<rst_sent:3>599<rst_rcvd:3>579<stx:1>7<srx:2>17<name:5>PEKKA"
     "<station_callsign:6>sm5xyz<my_name:4>ANNA<eor>",
     "OH2ABC 2013-01-01 08:15:42 14085500 20m RTTY 599 579 [007] [017 PEKKA] SM5XYZ [ANNA]"},
    {"HHMM, the *_STRING fields before STX and SRX, OPERATOR without STATION_CALLSIGN",
     "<CALL:6>LA1ABC<QSO_DATE:8>20130101<TIME_ON:4>0930<FREQ:5>7.035<BAND:3>40m<MODE:4>RTTY"
     "<STX:1>9<STX_STRING:3>012<SRX:1>5<SRX_STRING:8>123 OLAV<NAME:3>PER<OPERATOR:6>SM5XYZ<EOR>",
     "LA1ABC 2013-01-01 09:30:00 7035000 40m RTTY   [012] [123 OLAV] SM5XYZ []"},
    {"no BAND: the band of FREQ; a received number without a name; serials keep their digits",
     "<CALL:6>OZ1ABC<QSO_DATE:8>20130101<TIME_ON:4>1000<FREQ:8>3.580250<MODE:4>RTTY"
     "<STX:4>1234<SRX:3>000<EOR>",
     "OZ1ABC 2013-01-01 10:00:00 3580250 80m RTTY   [1234] [000 NONAME]  []"},
    {"no FREQ: the band's lower edge stands in",
     "<CALL:6>TF3ABC<QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>15m<MODE:4>RTTY<EOR>",
     "TF3ABC 2013-01-01 10:00:00 21000000 15m RTTY   [] []  [] freq from band"},
    {"blanks around values are dropped; data with UTF-8 bytes is kept",
     "<CALL:8> OH2ABC <QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>20m<SRX:3>017"
     "<NAME:6>J\xc3\xb6rg <EOR>",
     "OH2ABC 2013-01-01 10:00:00 14000000 20m    [] [017 J\xc3\xb6rg]  [] freq from band"},
    {"a frequency in a band the module does not score",
     "<CALL:6>DL1ABC<QSO_DATE:8>20130101<TIME_ON:4>1000<FREQ:6>10.140<EOR>",
     "DL1ABC 2013-01-01 10:00:00 10140000 30m    [] []  []"},
    {"names that only look like ours, or differ in case only, are matched as they are",
     "<C@LL:4>XXXX<CaLl:4>sm5a<QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>20m<M0DE:3>SSB"
     "<Mode:4>RTTY<MODE_:3>CW!<STATION_CALLSIGN_:2>XX<STATION_CALLSIGn:6>SM5XYZ<STX_STRINg:3>001"
     "<SRX_STRING:3>002<EOR>",
     "SM5A 2013-01-01 10:00:00 14000000 20m RTTY   [001] [002 NONAME] SM5XYZ [] freq from band"},
    {"other fields, zero bytes in them included, do not matter",
     "<CALL:6>DL1ABC<QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>20m<COMMENT:3>a\0b<EOR>"sv,
     "DL1ABC 2013-01-01 10:00:00 14000000 20m    [] []  [] freq from band"},
};

TEST(LogQso, MapsAdifFieldsToTheHostsArguments) {
  for (const Case& c : kCases) EXPECT_EQ(Read(c.file), c.expected) << c.what;
}

// Each case stops at the first failing check in ReadQso's order, and a blank CALL or QSO_DATE is
// trimmed to empty and reported as missing. The STX case splits "\x00" "1" because a hex escape
// takes every hex digit after it, so "\x001" would be one character.
const Case kErrors[] = {
    {"no CALL", "<QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>20m<EOR>", "error: no CALL"},
    {"a blank CALL", "<CALL:2>  <QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>20m<EOR>",
     "error: no CALL"},
    {"no QSO_DATE", "<CALL:4>SM5A<TIME_ON:4>1000<BAND:3>20m<EOR>", "error: no QSO_DATE"},
    {"a blank QSO_DATE", "<CALL:4>SM5A<QSO_DATE:2>  <TIME_ON:4>1000<BAND:3>20m<EOR>",
     "error: no QSO_DATE"},
    {"no TIME_ON", "<CALL:4>SM5A<QSO_DATE:8>20130101<BAND:3>20m<EOR>", "error: no TIME_ON"},
    {"a QSO_DATE of the wrong form",
     "<CALL:4>SM5A<QSO_DATE:10>2013-01-01<TIME_ON:4>1000<BAND:3>20m<EOR>",
     "error: QSO_DATE \"2013-01-01\" is not a date YYYYMMDD"},
    {"a month 13", "<CALL:4>SM5A<QSO_DATE:8>20131301<TIME_ON:4>1000<BAND:3>20m<EOR>",
     "error: QSO_DATE \"20131301\" with TIME_ON \"1000\" is no date and time"},
    {"hour 24", "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:4>2400<BAND:3>20m<EOR>",
     "error: QSO_DATE \"20130101\" with TIME_ON \"2400\" is no date and time"},
    {"a time of five digits", "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:5>10000<BAND:3>20m<EOR>",
     "error: TIME_ON \"10000\" is not a time HHMM or HHMMSS"},
    {"a comma in FREQ, no BAND",
     "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:4>1000<FREQ:6>14,085<EOR>",
     "error: FREQ \"14,085\" has a decimal comma (ADIF writes MHz with a point), and there is no "
     "BAND"},
    {"a FREQ beyond 32 bits of Hz, no BAND",
     "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:4>1000<FREQ:5>10368<EOR>",
     "error: FREQ \"10368\" is above 4294.967295 MHz, the highest the host takes, and there is "
     "no BAND"},
    {"a FREQ that is no number, no BAND",
     "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:4>1000<FREQ:4>14.x<EOR>",
     "error: FREQ \"14.x\" is not a frequency in MHz, and there is no BAND"},
    {"neither BAND nor FREQ", "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:4>1000<EOR>",
     "error: neither BAND nor FREQ"},
    {"FREQ outside every band, no BAND",
     "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:4>1000<FREQ:4>13.5<EOR>",
     "error: no BAND, and FREQ \"13.5\" lies in no amateur band"},
    {"an STX that is no number",
     "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>20m<STX:3>12a<EOR>",
     "error: STX \"12a\" is not a number"},
    {"an SRX that is no number",
     "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>20m<SRX:2>-1<EOR>",
     "error: SRX \"-1\" is not a number"},
    {"a field given twice, in different case",
     "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>20m<call:4>OH2B<EOR>",
     "error: the field CALL is given twice"},
    {"a zero byte in a field the module receives",
     "<CALL:5>SM5\0A<QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>20m<EOR>"sv,
     "error: the field CALL holds a zero byte"},
    {"a zero byte at the end of a long field",
     "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>20m<SRX_STRING:9>017 PEKK\0<EOR>"sv,
     "error: the field SRX_STRING holds a zero byte"},
    {"a zero byte in a short field",
     "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>20m<STX:2>\x00"
     "1<EOR>"sv,
     "error: the field STX holds a zero byte"},
};

TEST(LogQso, RefusesRecordsWithoutAUsableQso) {
  for (const Case& c : kErrors) EXPECT_EQ(Read(c.file), c.expected) << c.what;
}

// The QSO of the file's first record with what a sponsor's check needs: "F=Hz band [from band]
// [disagree] | sent [number] my [name] | rcvd [exchange] [no name]", then " ~offset note" for
// each note; or "error: ...", with no note left behind.
std::string ReadChecked(std::string_view file) {
  CAdifReader reader(file);
  AdifRecord record;
  if (!reader.Next(record) || !record.error.empty()) return "unreadable";
  CLogTexts texts;
  LogQso q;
  std::string error;
  std::vector<AdifNote> notes;
  if (!ReadLogQso(record, texts, q, error, &notes)) {
    // A refused record must leave no note, not even one made before the failing check; the first
    // case of kExchangeErrors depends on this.
    EXPECT_TRUE(notes.empty()) << error;
    return "error: " + error;
  }
  std::string out = "F=" + std::to_string(q.freqHz) + " " + texts.Get(q.band) +
                    (q.freqFromBand ? " from band" : "") + (q.bandFreqDisagree ? " disagree" : "") +
                    " | sent [" + texts.Get(q.numberSent) + "] my [" + texts.Get(q.myName) +
                    "] | rcvd [" + texts.Get(q.exchRcvd) + "]" +
                    (q.noReceivedName ? " no name" : "");
  // An offset is where the field's tag starts in the file: after the 47 bytes of kQso,
  // "<BAND:3>20m" takes 11 and "<SRX:1>5" takes 8, so an SRX_STRING note lands at 66, or at 58
  // without SRX.
  for (const AdifNote& n : notes) out += " ~" + std::to_string(n.offset) + " " + n.text;
  return out;
}

// Supplies CALL, date and time, so a case lists only the fields under test; it still needs BAND or
// FREQ to be accepted.
constexpr std::string_view kQso = "<CALL:4>SM5A<QSO_DATE:8>20130101<TIME_ON:4>1000";  // 47 bytes

std::string WithQso(std::string_view fields) {
  return std::string(kQso) + std::string(fields) + "<EOR>";
}

// One record for ReadChecked: WithQso puts kQso before the fields and closes them with <EOR>.
struct Checked {
  const char* what;
  std::string_view fields;  // after kQso
  const char* expected;
};

// A FREQ the host cannot take costs no QSO that has its BAND: the band's lower edge stands in,
// and a note says why.
const Checked kFrequencies[] = {
    {"a decimal comma", "<FREQ:6>14,085<BAND:3>20m",
     "F=14000000 20m from band | sent [] my [] | rcvd [] ~47 FREQ \"14,085\" has a "
     "decimal comma (ADIF writes MHz with a point): ignored; the QSO counts on BAND \"20m\""},
    {"a microwave frequency", "<FREQ:5>10368<BAND:3>3cm",
     "F=0 3cm from band | sent [] my [] | rcvd [] ~47 FREQ \"10368\" is above "
     "4294.967295 MHz, the highest the host takes: ignored; the QSO counts on BAND \"3cm\""},
    {"the highest frequency the host takes is kept", "<FREQ:11>4294.967295<BAND:3>3cm",
     "F=4294967295 3cm disagree | sent [] my [] | rcvd []"},
    {"a FREQ in another band than BAND is kept, and flagged", "<FREQ:6>7.0355<BAND:3>20m",
     "F=7035500 20m disagree | sent [] my [] | rcvd []"},
};

// The received exchange holds one word per field, "serial name", whatever the logger wrote; a
// callbook NAME of several words is no received name.
const Checked kExchanges[] = {
    {"SRX_STRING with serial and name", "<BAND:3>20m<SRX_STRING:9>017 PEKKA",
     "F=14000000 20m from band | sent [] my [] | rcvd [017 PEKKA]"},
    {"SRX_STRING with name and serial, blanks around", "<BAND:3>20m<SRX_STRING:12> PEKKA\t017 ",
     "F=14000000 20m from band | sent [] my [] | rcvd [017 PEKKA]"},
    {"SRX_STRING with the name alone, SRX with the serial",
     "<BAND:3>20m<SRX:2>17<SRX_STRING:5>PEKKA<NAME:4>JUHA",
     "F=14000000 20m from band | sent [] my [] | rcvd [017 PEKKA]"},
    {"SRX_STRING with the serial alone, the name from NAME",
     "<BAND:3>20m<SRX_STRING:3>017<NAME:5>PEKKA",
     "F=14000000 20m from band | sent [] my [] | rcvd [017 PEKKA]"},
    {"a callbook NAME of several words is no name", "<BAND:3>20m<SRX:2>17<NAME:15>JOHN S. HORNSBY",
     "F=14000000 20m from band | sent [] my [] | rcvd [017 NONAME] no name"},
    {"SRX_STRING's name wins over a callbook NAME",
     "<BAND:3>20m<SRX_STRING:8>017 JOHN<NAME:15>JOHN S. HORNSBY",
     "F=14000000 20m from band | sent [] my [] | rcvd [017 JOHN]"},
    {"N1MM's exchange field before NAME",
     "<BAND:3>20m<SRX:2>17<APP_N1MM_EXCHANGE1:4>OLLE<NAME:15>JOHN S. HORNSBY",
     "F=14000000 20m from band | sent [] my [] | rcvd [017 OLLE]"},
    {"an N1MM exchange field of serials holds no name",
     "<BAND:3>20m<SRX:1>5<APP_N1MM_EXCHANGE1:7>599 005<NAME:4>JUHA",
     "F=14000000 20m from band | sent [] my [] | rcvd [005 JUHA]"},
    {"SRX_STRING of more words is not used",
     "<BAND:3>20m<SRX:1>5<SRX_STRING:10>017 JOHN S<NAME:4>JUHA",
     "F=14000000 20m from band | sent [] my [] | rcvd [005 JUHA] ~66 SRX_STRING \"017 JOHN S\" is "
     "not one serial and one name: not used"},
    {"SRX_STRING with a report before the serial", "<BAND:3>20m<SRX_STRING:7>599 017",
     "F=14000000 20m from band | sent [] my [] | rcvd [017 NONAME] no name"},
    {"SRX_STRING with a report, the serial and the name",
     "<BAND:3>20m<SRX_STRING:13>579 017 PEKKA",
     "F=14000000 20m from band | sent [] my [] | rcvd [017 PEKKA]"},
    {"a report alone is a serial", "<BAND:3>20m<SRX_STRING:3>599",
     "F=14000000 20m from band | sent [] my [] | rcvd [599 NONAME] no name"},
    {"SRX_STRING of two serials, the first no report, is not used",
     "<BAND:3>20m<SRX:1>5<SRX_STRING:7>017 018",
     "F=14000000 20m from band | sent [] my [] | rcvd [005 NONAME] no name ~66 SRX_STRING \"017 018\" is "
     "not one serial and one name: not used"},
    {"SRX_STRING of three serials is not used", "<BAND:3>20m<SRX_STRING:11>599 017 018",
     "F=14000000 20m from band | sent [] my [] | rcvd [] ~58 SRX_STRING \"599 017 018\" "
     "is not one serial and one name: not used"},
    {"SRX_STRING of five words is not used", "<BAND:3>20m<SRX_STRING:9>A B C D E",
     "F=14000000 20m from band | sent [] my [] | rcvd [] ~58 SRX_STRING \"A B C D E\" is "
     "not one serial and one name: not used"},
    {"no exchange at all", "<BAND:3>20m",
     "F=14000000 20m from band | sent [] my [] | rcvd []"},
    {"STX_STRING with serial and name: the name stands in for MY_NAME",
     "<BAND:3>20m<STX_STRING:8>007 ANNA<STX:1>9",
     "F=14000000 20m from band | sent [007] my [ANNA] | rcvd []"},
    {"MY_NAME wins over STX_STRING's name", "<BAND:3>20m<STX_STRING:8>007 ANNA<MY_NAME:4>KAJA",
     "F=14000000 20m from band | sent [007] my [KAJA] | rcvd []"},
    {"STX_STRING with report, serial and name", "<BAND:3>20m<STX_STRING:12>599 007 ANNA",
     "F=14000000 20m from band | sent [007] my [ANNA] | rcvd []"},
    {"STX_STRING with a name alone: the serial from STX", "<BAND:3>20m<STX_STRING:4>ANNA<STX:2>12",
     "F=14000000 20m from band | sent [012] my [] | rcvd []"},
    {"STX_STRING of one word and no STX is the sent number, as written",
     "<BAND:3>20m<STX_STRING:3>A12",
     "F=14000000 20m from band | sent [A12] my [] | rcvd []"},
};

// The first case makes a FREQ note before the SRX error. In both cases the bad SRX or STX is read
// only because the *_STRING field gave a name but no serial.
const Checked kExchangeErrors[] = {
    {"a bad SRX where SRX_STRING has no serial, after a note",
     "<FREQ:6>14,085<BAND:3>20m<SRX_STRING:5>PEKKA<SRX:2>1x", "error: SRX \"1x\" is not a number"},
    {"a bad STX where STX_STRING has no serial", "<BAND:3>20m<STX_STRING:4>ANNA<STX:2>1x",
     "error: STX \"1x\" is not a number"},
};

// In kFrequencies, "3cm" is not in kBands, so an ignored FREQ leaves F=0, and 4294.967295 MHz,
// though kept, lies in no band and is flagged against 3cm. In kExchanges, "599 005" in the N1MM
// field yields only a serial, so the name falls to NAME JUHA. "599 017 018" has no SRX to fall
// back on, so rcvd stays empty and no name flag is set.
TEST(LogQso, ReadsWhatTheChecksBeforeSubmissionNeed) {
  for (const Checked& c : kFrequencies) {
    EXPECT_EQ(ReadChecked(WithQso(c.fields)), c.expected) << c.what;
  }
  for (const Checked& c : kExchanges) {
    EXPECT_EQ(ReadChecked(WithQso(c.fields)), c.expected) << c.what;
  }
  for (const Checked& c : kExchangeErrors) {
    EXPECT_EQ(ReadChecked(WithQso(c.fields)), c.expected) << c.what;
  }
}

// Every QSO reads its own texts, however alike they are from one QSO to the next.
TEST(LogQso, EveryQsoReadsItsOwnTexts) {
  // Bands, modes and own calls differ in case between records, and the third record has no
  // STATION_CALLSIGN. Each Ref must therefore point at a normalised copy in the one shared buffer,
  // and the missing own call reads as "" through Ref 0.
  const std::string_view file =
      "<CALL:4>OH2A<QSO_DATE:8>20130101<TIME_ON:4>1000<BAND:3>20m<MODE:4>rtty"
      "<STATION_CALLSIGN:6>sm5xyz<EOR>"
      "<CALL:4>OH2B<QSO_DATE:8>20130101<TIME_ON:4>1001<BAND:3>20M<MODE:4>RTTY"
      "<STATION_CALLSIGN:6>SM5XYZ<EOR>"
      "<CALL:4>OH2C<QSO_DATE:8>20130101<TIME_ON:4>1002<BAND:3>40m<MODE:4>RTTY<EOR>"
      "<CALL:4>OH2D<QSO_DATE:8>20130101<TIME_ON:4>1003<BAND:3>20m<MODE:4>RTTY"
      "<STATION_CALLSIGN:6>SM5XYZ<EOR>";
  CAdifReader reader(file);
  AdifRecord record;
  CLogTexts texts;
  std::vector<LogQso> qsos;
  std::string error;
  while (reader.Next(record)) {
    LogQso q;
    ASSERT_TRUE(ReadLogQso(record, texts, q, error)) << error;
    qsos.push_back(q);
  }
  ASSERT_EQ(qsos.size(), 4u);
  const char* const bands[] = {"20m", "20m", "40m", "20m"};
  const char* const ownCalls[] = {"SM5XYZ", "SM5XYZ", "", "SM5XYZ"};
  for (std::size_t i = 0; i < qsos.size(); ++i) {
    EXPECT_STREQ(texts.Get(qsos[i].band), bands[i]) << i;
    EXPECT_STREQ(texts.Get(qsos[i].ownCall), ownCalls[i]) << i;
    EXPECT_STREQ(texts.Get(qsos[i].mode), "RTTY") << i;
    // The calls run from OH2A to OH2D, built from the index.
    EXPECT_STREQ(texts.Get(qsos[i].call), ("OH2"s + static_cast<char>('A' + i)).c_str()) << i;
  }
}

TEST(LogQso, ParsesMegahertzExactly) {
  struct Mhz {
    const char* text;
    bool ok;
    unsigned int hz;
  };
  // Signs, exponents, a second point and blanks each fail AllDigits on one part, and " 14" fails
  // for that reason, as ReadQso trims values before calling. At the limit, a seventh decimal 4
  // keeps 4294967295, while a 5 pushes the value to 4294967296, which fails.
  const Mhz kMhz[] = {
      {"14.0855", true, 14085500},
      {"14", true, 14000000},
      {"14.", true, 14000000},
      {".5", true, 500000},
      // Decimal, not binary: 0.1 MHz is 100000 Hz, not 99999.
      {"0.1", true, 100000},
      {"28.123456", true, 28123456},
      {"3.5000005", true, 3500001},
      {"3.5000004999", true, 3500000},
      {"4294.967295", true, 4294967295u},
      {"4294.9672954", true, 4294967295u},
      {"4294.967296", false, 0},
      {"4294.9672955", false, 0},
      {"99999999999999999999", false, 0},
      {"", false, 0},
      {".", false, 0},
      {"1.2.3", false, 0},
      {"-1", false, 0},
      {"+1", false, 0},
      {"1e3", false, 0},
      {" 14", false, 0},
  };
  for (const Mhz& m : kMhz) {
    unsigned int hz = 0;
    EXPECT_EQ(ParseMegahertz(m.text, hz), m.ok) << m.text;
    if (m.ok) {
      EXPECT_EQ(hz, m.hz) << m.text;
    }
  }
}

// Both edges belong to the band, and one Hz outside gives "". 2450000000 is written as an unsigned
// literal because it exceeds the int range.
TEST(LogQso, BandEdgesBelongToTheBand) {
  EXPECT_EQ(BandOfFrequency(1799999), "");
  EXPECT_EQ(BandOfFrequency(1800000), "160m");
  EXPECT_EQ(BandOfFrequency(2000000), "160m");
  EXPECT_EQ(BandOfFrequency(2000001), "");
  EXPECT_EQ(BandOfFrequency(29700000), "10m");
  EXPECT_EQ(BandOfFrequency(2450000000u), "13cm");
}

}  // namespace
