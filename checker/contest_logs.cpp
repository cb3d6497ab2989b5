/*
 * Interns texts to numbers and maps a frequency to a band.
 */
#include "checker/contest_logs.h"

TextId Texts::Intern(std::string_view text) {
  if (text.empty()) return 0;
  const auto [it, added] =
      m_ids.try_emplace(std::string(text), static_cast<TextId>(m_texts.size()));
  if (added) m_texts.emplace_back(text);
  return it->second;
}

std::uint8_t CheckBandOfKilohertz(std::uint32_t kHz) {
  struct Range {
    std::uint32_t low, high;
  };
  static constexpr Range kRanges[] = {{1800, 2000},   {3500, 4000},   {7000, 7300},
                                      {14000, 14350}, {21000, 21450}, {28000, 29700}};
  for (std::uint8_t band = 0; band < std::size(kRanges); ++band) {
    // Inclusive ranges whose index is the kCheckBands index: 14085 kHz gives 3, "20m".
    if (kHz >= kRanges[band].low && kHz <= kRanges[band].high) return band;
  }
  return kNoBand;
}
