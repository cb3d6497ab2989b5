/*
 * Finds the band of a frequency and names verdicts and error flags for output, and gives the case
 * a layout writes a name in.
 */
#include "tools/contest_sim/contest_model.h"

#include <cctype>

namespace contest_sim {
namespace {

// RTTY is allowed within these edges of each band (kHz).
struct BandEdges {
  int low, high;
  const char* name;
};
// Band index follows this order, 160 m first, as kBandCount and the band tables in
// contest_generate.cpp use it.
constexpr BandEdges kBands[kBandCount] = {
    {1800, 2000, "160m"},  {3500, 4000, "80m"},   {7000, 7300, "40m"},
    {14000, 14350, "20m"}, {21000, 21450, "15m"}, {28000, 29700, "10m"},
};

}  // namespace

int BandOfKhz(int khz) {
  for (int band = 0; band < kBandCount; ++band) {
    // Both edges are inclusive: 2000 kHz is 160 m and 2001 is kNoBand.
    if (khz >= kBands[band].low && khz <= kBands[band].high) return band;
  }
  return kNoBand;
}

const char* BandName(int band) {
  // kNoBand and any other index outside the six give "other".
  return band >= 0 && band < kBandCount ? kBands[band].name : "other";
}

const char* VerdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kInvalid:
      return "INVALID";
    case Verdict::kDupe:
      return "DUPE";
    case Verdict::kOk:
      return "OK";
    case Verdict::kNoLog:
      return "NO_LOG";
    case Verdict::kUnique:
      return "UNIQUE";
    case Verdict::kNil:
      return "NIL";
    case Verdict::kBustedCall:
      return "BUSTED_CALL";
    case Verdict::kBustedExchange:
      return "BUSTED_EXCHANGE";
    case Verdict::kNone:
      break;
  }
  // kNone, or any value not listed, gives an empty name.
  return "";
}

std::string ErrorNames(uint32_t errors) {
  static constexpr const char* kNames[] = {
      "call_bust",  "serial",         "name",       "late",       "missing_serial",
      "never_made", "other_unlogged", "wrong_mode", "wrong_band",
  };
  std::string text;
  // Bit i names entry i, in the order of LineError: errors of 0x9 give "call_bust+late".
  for (int bit = 0; bit < 9; ++bit) {
    if (!(errors & (1u << bit))) continue;
    if (!text.empty()) text += '+';
    text += kNames[bit];
  }
  return text;
}

std::string WrittenName(const Layout& layout, const std::string& name) {
  std::string text = name;
  if (layout.mixed_case_names) {
    // The first character is kept and the rest lowered: "ANNA" becomes "Anna".
    for (size_t i = 1; i < text.size(); ++i) {
      text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    }
  }
  return text;
}

}  // namespace contest_sim
