// CRunEnv: the system as one skolp run sees it. The run's output folder is skolp's own while the
// run lasts, so a file the run has written there is known to exist without asking the system
// again. The module makes sure "err.txt" exists on every QSO it adds; for a whole log in one
// run that question to the file system is the largest single cost.
#pragma once

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/env.h"

class CRunEnv : public Env {
 public:
  explicit CRunEnv(Env& system) : m_system(system) {}

  ProfileStore& Settings() override { return m_system.Settings(); }
  std::FILE* OpenForWriting(const std::string& name, bool append) override;
  bool WriteFile(const std::string& name, std::string_view bytes, bool append) override;
  bool FileExists(const std::string& name) override;
  std::vector<std::string> ExecutablesInCurrentDirectory() override {
    return m_system.ExecutablesInCurrentDirectory();
  }
  std::optional<FileVersion> ReadFileVersion(const std::string& path) override {
    return m_system.ReadFileVersion(path);
  }
  LeadBytePredicate LeadBytes() override { return m_system.LeadBytes(); }

 private:
  Env& m_system;
  std::set<std::string, std::less<>> m_written;  // opened for writing by this run
};
