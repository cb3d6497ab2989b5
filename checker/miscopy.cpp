#include "checker/miscopy.h"

#include <cstddef>

namespace {

// The letter that shares its code with a figure, and the figure with the letter; 0 for others.
char ShiftTwin(char c) {
  static constexpr std::string_view kLetters = "QWERTYUIOP";
  static constexpr std::string_view kFigures = "1234567890";
  if (const std::size_t at = kLetters.find(c); at != std::string_view::npos) return kFigures[at];
  if (const std::size_t at = kFigures.find(c); at != std::string_view::npos) return kLetters[at];
  return 0;
}

// Same length: one substitution, or every difference a shift twin.
bool SameLengthMiscopy(std::string_view logged, std::string_view real) {
  std::size_t differences = 0;
  bool allShifted = true;
  for (std::size_t i = 0; i < real.size(); ++i) {
    if (logged[i] == real[i]) continue;
    ++differences;
    if (ShiftTwin(real[i]) != logged[i]) allShifted = false;
  }
  return differences == 1 || (differences > 0 && allShifted);
}

// `shorter` is `longer` with the character at one position left out.
bool OneLeftOut(std::string_view shorter, std::string_view longer, bool onlyDoubled) {
  std::size_t i = 0;
  while (i < shorter.size() && shorter[i] == longer[i]) ++i;
  if (shorter.substr(i) != longer.substr(i + 1)) return false;
  // A doubled character: the extra one repeats its neighbour.
  return !onlyDoubled || (i > 0 && longer[i] == longer[i - 1]) ||
         (i + 1 < longer.size() && longer[i] == longer[i + 1]);
}

}  // namespace

bool IsLikelyMiscopy(std::string_view logged, std::string_view real) {
  if (logged.empty() || real.empty()) return false;
  if (logged.size() == real.size()) return SameLengthMiscopy(logged, real);
  if (logged.size() + 1 == real.size()) return OneLeftOut(logged, real, false);
  if (logged.size() == real.size() + 1) return OneLeftOut(real, logged, true);
  return false;
}
