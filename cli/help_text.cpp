/*
 * Wraps help text to a terminal width: WrapHelp splits it at line feeds, WrapLine breaks each long
 * line at blanks, and HangingIndent picks the column its continuations start at. HelpWidth picks
 * the width from COLUMNS, then the terminal, then 80.
 */
#include "cli/help_text.h"

#include <charconv>

namespace {

constexpr std::size_t kNarrowest = 20;

// Where the continuation lines of `line` start.
std::size_t HangingIndent(std::string_view line, std::size_t width) {
  const std::size_t lead = line.find_first_not_of(' ');
  if (lead == std::string_view::npos) return 0;
  const std::size_t gap = line.find("  ", lead);
  std::size_t indent = lead;
  if (gap != std::string_view::npos) {
    const std::size_t text = line.find_first_not_of(' ', gap);
    if (text != std::string_view::npos) indent = text;
  }
  // Example: width 36, description at column 30: 36 < 50, so continuations fall back to the lead
  // of 2, as 36 >= 22; a lead that also leaves under 20 columns gives 0.
  if (width < indent + kNarrowest) indent = width >= lead + kNarrowest ? lead : 0;
  return indent;
}

void WrapLine(std::string_view line, std::size_t width, std::string& out) {
  if (line.size() <= width) {
    out.append(line);
    return;
  }
  const std::size_t indent = HangingIndent(line, width);
  std::size_t start = 0;
  bool first = true;
  while (true) {
    const std::size_t room = first ? width : width - indent;
    std::string_view rest = line.substr(start);
    if (!first) {
      out += '\n';
      out.append(indent, ' ');
      const std::size_t word = rest.find_first_not_of(' ');
      rest = word == std::string_view::npos ? std::string_view() : rest.substr(word);
    }
    if (rest.size() <= room) {
      out.append(rest);
      return;
    }
    std::size_t cut = rest.rfind(' ', room);
    // Blanks that only indent are no place to break.
    if (cut != std::string_view::npos && rest.find_first_not_of(' ') >= cut) {
      cut = std::string_view::npos;
    }
    // No blank within the room: break at the first blank after it, so an overlong word stays
    // whole.
    if (cut == std::string_view::npos) cut = rest.find(' ', room);
    if (cut == std::string_view::npos) {
      out.append(rest);
      return;
    }
    std::size_t end = cut;
    while (end > 0 && rest[end - 1] == ' ') --end;
    out.append(rest.substr(0, end));
    // `start` points at the blank at `cut`; the next pass skips it and any others.
    start = static_cast<std::size_t>(rest.data() - line.data()) + cut;
    first = false;
  }
}

}  // namespace

std::string WrapHelp(std::string_view text, std::size_t width) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    WrapLine(text.substr(at, end - at), width, out);
    if (end == std::string_view::npos) break;
    out += '\n';
    at = end + 1;
  }
  return out;
}

std::size_t HelpWidth(const char* columns, std::size_t terminal) {
  if (columns != nullptr) {
    const std::string_view text(columns);
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole string must be a number of at least 20: "100x" and "12" fall through.
    if (error == std::errc() && end == text.data() + text.size() && value >= kNarrowest) {
      return value;
    }
  }
  return terminal >= kNarrowest ? terminal : 80;
}
