/*
 * Turns a ReportFigures into one JSON object for the analysis page. JsonWriter appends to a single
 * string and decides where commas go from one flag, m_first, so every value must go through its
 * methods. ReportJson writes the header keys, then hands the same writer to the Write* helpers in
 * a fixed order, each adding its own keys to the open top-level object. Every string passes
 * through JsonString, which turns bytes that are not valid UTF-8 into U+FFFD and escapes the
 * characters that could end a script element. Times are written as "YYYY-MM-DD HH:MM" strings
 * through FormatMinute.
 */
#include "cli/report_json.h"

#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at the start of `text`, 0 when there is none.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned int lowest = 0;
  if (lead < 0x80) return 1;
  // Leads 0xC0 and 0xC1 could only start an overlong two-byte form, so they fall to the `return 0`
  // branch, as do stray continuation bytes 0x80-0xBF and leads above 0xF4.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2, lowest = 0x80;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3, lowest = 0x800;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4, lowest = 0x10000;
  else
    return 0;
  // A sequence cut off by the end of the text has no length: for "\xE2\x82" the lead fails here,
  // and then 0x82 fails as a lead, giving two replacement characters.
  if (text.size() < length) return 0;
  // `0x7F >> length` keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four.
  unsigned int code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  // Rejects overlong forms, values above U+10FFFF and UTF-16 surrogates; ED A0 80 decodes to
  // 0xD800, so each of its three bytes is replaced on its own.
  if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// Builds the JSON text; the caller places the commas through Key and Item.
class JsonWriter {
 public:
  // Open writes a comma first if a sibling came before, then sets m_first so the first member
  // inside gets none.
  void Open(char bracket) {
    Separate();
    m_out += bracket;
    m_first = true;
  }
  // Clearing m_first makes the next value after this container get a comma.
  void Close(char bracket) {
    m_out += bracket;
    m_first = false;
  }
  void Key(std::string_view key) {
    Separate();
    m_out += JsonString(key);
    m_out += ':';
    m_first = true;  // the value follows without a comma
  }
  void String(std::string_view text) {
    Separate();
    m_out += JsonString(text);
  }
  void Number(int64_t value) {
    Separate();
    m_out += std::to_string(value);
  }
  void Bool(bool value) {
    Separate();
    m_out += value ? "true" : "false";
  }
  void Time(int64_t seconds) { String(FormatMinute(seconds)); }
  // Accepts any range of integers (the std::array of multipliers or a vector of counts).
  template <typename Number>
  void Numbers(const Number& values) {
    Open('[');
    for (const auto value : values) this->Number(static_cast<int64_t>(value));
    Close(']');
  }
  void Strings(const std::vector<std::string>& texts) {
    Open('[');
    for (const std::string& text : texts) String(text);
    Close(']');
  }
  // Moves the text out; call it once, after the outermost Close.
  std::string Take() { return std::move(m_out); }

 private:
  void Separate() {
    if (!m_first) m_out += ',';
    m_first = false;
  }

  std::string m_out;
  bool m_first = true;
};

void WriteRow(JsonWriter& w, const ReportFigures::Row& row) {
  w.Open('{');
  w.Key("band"), w.String(row.band);
  w.Key("qsos"), w.Number(row.qsos);
  w.Key("points"), w.Number(row.points);
  // The multipliers array follows the "columns" order that WriteResult writes: DXCC, then the nine
  // country groups.
  w.Key("multipliers"), w.Numbers(row.multipliers);
  w.Close('}');
}

void WriteResult(JsonWriter& w, const ReportFigures& f) {
  w.Key("result"), w.Open('{');
  w.Key("text"), w.String(f.resultText);
  w.Key("columns"), w.Open('[');
  w.String("DXCC");
  for (int g = 0; g < kCountryGroups; ++g) w.String(CountryCode(g));
  w.Close(']');
  w.Key("rows"), w.Open('[');
  for (const ReportFigures::Row& row : f.rows) WriteRow(w, row);
  w.Close(']');
  // Key leaves m_first set, so the Open inside WriteRow puts no comma between the key and the
  // object.
  w.Key("total"), WriteRow(w, f.totals);
  w.Key("claimedScore"), w.Number(f.claimedScore);
  w.Key("scoreLine"), w.String(f.scoreLine);
  w.Close('}');
}

