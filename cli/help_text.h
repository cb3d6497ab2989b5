// Help text wrapped to the terminal: CLI11 writes each option's description on one line,
// however long.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// `text` with every line longer than `width` broken at blanks. A continuation is indented to
// where the line's description starts (after the first run of two or more blanks that follows
// its first word), or to the line's own indentation when that leaves less than 20 columns. A
// word longer than the room is left whole.
std::string WrapHelp(std::string_view text, std::size_t width);

// The width to wrap to: COLUMNS when it holds a number of at least 20, else `terminal` when it
// is at least 20 (the width of the terminal standard output goes to, 0 when none), else 80.
std::size_t HelpWidth(const char* columns, std::size_t terminal);
