/*
 * Turns `--set` keys and values into fields of the Cabrillo header dialog and checks them, and
 * gives the module a UI with no windows. HeaderOverrideFor normalises a key and looks it up in
 * kKeys, converting the value's line breaks to edit-box form. HeaderValueProblem then checks that
 * value against the call rules or a category list and respells an accepted category in place.
 * CScorerUi keeps the checked overrides, writes them over the dialog's loaded values, and sorts
 * the module's messages into a flag or the error stream.
 */
#include "cli/scorer_ui.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using V = CabrilloDialogValues;

// One accepted spelling of a key and the dialog field it sets; several spellings may lead to the
// same field.
struct KeyName {
  std::string_view name;  // upper case, "_" written as "-"
  std::string V::*member;
};

// The dialog's labels first (they are the file's tags), then the settings keys that differ.
constexpr std::array<KeyName, 24> kKeys = {{
    {"CALLSIGN", &V::CallSign},
    {"OPERATORS", &V::Operators},
    {"NAME", &V::Name},
    {"ADDRESS", &V::Address},
    {"ADDRESS-CITY", &V::AddressCity},
    {"ADDRESS-STATE-PROVINCE", &V::AddressStateProvince},
    {"ADDRESS-POSTALCODE", &V::AddressPostalCode},
    {"ADDRESS-COUNTRY", &V::AddressCountry},
    {"CONTEST", &V::Contest},
    {"E-MAIL", &V::Email},
    {"CLUB", &V::Club},
    {"SOAPBOX", &V::SoapBox},
    {"CATEGORY-OPERATOR", &V::CategoryOperator},
    {"CATEGORY-ASSISTED", &V::CategoryAssisted},
    {"CATEGORY-BAND", &V::CategoryBand},
    {"CATEGORY-MODE", &V::CategoryMode},
    {"CATEGORY-POWER", &V::CategoryPower},
    {"CATEGORY-STATION", &V::CategoryStation},
    {"CATEGORY-TRANSMITTER", &V::CategoryTransmitter},
    {"CATEGORY-OVERLAY", &V::CategoryOverlay},
    {"LOCATION", &V::Location},
    {"EMAIL", &V::Email},
    {"ADDRESS-ST-PROV", &V::AddressStateProvince},
    {"CATEGORY", &V::CategoryOperator},
}};

// ASCII letters are upper-cased and "_" becomes "-", so "Address_City" matches "ADDRESS-CITY".
// Other bytes pass unchanged.
std::string Normalised(std::string_view key) {
  std::string out(key);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '_') c = '-';
  }
  return out;
}

// A multi-line edit box holds its line breaks as CR LF; a value typed on a command line has
// bare LFs.
std::string AsEditBoxText(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    // A CR is added only before an LF that lacks one, so "a\nb\r\nc" becomes "a\r\nb\r\nc". A
    // leading LF also gets a CR.
    if (value[i] == '\n' && (i == 0 || value[i - 1] != '\r')) out += '\r';
    out += value[i];
  }
  return out;
}

struct Category {
  std::string V::*member;
  std::vector<std::string_view> values;
};

// The Cabrillo 3.0 lists, the bands cut to the contest's, and each with the value the module
// starts from (NONE is the contest's own overlay default; MULTI-MULTI an entry of its dialog).
const Category kCategories[] = {
    {&V::CategoryOperator, {"SINGLE-OP", "MULTI-OP", "CHECKLOG", "MULTI-MULTI"}},
    {&V::CategoryAssisted, {"ASSISTED", "NON-ASSISTED"}},
    {&V::CategoryBand, {"ALL", "160M", "80M", "40M", "20M", "15M", "10M"}},
    {&V::CategoryMode, {"RTTY", "CW", "DIGI", "FM", "SSB", "MIXED"}},
    {&V::CategoryPower, {"HIGH", "LOW", "QRP"}},
    {&V::CategoryStation,
     {"FIXED", "MOBILE", "PORTABLE", "ROVER", "ROVER-LIMITED", "ROVER-UNLIMITED", "EXPEDITION",
      "HQ", "SCHOOL", "EXPLORER", "DISTRIBUTED"}},
    {&V::CategoryTransmitter, {"ONE", "TWO", "LIMITED", "UNLIMITED", "SWL"}},
    {&V::CategoryOverlay,
     {"NONE", "CLASSIC", "ROOKIE", "TB-WIRES", "YOUTH", "NOVICE-TECH", "OVER-50"}},
};