void WriteBest(JsonWriter& w, const ReportFigures::BestRate& best) {
  w.Open('{');
  w.Key("minutes"), w.Number(best.minutes);
  w.Key("qsos"), w.Number(best.qsos);
  w.Key("start");
  // With no QSOs, start would be 0, which formats as 1899-12-30 00:00, so an empty string is
  // written instead.
  if (best.qsos > 0)
    w.Time(best.start);
  else
    w.String("");
  w.Close('}');
}

void WriteRates(JsonWriter& w, const ReportFigures& f) {
  w.Key("rateSheet"), w.Open('{');
  w.Key("hours"), w.Open('[');
  for (const ReportFigures::HourRow& hour : f.hours) {
    w.Open('{');
    w.Key("start"), w.Time(hour.start);
    w.Key("perBand"), w.Numbers(hour.perBand);
    w.Key("total"), w.Number(hour.total);
    w.Close('}');
  }
  w.Close(']');
  w.Key("best60"), WriteBest(w, f.best60);
  w.Key("best10"), WriteBest(w, f.best10);
  w.Close('}');

  w.Key("rateGraph"), w.Open('{');
  // A fixed 10, matching the ten-minute periods of ReportFigures::periods.
  w.Key("periodMinutes"), w.Number(10);
  w.Key("periods"), w.Open('[');
  for (const ReportFigures::Period& period : f.periods) {
    w.Open('{');
    w.Key("start"), w.Time(period.start);
    w.Key("perBand"), w.Numbers(period.perBand);
    w.Key("score"), w.Number(period.score);
    w.Close('}');
  }
  w.Close(']');
  w.Close('}');
}

void WriteOperating(JsonWriter& w, const ReportFigures& f) {
  // Band runs exist only when some QSO was counted; without them firstQso and lastQso are written
  // as empty strings.
  const bool any = !f.bandRuns.empty();
  w.Key("operating"), w.Open('{');
  w.Key("firstQso"), any ? w.Time(f.firstQso) : w.String("");
  w.Key("lastQso"), any ? w.Time(f.lastQso) : w.String("");
  w.Key("offTimeMinimum"), w.Number(f.offTimeMinimum);
  w.Key("offTimes"), w.Open('[');
  for (const ReportFigures::OffTime& off : f.offTimes) {
    w.Open('{');
    w.Key("start"), w.Time(off.start);
    w.Key("end"), w.Time(off.end);
    // Integer division truncates to whole minutes: 09:10 to 09:55 is 2700 seconds, giving 45.
    w.Key("minutes"), w.Number((off.end - off.start) / 60);
    w.Close('}');
  }
  w.Close(']');
  w.Key("onTimeMinutes"), w.Number(f.onTimeSeconds / 60);
  w.Close('}');

  w.Key("bandChanges"), w.Open('{');
  w.Key("count"), w.Number(f.bandChanges);
  w.Key("strip"), w.Open('[');
  for (const ReportFigures::BandRun& run : f.bandStrip) {
    w.Open('{');
    w.Key("band"), w.String(f.bands[run.band]);
    w.Key("start"), w.Time(run.start);
    w.Key("end"), w.Time(run.end);
    w.Key("qsos"), w.Number(run.qsos);
    w.Close('}');
  }
  w.Close(']');
  w.Close('}');
}

void WriteAreaGrid(JsonWriter& w, const ReportFigures& f) {
  w.Key("missingAreas"), w.Open('[');
  for (int g = 0; g < kCountryGroups; ++g) {
    w.Open('{');
    w.Key("group"), w.String(CountryCode(g));
    w.Key("bands"), w.Open('[');
    for (int k = 0; k < kContestBandCount; ++k) {
      w.Open('{');
      w.Key("band"), w.String(kContestBands[k]);
      w.Key("areas"), w.Open('[');
      for (int a = 0; a < 10; ++a) {
        const ReportFigures::AreaCell& cell = f.areas[g][k][a];
        w.Open('{');
        w.Key("area"), w.Number(a);
        w.Key("worked"), w.Bool(cell.worked);
        // elsewhere holds at most kMaxCallsShown calls, while elsewhereCount gives how many there
        // are, so the count can exceed the list's length.
        if (!cell.worked) {
          w.Key("elsewhere"), w.Strings(cell.elsewhere);
          w.Key("elsewhereCount"), w.Number(static_cast<int64_t>(cell.elsewhereCount));
        }
        w.Close('}');
      }
      w.Close(']');
      w.Close('}');
    }
    w.Close(']');
    w.Close('}');
  }
  w.Close(']');
}

