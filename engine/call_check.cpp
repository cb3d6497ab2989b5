// The call check: what logging a call on a band would mean (a dupe, no new multiplier, a new
// multiplier), and the exchange the station sent in its last QSO on another band. Only reads
// the QSO list, on the host's thread, which is the only one that changes it.
#include <cstddef>
#include <string_view>

#include "engine/classify.h"
#include "engine/contest.h"

namespace {

// The groups whose call areas decide an area-scored station. OX is left out: an OX station
// counts by its DXCC prefix, so its area never decides the check.
constexpr CountryGroup kAreaCheckedGroups[] = {kJW, kJX, kLA, kOH, kOY, kOZ, kSM, kTF};

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool IsAreaWorkedOnBand(const CQsoList& qsos, const CInfo& probe, std::string_view band) {
  for (const CountryGroup group : kAreaCheckedGroups) {
    const int32_t area = probe.m_area[group];
    if (area != CInfo::kAreaNotSet && qsos.HasAreaOnBand(band, group, area)) return true;
  }
  return false;
}

}  // namespace

CallAnswer CContest::CheckCall(const CallQuery& query) const {
  CallAnswer answer;
  if (query.band && query.otherBand && !EqualIgnoringAsciiCase(*query.band, *query.otherBand)) {
    answer.result = kBandMismatch;
    return answer;
  }
  if (query.prefix.empty()) return answer;  // no new multiplier

  const std::string_view call = query.call;
  const std::string_view band = query.band.value_or(std::string_view());
  CInfo probe;
  Classify(probe, query.prefix, query.areaSource);

  if (g_qsoList.HasCallOnBand(call, band)) {
    answer.result = kDupe;
    return answer;
  }
  // With no QSO of the call on this band, its last QSO is on another band.
  const std::string* last = g_qsoList.LastExchangeOfCall(call);
  answer.previousExchange = last != nullptr ? *last : std::string();

  answer.result = g_qsoList.HasPrefixOnBand(band, query.prefix) ? kNoNewMultiplier : kNewMultiplier;
  if (IsAreaScoredPrefix(query.prefix)) {
    answer.result = IsAreaWorkedOnBand(g_qsoList, probe, band) ? kNoNewMultiplier : kNewMultiplier;
  }
  return answer;
}
