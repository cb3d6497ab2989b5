// ScoreLog: a whole log run through the module as the host runs it: a contest reset, each QSO
// added in log order with the fields the host hands AddData0, then one result. `skolp score`
// and `skolp report` both score this way, so both show the module's own counts.
//
// The caller makes the module with the platform of its run (the files the module writes go
// where that platform puts them) and reads the module's tables (the QSO list, the band list,
// the worked-multiplier lists) after ScoreLog returns. Nothing here decides what counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/log_file.h"
#include "frame/module.h"
#include "platform/ole_date_time.h"

// What the run hands the module besides the QSOs.
struct ScoreRun {
  std::string ownCall;     // the reset's own call
  bool callGiven = false;  // true: `ownCall` is every QSO's own call, whatever the log says
  std::string name;        // the reset's operator name
  COleDateTime start;
  COleDateTime end;
  bool cabrillo = false;  // an export run
};

// The module's answers about one QSO of the log.
struct ScoredQso {
  bool accepted = false;  // AddData0 said it may count
  bool stored = false;    // it was added to the QSO list (an equal record was not there)
  // The module's QSO list held the call on the QSO's band before it was added: a dupe, as the
  // call check names it (which also names none for a call without a DXCC prefix).
  bool dupe = false;
};

struct ScoredLog {
  std::vector<ScoredQso> qsos;  // one per QSO of the log, in log order
  std::size_t accepted = 0;
  std::size_t refused = 0;
  std::string resultText;  // as the module returned it
  int32_t claimedScore = 0;
};

// The run of `log` with the own call, name and dates given on the command line, or where one
// is not given (empty call, no name, no date) as the log has it: the own call STATION_CALLSIGN
// or OPERATOR, the name MY_NAME, each of the first QSO that has one; the dates those of the
// earliest and the latest QSO, at midnight. The call is upper-cased.
ScoreRun RunOfLog(const LogFile& log, const std::string& call,
                  const std::optional<std::string>& name, const std::optional<COleDateTime>& start,
                  const std::optional<COleDateTime>& end);

// The fields the host hands AddData0 for `qso`: the own call is `runCall` when `callGiven` or
// the QSO names none. Views into `texts` and `runCall`.
QsoFields HostQsoFields(const CLogTexts& texts, const LogQso& qso, const std::string& runCall,
                        bool callGiven);

// Resets `module`, feeds it every QSO of `log` and asks for the result.
ScoredLog ScoreLog(CModule& module, const LogFile& log, const ScoreRun& run);
