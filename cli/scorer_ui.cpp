#include "cli/scorer_ui.h"

#include <array>
#include <utility>

namespace {

using V = CabrilloDialogValues;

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
    if (value[i] == '\n' && (i == 0 || value[i - 1] != '\r')) out += '\r';
    out += value[i];
  }
  return out;
}

}  // namespace

std::optional<HeaderOverride> HeaderOverrideFor(std::string_view key, std::string_view value) {
  const std::string name = Normalised(key);
  for (const KeyName& k : kKeys) {
    if (k.name == name) return HeaderOverride{k.member, AsEditBoxText(value)};
  }
  return std::nullopt;
}

std::vector<std::string> HeaderOverrideKeys() {
  std::vector<std::string> keys;
  for (const KeyName& k : kKeys) keys.emplace_back(k.name);
  return keys;
}

bool CScorerUi::RunCabrilloDialog(CabrilloDialogValues& values) {
  for (const HeaderOverride& o : m_overrides) values.*o.member = o.value;
  return true;
}

void CScorerUi::ShowMessage(const std::string& text, const std::string& title, unsigned int) {
  if (text.rfind("File not produced: ", 0) == 0) m_fileNotProduced = true;
  m_messages << "skolp: " << title << ": " << text << '\n';
}
