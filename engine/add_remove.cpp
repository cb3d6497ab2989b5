// Adding and removing QSOs. AddQso stores every QSO that can count in the contest, once, and
// lists every other one in the UBN file; RemoveQso withdraws the first stored QSO with the
// call, mode and band of a deleted one.
#include <string>
#include <string_view>
#include <utility>

#include "engine/classify.h"
#include "engine/contest.h"
#include "engine/ubn_file.h"
#include "platform/module_lock.h"

namespace {

constexpr std::string_view kContestMode = "RTTY";
constexpr char kUbnTimeFormat[] = "%Y-%m-%d %H%M";

// The zone table entry for the decimal value of the received exchange; values outside the
// table read as zone 0.
int32_t ZoneOf(const std::array<int32_t, 41>& zones, std::string_view exchange) {
  std::size_t value = 0;
  for (const char c : exchange) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<std::size_t>(c - '0');
    if (value >= zones.size()) return 0;
  }
  return zones[value];
}

// Why a QSO cannot count, or an empty view when it can. A QSO without a number is reported for
// that even when its mode is wrong too.
std::string_view RefusalReason(std::string_view mode, std::string_view numberSent,
                               std::string_view exchRcvd) {
  if (exchRcvd.empty() || numberSent.empty()) return kUbnNoNumber;
  if (mode != kContestMode) return kUbnNoRtty;
  return {};
}

std::string UbnLineOf(const QsoFields& qso, std::string_view reason) {
  const std::string when = qso.time.Format(kUbnTimeFormat);
  UbnQso refused;
  refused.freqHz = qso.freqHz;
  refused.mode = qso.mode;
  refused.time = when;
  refused.ownCall = qso.ownCall;
  refused.rstSent = qso.rstSent;
  refused.numberSent = qso.numberSent;
  refused.call = qso.call;
  refused.rstRcvd = qso.rstRcvd;
  refused.exchRcvd = qso.exchRcvd;
  return FormatUbnLine(refused, reason);
}

}  // namespace

void CContest::AddToBandList(std::string_view band) {
  // The reset empties the list and the report sorts it: neither changes its names without
  // changing its size or keeping the set right, so the size tells when to rebuild the set.
  if (m_bandNames.size() != g_bandList.size()) m_bandNames = {g_bandList.begin(), g_bandList.end()};
  if (m_bandNames.insert(std::string(band)).second) g_bandList.emplace_back(band);
}

// "err.txt" exists when the call returns: a refused QSO's line creates it where it is missing.
int CContest::AddQso(const QsoFields& qso, std::string_view operatorName) {
  AddToBandList(qso.band);

  const std::string_view reason = RefusalReason(qso.mode, qso.numberSent, qso.exchRcvd);
  if (!reason.empty()) {
    AppendToUbnFile(m_env, UbnLineOf(qso, reason));
    return 0;
  }
  EnsureUbnFile(m_env);

  CInfo record;
  record.m_call = qso.call;
  record.m_band = qso.band;
  record.m_mode = qso.mode;
  record.m_continent = qso.continent;
  record.m_rstRcvd = qso.rstRcvd;
  record.m_rstSent = qso.rstSent;
  record.m_exchRcvd = qso.exchRcvd;
  record.m_exchSent.append(qso.numberSent).append(1, ' ').append(operatorName);
  record.m_prefix = qso.prefix;
  record.m_freqKHz = static_cast<int32_t>(qso.freqHz / 1000);
  record.m_time = qso.time;
  record.m_zone = ZoneOf(g_zoneTable, qso.exchRcvd);
  Classify(record, qso.prefix, qso.areaSource);

  const ModuleLockGuard lock(g_moduleLock);
  g_qsoList.AddIfAbsent(std::move(record));
  return 1;
}

int CContest::RemoveQso(const QsoFields& qso) {
  if (qso.mode != kContestMode) return 0;
  if (qso.exchRcvd.empty() || qso.numberSent.empty()) return 0;
  const ModuleLockGuard lock(g_moduleLock);
  g_qsoList.RemoveFirstMatch(qso.call, qso.mode, qso.band);
  return 1;
}
