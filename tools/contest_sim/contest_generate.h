// GenerateContest: a whole simulated contest from a seed. The same options and seed give the
// same contest, byte for byte, on every machine: the only randomness is a std::mt19937_64
// read through our own helpers (the standard distributions differ between libraries).
#ifndef SKOLP_TOOLS_CONTEST_SIM_CONTEST_GENERATE_H_
#define SKOLP_TOOLS_CONTEST_SIM_CONTEST_GENERATE_H_

#include <cstdint>

#include "tools/contest_sim/contest_model.h"

namespace contest_sim {

// Rates are probabilities per line (per QSO for the contact-level ones), shares are fractions of
// the stations. The defaults are those of a typical RTTY contest.
struct Options {
  int stations = 1500;
  uint64_t seed = 1;
  int qsos_per_station = 60;  // mean QSOs a station tries to make (a partner must be there)
  int hours = 4;
  double no_log_share = 0.33;       // active stations that send no log
  double check_log_share = 0.03;    // of the logs sent
  double offset_share = 0.10;       // clocks off by a few minutes
  double hour_offset_share = 0.03;  // clocks off by exactly one hour
  double x_qso_share = 0.05;        // logs with some X-QSO: lines
  double call_bust_rate = 0.025;
  double serial_error_rate = 0.012;
  double name_error_rate = 0.008;
  double unlogged_rate = 0.01;     // one side did not log the QSO
  double never_made_rate = 0.004;  // a line for a QSO that was never made
  double dupe_rate = 0.005;        // the pair works again on the same band
  double late_rate = 0.01;         // logged minutes late
  double invalid_rate = 0.003;     // another mode, a band outside the six, no received serial

  // Multiplies every rate above (not the shares).
  void ScaleErrorRates(double factor);
};

Contest GenerateContest(const Options& options);

}  // namespace contest_sim

#endif  // SKOLP_TOOLS_CONTEST_SIM_CONTEST_GENERATE_H_
