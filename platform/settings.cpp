/*
 * Settings routines over a ProfileStore: every read and write goes straight to section
 * g_strIniSection of g_strIniFile. Integers pass through ParseDecimal on reading and
 * WriteProfileInt on writing. WriteSettingText reshapes each value so that the store's trimming
 * and quote stripping on reading give the text back as written. The soapbox's line breaks become
 * markers and back by plain text substitution.
 */
#include "platform/settings.h"

#include <climits>
#include <cstdio>


const std::string g_strIniSection = "Settings";
const std::string g_strIniFile = "Plugins\\SKOLP-NY.ini";

namespace {

// Scans left to right, resuming after each match, so matches never overlap and inserted text is
// not searched again: "aaa" with "aa" replaced by "b" gives "ba".
std::string Replaced(std::string_view text, std::string_view search, std::string_view with) {
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(search, from)) != std::string_view::npos;
       from = at + search.size()) {
    out.append(text.substr(from, at - from));
    out.append(with);
  }
  out.append(text.substr(from));
  return out;
}

bool IsCBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The characters the profile functions trim from either end of a value.
bool IsProfileBlank(char c) { return IsCBlank(c) || c == '\x1a'; }

bool NeedsQuotes(std::string_view value) {
  if (value.empty()) return false;
  // A blank at either end would be trimmed on reading, so the quotes keep it.
  if (IsProfileBlank(value.front()) || IsProfileBlank(value.back())) return true;
  // A value already inside like quotes would lose them on reading, so it gets one more pair; a
  // single quote character alone is no pair, hence size > 1.
  return value.size() > 1 && (value.front() == '"' || value.front() == '\'') &&
         value.back() == value.front();
}

}  // namespace

std::string ReadSettingText(ProfileStore& store, std::string_view key,
                            std::string_view defaultValue) {
  return store.Read(g_strIniSection, key, defaultValue, g_strIniFile);
}

int ReadSettingInt(ProfileStore& store, std::string_view key) {
  return ParseDecimal(ReadSettingText(store, key));
}

bool WriteSettingText(ProfileStore& store, std::string_view key, std::string_view value) {
  // Cut at the first zero byte, then each CR or LF becomes a space: "x\r\nMultiplier=1" is written
  // as "x  Multiplier=1" and adds no key.
  std::string line(value.substr(0, value.find('\0')));
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  if (NeedsQuotes(line)) line = '"' + line + '"';
  return store.Write(g_strIniSection, key, line, g_strIniFile);
}

bool WriteSettingInt(ProfileStore& store, std::string_view key, int value) {
  return WriteProfileInt(store, g_strIniSection, key, value, g_strIniFile);
}

bool WriteProfileInt(ProfileStore& store, std::string_view section, std::string_view key,
                     int value, std::string_view file) {
  char text[16];
  // Sixteen bytes hold any int: INT_MIN takes 11 characters plus the zero.
  std::snprintf(text, sizeof text, "%i", value);
  return store.Write(section, key, text, file);
}

int ParseDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Stopping just past INT_MAX + 1 keeps magnitude far inside long long while still letting
    // "-2147483648" land on INT_MIN exactly.
    if (magnitude > static_cast<long long>(INT_MAX) + 1) break;
  }
  const long long value = negative ? -magnitude : magnitude;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string EncodeSoapBox(std::string_view text) {
  // The markers hold no CR or LF, so the second pass sees only the original line feeds: "\r\n"
  // becomes "<CR><LF>".
  return Replaced(Replaced(text, "\r", "<CR>"), "\n", "<LF>");
}

std::string DecodeSoapBox(std::string_view text) {
  return Replaced(Replaced(text, "<CR>", "\r"), "<LF>", "\n");
}

