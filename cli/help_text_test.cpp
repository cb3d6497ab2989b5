#include "cli/help_text.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* text;
  std::size_t width;
  const char* expected;
};

const Case kCases[] = {
    // Short lines and empty lines stay as they are.
    {"Usage: skolp\n\nOptions:\n", 20, "Usage: skolp\n\nOptions:\n"},
    // A description continues under its own first word.
    {"  --out DIR   the folder for the files made when missing", 36,
     "  --out DIR   the folder for the\n              files made when\n              missing"},
    // Too little room beside the option: the continuation falls back to the indentation.
    {"  --a-long-option-name TEXT   one two three four five six", 36,
     "  --a-long-option-name TEXT   one\n  two three four five six"},
    // A paragraph without a column wraps at the margin; a word wider than the room stays whole.
    {"Score LOG: print the report abcdefghijklmnopqrstuvwxyz end", 20,
     "Score LOG: print the\nreport\nabcdefghijklmnopqrstuvwxyz\nend"},
};

TEST(WrapHelp, BreaksLongLinesAtBlanksUnderTheDescription) {
  for (const Case& c : kCases) {
    EXPECT_EQ(WrapHelp(c.text, c.width), c.expected) << c.text << " at " << c.width;
  }
}

TEST(HelpWidth, TakesColumnsThenTheTerminalThenEighty) {
  EXPECT_EQ(HelpWidth("120", 100), 120u);
  EXPECT_EQ(HelpWidth(nullptr, 100), 100u);
  EXPECT_EQ(HelpWidth("", 100), 100u);
  EXPECT_EQ(HelpWidth("wide", 0), 80u);
  EXPECT_EQ(HelpWidth("12", 0), 80u);
  EXPECT_EQ(HelpWidth("100x", 40), 40u);
  EXPECT_EQ(HelpWidth(nullptr, 10), 80u);
}

}  // namespace
