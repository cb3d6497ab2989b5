/*
 * Builds the run settings a log is scored with, turns each logged QSO into the fields the module
 * takes, and drives the module through one scoring pass. RunOfLog fills whatever the command line
 * left out from the log itself. ScoreLog resets the module with that run. It then passes every QSO
 * through HostQsoFields in log order and notes the module's answers for each, and it asks for the
 * result text and claimed score once all QSOs are in.
 */
#include "cli/scored_log.h"

namespace {

// The date of the earliest or latest QSO, at midnight.
COleDateTime QsoDay(const LogFile& log, bool latest) {
  // Stays null only until the first QSO is seen, so an empty log leaves it null.
  const LogQso* found = nullptr;
  log.ForEachQso([&](const CLogTexts&, const LogQso& q) {
    const double day = LinearDayCount(q.time.m_dt);
    // The strict comparison keeps the first QSO of a day count when several share it.
    if (found == nullptr || (latest ? day > LinearDayCount(found->time.m_dt)
                                    : day < LinearDayCount(found->time.m_dt))) {
      found = &q;
    }
  });
  // An empty log gives a null date, not a zero date.
  if (found == nullptr) return COleDateTime(0.0, COleDateTime::null);
  COleDateTime::Parts parts;
  found->time.GetParts(parts);
  // Rebuilding from year, month and day alone drops the time of day: a QSO at 08:10 gives that day
  // at 00:00.
  return COleDateTime::FromParts(parts.year, parts.month, parts.day);
}

// `field` selects which text reference of LogQso to read. The result is the first non-empty text
// in `qsos` order, or an empty string when no QSO has one.
std::string FirstNonEmpty(const LogFile& log, CLogTexts::Ref LogQso::*field) {
  for (const LogQso& q : log.qsos) {
    if (!log.texts.IsEmpty(q.*field)) return log.texts.Get(q.*field);
  }
  return {};
}

std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

}  // namespace

ScoreRun RunOfLog(const LogFile& log, const std::string& call,
                  const std::optional<std::string>& name, const std::optional<COleDateTime>& start,
                  const std::optional<COleDateTime>& end) {
  ScoreRun run;
  run.callGiven = !call.empty();
  // Only a given call is upper-cased; a call taken from the log is used as the log spells it.
  run.ownCall = run.callGiven ? UpperCase(call) : FirstNonEmpty(log, &LogQso::ownCall);
  run.name = name ? *name : FirstNonEmpty(log, &LogQso::myName);
  run.start = start ? *start : QsoDay(log, false);
  run.end = end ? *end : QsoDay(log, true);
  return run;
}

QsoFields HostQsoFields(const CLogTexts& texts, const LogQso& qso, const std::string& runCall,
                        bool callGiven) {
  QsoFields fields;
  // A given call overrides every QSO. Otherwise the run's call only stands in for QSOs whose own
  // call is empty.
  fields.ownCall = callGiven || texts.IsEmpty(qso.ownCall)
                       ? std::string_view(runCall)
                       : std::string_view(texts.Get(qso.ownCall));
  fields.call = texts.Get(qso.call);
  fields.time = qso.time;
  fields.freqHz = qso.freqHz;
  fields.mode = texts.Get(qso.mode);
  fields.rstSent = texts.Get(qso.rstSent);
  fields.rstRcvd = texts.Get(qso.rstRcvd);
  fields.numberSent = texts.Get(qso.numberSent);
  fields.exchRcvd = texts.Get(qso.exchRcvd);
  fields.areaSource = texts.Get(qso.areaSource);
  fields.prefix = texts.Get(qso.dxccPrefix);
  fields.continent = texts.Get(qso.continent);
  fields.band = texts.Get(qso.band);
  return fields;
}

ScoredLog ScoreLog(CModule& module, const LogFile& log, const ScoreRun& run) {
  ResetArgs reset;
  reset.exportFlag = run.cabrillo ? 1 : 0;
  reset.ownCall = run.ownCall;
  reset.start = run.start;
  reset.end = run.end;
  reset.operatorName = run.name;
  module.Reset(reset);

  ScoredLog scored;
  scored.qsos.reserve(log.qsos.size());
  const CQsoList& list = module.Contest().g_qsoList;
  log.ForEachQso([&](const CLogTexts& texts, const LogQso& q) {
    const QsoFields fields = HostQsoFields(texts, q, run.ownCall, run.callGiven);
    ScoredQso answer;
    // Asked before AddQso, because once the QSO is added its call is always on the band.
    answer.dupe = list.HasCallOnBand(fields.call, fields.band);
    // Whether the QSO was stored is read from the list's growth: a count of 12 before and 13 after
    // means it was added.
    const std::size_t before = list.GetCount();
    answer.accepted = module.AddQso(fields) != 0;
    answer.stored = list.GetCount() > before;
    // Each QSO adds to exactly one of the two counters.
    ++(answer.accepted ? scored.accepted : scored.refused);
    scored.qsos.push_back(answer);
  });
  int exported = 0;
  scored.resultText = module.GetResult(&exported);
  scored.claimedScore = module.g_claimedScore;
  return scored;
}
