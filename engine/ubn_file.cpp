/*
 * Builds and writes the UBN file through Env: Start overwrites it with the header, Ensure creates
 * it empty only when missing, Append adds one line.
 */
#include "engine/ubn_file.h"

// The frequency is shown in kHz, truncated: 14085999 Hz gives 14085. Pieces are joined by two
// spaces with no padding, so empty fields leave runs of spaces, and the reason follows the last
// piece directly.
std::string FormatUbnLine(const UbnQso& qso, std::string_view reason) {
  const std::string_view kSeparator = "  ";
  std::string line = "QSO:  ";
  line += std::to_string(qso.freqHz / 1000);
  for (const std::string_view piece : {qso.mode, qso.time, qso.ownCall, qso.rstSent,
                                       qso.numberSent, qso.call, qso.rstRcvd, qso.exchRcvd}) {
    line += kSeparator;
    line += piece;
  }
  line += reason;
  line += kUbnLineEnd;
  return line;
}

void StartUbnFile(Env& env) {
  std::string header(kUbnHeader);
  header += kUbnLineEnd;
  env.WriteFile(kUbnFileName, header, false);
}

void EnsureUbnFile(Env& env) {
  if (!env.FileExists(kUbnFileName)) env.WriteFile(kUbnFileName, {}, true);
}

// A failure is passed over: the file is the operator's, and no answer depends on it.
void AppendToUbnFile(Env& env, std::string_view line) { env.WriteFile(kUbnFileName, line, true); }
