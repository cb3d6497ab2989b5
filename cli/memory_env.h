// MemoryEnv: a system whose files and settings live in memory, for a run that must leave the
// disk as it found it (`skolp report` scores a log without writing the module's files). Files
// written through it can be read back; nothing else exists. Not thread-safe.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/env.h"

class MemoryEnv : public Env {
 public:
  MemoryEnv() = default;
  MemoryEnv(const MemoryEnv&) = delete;
  MemoryEnv& operator=(const MemoryEnv&) = delete;

  ProfileStore& Settings() override { return m_settings; }
  // No C stream is offered: a writer that needs one gets the answer of a file that cannot be
  // opened.
  std::FILE* OpenForWriting(const std::string&, bool) override { return nullptr; }
  bool WriteFile(const std::string& name, std::string_view bytes, bool append) override;
  bool FileExists(const std::string& name) override { return m_files.count(name) > 0; }
  std::vector<std::string> ExecutablesInCurrentDirectory() override { return {}; }
  std::optional<FileVersion> ReadFileVersion(const std::string&) override { return {}; }
  LeadBytePredicate LeadBytes() override {
    return [](unsigned char) { return false; };
  }

  // The bytes written to `name`; empty when none were.
  const std::string& FileText(const std::string& name) const;

 private:
  // Profile values keyed by file, section and key, as written (no case folding: the module
  // spells its keys one way).
  class Profiles : public ProfileStore {
   public:
    std::string Read(std::string_view section, std::string_view key, std::string_view defaultValue,
                     std::string_view file) override;
    bool Write(std::string_view section, std::string_view key, std::string_view value,
               std::string_view file) override;

   private:
    std::map<std::string, std::string> m_values;
  };

  Profiles m_settings;
  std::map<std::string, std::string, std::less<>> m_files;
};