// ASCII ranges only, independent of the locale.
bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string CallSignProblem(std::string_view call) {
  // The checks run in this order, so "SM5..XYZ" is reported for its ".." rather than for its ".".
  if (call.empty()) return "is empty";
  for (const char c : call) {
    if (c == ' ' || c == '\t') return "holds a blank";
    if (c == '\\') return "holds a \"\\\"";
  }
  if (call.find("..") != std::string_view::npos) return "holds \"..\"";
  // This catches "/" at either end and two "/" in a row; a single "/" between parts passes.
  if (call.front() == '/' || call.back() == '/' || call.find("//") != std::string_view::npos) {
    return "is no call sign: a \"/\" may only stand between its parts";
  }
  for (const char c : call) {
    if (c != '/' && !IsLetterOrDigit(c)) {
      // Only the first offending character is named.
      return std::string("holds \"") + c + "\"; a call has letters, digits and \"/\" only";
    }
  }
  return {};
}

std::string HeaderValueProblem(HeaderOverride& o) {
  if (o.member == &V::CallSign) {
    const std::string problem = CallSignProblem(o.value);
    // An empty problem stays empty; any other problem gets "the call " in front.
    return problem.empty() ? problem : "the call " + problem;
  }
  for (const Category& category : kCategories) {
    if (category.member != o.member) continue;
    // The value is normalised like a key, so "low" becomes "LOW" and "_" becomes "-" before it is
    // compared.
    const std::string value = Normalised(o.value);
    for (const std::string_view v : category.values) {
      if (v == value) {
        // An accepted value is respelt as the list has it.
        o.value = std::string(v);
        return {};
      }
    }
    // The refusal lists every allowed value, separated by ", ", e.g. "not one of HIGH, LOW, QRP".
    std::string list;
    for (const std::string_view v : category.values) {
      list += list.empty() ? "" : ", ";
      list += v;
    }
    return "not one of " + list;
  }
  // Fields other than the call and the categories take any value, the empty one included.
  return {};
}

std::optional<HeaderOverride> HeaderOverrideFor(std::string_view key, std::string_view value) {
  const std::string name = Normalised(key);
  for (const KeyName& k : kKeys) {
    // The first entry whose name matches wins. The value is converted here, so every later check
    // sees CR LF line breaks.
    if (k.name == name) return HeaderOverride{k.member, AsEditBoxText(value)};
  }
  return std::nullopt;
}

std::vector<std::string> HeaderOverrideKeys() {
  std::vector<std::string> keys;
  // The list includes the settings-key spellings, in table order.
  for (const KeyName& k : kKeys) keys.emplace_back(k.name);
  return keys;
}

bool CScorerUi::RunCabrilloDialog(CabrilloDialogValues& values) {
  // Overrides are applied in the order given, so a later one for the same field wins. Fields
  // without an override keep their loaded values.
  for (const HeaderOverride& o : m_overrides) values.*o.member = o.value;
  return true;
}

void CScorerUi::ShowMessage(const std::string& text, const std::string& title, unsigned int) {
  // The note that a file was not produced is kept only as a flag.
  if (text.starts_with("File not produced: ")) {
    m_fileNotProduced = true;
    return;
  }
  if (text.starts_with("File produced: ")) return;
  // Every other message becomes one line: program name, title, text. The flags are ignored.
  m_messages << "skolp: " << title << ": " << text << '\n';
}
