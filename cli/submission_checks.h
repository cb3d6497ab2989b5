// The checks skolp runs on a log before it is sent in: what the module counts but a sponsor
// would not, and what suggests the wrong log. They read the log only; what counts and the score
// stay the module's answers, never recomputed here.
//
// Each check gives at most one warning, one line of text naming the records concerned ("record
// N" in an ADIF log, "line N" in a Cabrillo log), a few of them and then "and K more".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/log_file.h"
#include "platform/ole_date_time.h"

struct SubmissionWarning {
  std::string text;  // without "skolp: " and without a line end
  // The log as it stands should not be sent in: the user must look at it first. The other
  // warnings tell what a sponsor will not count.
  bool mustAct = false;
};

struct ContestWindow {
  // The contest's first and last day (midnight); QSOs from the start of the first to the end of
  // the last are in it. Without them, a log whose QSOs span more than 48 hours is reported.
  std::optional<COleDateTime> start;
  std::optional<COleDateTime> end;
};

// The warnings for `log`, in a fixed order. A log without QSOs gets none: it is refused before.
std::vector<SubmissionWarning> CheckForSubmission(const LogFile& log, const ContestWindow& window);

// "record 12" or "line 12", as the log's format counts.
std::string RecordName(const LogFile& log, std::size_t number);
