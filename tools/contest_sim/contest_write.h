// WriteContest: a simulated contest as the committee receives it, plus its truth.
//
// DIR/logs/      one Cabrillo 3.0 log per station that sends one (check logs included)
// DIR/truth.csv  header `log,line,verdict,correct,ambiguous,errors`, then one row per QSO line
//                of every log, logs in station order, lines in file order:
//                  log        the log's CALLSIGN
//                  line       the line's number in its file, from 1 (LF ends a line, CR LF too)
//                  verdict    INVALID, DUPE, OK, NO_LOG, UNIQUE, NIL, BUSTED_CALL or
//                             BUSTED_EXCHANGE, in that order of precedence
//                  correct    BUSTED_CALL: the call really worked; BUSTED_EXCHANGE: the exchange
//                             the other station sent, "serial name", the serial as a plain
//                             number and the name as its log writes it; else empty
//                  ambiguous  1 where the logs cannot tell the truth even in principle (the rule
//                             is in contest_truth.cpp), else 0
//                  errors     what was injected into this line, e.g. "call_bust+late", for
//                             reading a checker's mistakes; empty for a clean line
// DIR/scores.csv one row per log that is not a check log: `call,claimed,qso_lines`, then the
//                true counts `true_counted_qsos` (OK + NO_LOG + UNIQUE), `true_nil`,
//                `true_busted_call`, `true_busted_exchange`, `true_dupe`, `true_invalid`,
//                `true_ok`, `true_no_log`, `true_unique`, and `ambiguous_lines`. The
//                multipliers are not computed here: counted.csv lists the counted QSOs so that
//                the scoring core can be fed with them.
// DIR/counted.csv `log,line,freq,mode,date,time,call,rcvd_serial,rcvd_name`: the true counted
//                QSOs of every log that is not a check log, as the line gives them.
// DIR/stations.csv `call,file,submitted,check_log,clock_offset,qsos_made`: every station
//                active in the contest, with its true clock offset (minutes ahead).
#ifndef SKOLP_TOOLS_CONTEST_SIM_CONTEST_WRITE_H_
#define SKOLP_TOOLS_CONTEST_SIM_CONTEST_WRITE_H_

#include <ostream>
#include <string>

#include "tools/contest_sim/contest_model.h"

namespace contest_sim {

// The QSO line as `station`'s logger writes it, without the line end.
std::string FormatQsoLine(const Contest& contest, int station, const Line& line,
                          const char* tag = "QSO:");

// Writes the contest into `dir` (made if missing) and numbers every line (Line::file_line).
// Refuses, with the reason in `error`, a folder that already holds a contest unless `replace`
// is set; then the old logs are removed first, so that none of them stays behind in the new
// contest. `progress`, when given, hears about every thousand logs.
bool WriteContest(Contest& contest, const std::string& dir, bool replace, std::string& error,
                  std::ostream* progress = nullptr);

}  // namespace contest_sim

#endif  // SKOLP_TOOLS_CONTEST_SIM_CONTEST_WRITE_H_
