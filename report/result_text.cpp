#include "report/result_text.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr char kHeaderFormat[] =
    "\t\tSKOLP New Year RTTY Contest %s-%s \r\n\t\t    Contestant: %s\r\n"
    "Band\tQSOs\tPoints\tDXCC\tJW\tJX\tLA\tOH\tOX\tOY\tOZ\tSM\tTF\r\n";
constexpr char kBandRowFormat[] =
    "%s\t %i\t %i\t %i\t %i\t %i\t %i\t %i\t %i\t %i\t %i\t %i\t %i\r\n";
constexpr char kTotalRowFormat[] =
    "Total\t %i\t %i\t %i\t %i\t %i\t %i\t %i\t %i\t %i\t %i\t %i\t %i\r\n";
constexpr char kRatesFormat[] =
    "\r\nHourly (10min) QSO rate: %5i (%i) QSOs/hour\r\nHourly (10min) pts rate: %5i (%i) "
    "points/hour\r\n\r\nLast QSO: %i points";
constexpr char kScoreLineFormat[] =
    "\r\nClaimed score: %i x (%i + %i + %i + %i + %i + %i + %i + %i + %i + %i) = %i";

// printf into the end of `text`. The texts given to %s are NUL-terminated std::strings. The
// buffer grows until the output fits, so this also works with a C library whose vsnprintf
// answers -1 for a short buffer (msvcrt's) instead of the length needed; a C library that
// fails for every size leaves the text as it was once the buffer would pass 256 MiB.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void AppendFormat(std::string& text, const char* format, ...) {
  const std::size_t at = text.size();
  for (std::size_t room = 256; room <= (std::size_t{1} << 28); room *= 2) {
    text.resize(at + room);
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text.data() + at, room, format, args);
    va_end(args);
    if (length >= 0 && static_cast<std::size_t>(length) < room) {
      text.resize(at + static_cast<std::size_t>(length));
      return;
    }
  }
  text.resize(at);
}

int I(int64_t counter) { return Wrap32(counter); }

}  // namespace

void AppendHeader(std::string& text, std::string_view startText, std::string_view endText,
                  std::string_view contestant) {
  AppendFormat(text, kHeaderFormat, std::string(startText).c_str(), std::string(endText).c_str(),
               std::string(contestant).c_str());
}

void AppendBandRow(std::string& text, const BandRow& row) {
  const RowCounts& c = row.counts;
  const auto& m = c.multipliers;
  AppendFormat(text, kBandRowFormat, row.band.c_str(), I(c.qsos), I(c.points), I(m[0]), I(m[1]),
               I(m[2]), I(m[3]), I(m[4]), I(m[5]), I(m[6]), I(m[7]), I(m[8]), I(m[9]));
}

void AppendTotalRow(std::string& text, int64_t totalQsos, const RowCounts& totals) {
  const auto& m = totals.multipliers;
  AppendFormat(text, kTotalRowFormat, I(totalQsos), I(totals.points), I(m[0]), I(m[1]), I(m[2]),
               I(m[3]), I(m[4]), I(m[5]), I(m[6]), I(m[7]), I(m[8]), I(m[9]));
}

void AppendRatesBlock(std::string& text, const RateCounts& rates) {
  AppendFormat(text, kRatesFormat, I(rates.lastHourQsos), I(6 * rates.lastTenMinutesQsos),
               I(rates.lastHourPoints), I(6 * rates.lastTenMinutesPoints), I(rates.lastQsoPoints));
}

void AppendScoreLine(std::string& text, const RowCounts& totals, int32_t score) {
  const auto& m = totals.multipliers;
  AppendFormat(text, kScoreLineFormat, I(totals.points), I(m[0]), I(m[1]), I(m[2]), I(m[3]),
               I(m[4]), I(m[5]), I(m[6]), I(m[7]), I(m[8]), I(m[9]), score);
}
