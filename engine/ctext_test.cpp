/*
 * Tests CText over lengths on both sides of its 15 inline bytes, texts with zero bytes and one
 * large heap text. Each text must come back whole after construction, copying, moving and
 * assignment, including assignment from a view of itself. Equality must follow the bytes exactly.
 */
#include "engine/ctext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Lengths on both sides of the 15 bytes kept inside the object, and texts with zero bytes.
const std::string kTexts[] = {"",
                              "SM5ABC",
                              std::string(15, 'x'),
                              std::string(16, 'x'),
                              std::string("A\0B", 3),
                              std::string(15, '\0'),
                              std::string("0123456789ABCDE\0", 16),
                              std::string(1 << 20, '\xFF')};

TEST(CText, KeepsEveryTextWholeThroughCopyMoveAndAssignment) {
  for (const std::string& text : kTexts) {
    const std::string shown = text.substr(0, 20) + " (" + std::to_string(text.size()) + ")";
    CText original(text);
    EXPECT_EQ(original.view(), text) << shown;
    EXPECT_EQ(original.size(), text.size()) << shown;
    EXPECT_EQ(original.empty(), text.empty()) << shown;

    CText copy(original);
    CText moved(std::move(copy));
    EXPECT_EQ(moved.view(), text) << shown;
    // A moved-from text is left empty, not sharing the heap block it gave away.
    EXPECT_TRUE(copy.empty()) << shown;

    CText assigned("something else entirely, on the heap");
    assigned = moved;
    EXPECT_EQ(assigned.view(), text) << shown;
    // The view points into the text's own storage. Assignment builds a separate copy before
    // releasing the old bytes, so for a heap text this also covers shrinking to an inline one.
    assigned = assigned.view().substr(assigned.size() / 2);  // a view of itself
    EXPECT_EQ(assigned.view(), text.substr(text.size() / 2)) << shown;
  }
}

TEST(CText, EqualityIsByteForByte) {
  for (const std::string& a : kTexts) {
    for (const std::string& b : kTexts) {
      EXPECT_EQ(CText(a) == CText(b), a == b) << a.size() << " " << b.size();
      EXPECT_EQ(CText(a) == std::string_view(b), a == b) << a.size() << " " << b.size();
    }
  }
  EXPECT_FALSE(CText("sm5abc") == CText("SM5ABC"));
  // Shortening from a heap text to an inline one must clear the old pointer bytes. Inline equality
  // compares all 16 bytes, unused ones included.
  CText shortened(std::string(20, 'x'));
  shortened = std::string(3, 'x');
  EXPECT_EQ(shortened, CText("xxx"));  // no bytes of the longer text stay behind
}

}  // namespace
