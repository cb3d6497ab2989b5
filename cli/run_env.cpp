/*
 * Wraps the system Env and remembers each name this run opened or wrote successfully. FileExists
 * answers for those names without asking the system, and asks it for every other name.
 */
#include "cli/run_env.h"

std::FILE* CRunEnv::OpenForWriting(const std::string& name, bool append) {
  std::FILE* file = m_system.OpenForWriting(name, append);
  if (file != nullptr) m_written.insert(name);
  return file;
}

bool CRunEnv::WriteFile(const std::string& name, std::string_view bytes, bool append) {
  const bool written = m_system.WriteFile(name, bytes, append);
  if (written) m_written.insert(name);
  return written;
}

bool CRunEnv::FileExists(const std::string& name) {
  return m_written.count(name) > 0 || m_system.FileExists(name);
}
