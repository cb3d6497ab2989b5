#include "engine/ubn_file.h"

#include <cstdio>

namespace {

void WriteAndClose(Env& env, bool append, std::string_view bytes) {
  std::FILE* file = env.OpenForWriting(kUbnFileName, append);
  if (file == nullptr) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fflush(file);
  std::fclose(file);
}

}  // namespace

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
  WriteAndClose(env, false, header);
}

void EnsureUbnFile(Env& env) {
  if (!env.FileExists(kUbnFileName)) WriteAndClose(env, true, {});
}

void AppendToUbnFile(Env& env, std::string_view line) { WriteAndClose(env, true, line); }