void WriteMultipliers(JsonWriter& w, const ReportFigures& f) {
  w.Key("multipliers"), w.Open('{');
  w.Key("timeline"), w.Open('[');
  // Running counts: each timeline entry carries the totals including itself. In the test log the
  // seventh entry (the empty label at 10:25) has dxcc 3 and areas 4.
  int64_t dxcc = 0, areas = 0;
  for (const ReportFigures::NewMultiplier& n : f.newMultipliers) {
    ++(n.area ? areas : dxcc);
    w.Open('{');
    w.Key("time"), w.Time(n.time);
    w.Key("band"), w.String(f.bands[n.band]);
    w.Key("kind"), w.String(n.area ? "area" : "dxcc");
    w.Key("label"), w.String(n.label);
    w.Key("dxcc"), w.Number(dxcc);
    w.Key("areas"), w.Number(areas);
    w.Close('}');
  }
  w.Close(']');
  w.Key("perBand"), w.Open('[');
  // worked has one entry per row, so r also indexes the row's band name in bands.
  for (std::size_t r = 0; r < f.worked.size(); ++r) {
    w.Open('{');
    w.Key("band"), w.String(f.bands[r]);
    w.Key("listed"), w.Bool(f.worked[r].listed);
    w.Key("dxcc"), w.Strings(f.worked[r].dxcc);
    w.Key("areas"), w.Strings(f.worked[r].areas);
    w.Close('}');
  }
  w.Close(']');
  WriteAreaGrid(w, f);
  w.Close('}');
}

void WriteEntries(JsonWriter& w, std::string_view key,
                  const std::vector<ReportFigures::LogEntry>& entries) {
  w.Key(key), w.Open('[');
  for (const ReportFigures::LogEntry& e : entries) {
    w.Open('{');
    w.Key("record"), w.Number(static_cast<int64_t>(e.record));
    w.Key("call"), w.String(e.call);
    w.Key("band"), w.String(e.band);
    w.Key("time"), w.Time(e.time);
    w.Close('}');
  }
  w.Close(']');
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8Length(text.substr(i));
    if (length == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      // A multibyte sequence is copied whole once Utf8Length has accepted it.
      out.append(text.substr(i, length));
    }
    i += length;
  }
  out += '"';
  return out;
}

// The top-level keys come in this order: the header, then result, rate sheet and graph, operating
// and band changes, multipliers, continents, and the refused, dupe, identical and unknown-call
// lists.
std::string ReportJson(const ReportFigures& f) {
  JsonWriter w;
  w.Open('{');
  w.Key("call"), w.String(f.ownCall);
  w.Key("contestStart"), w.String(f.startText);
  w.Key("contestEnd"), w.String(f.endText);
  w.Key("bands"), w.Strings(f.bands);
  WriteResult(w, f);
  WriteRates(w, f);
  WriteOperating(w, f);
  WriteMultipliers(w, f);
  w.Key("continents"), w.Open('[');
  for (const ReportFigures::ContinentRow& row : f.continents) {
    w.Open('{');
    w.Key("continent"), w.String(row.continent);
    w.Key("perBand"), w.Numbers(row.perBand);
    w.Close('}');
  }
  w.Close(']');
  w.Key("refused"), w.Strings(f.refusedLines);
  WriteEntries(w, "dupes", f.dupes);
  WriteEntries(w, "identical", f.identical);
  WriteEntries(w, "unknownCalls", f.unknownCalls);
  w.Close('}');
  std::string json = w.Take();
  json += '\n';
  return json;
}
