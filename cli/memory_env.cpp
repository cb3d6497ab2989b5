/*
 * Keeps files and profile values in two maps owned by MemoryEnv. WriteFile stores bytes that
 * FileText hands back later, and Profiles answers reads from what Write stored, or with the
 * caller's default.
 */
#include "cli/memory_env.h"

namespace {

// The NUL separators keep the parts apart, so ("a", "bc", "k") and ("ab", "c", "k") give different
// keys.
std::string ProfileKey(std::string_view file, std::string_view section, std::string_view key) {
  std::string joined(file);
  joined += '\0';
  joined += section;
  joined += '\0';
  joined += key;
  return joined;
}

}  // namespace

bool MemoryEnv::WriteFile(const std::string& name, std::string_view bytes, bool append) {
  // Indexing creates the entry, so even an empty write makes FileExists true for the name.
  std::string& text = m_files[name];
  if (!append) text.clear();
  text += bytes;
  return true;
}

const std::string& MemoryEnv::FileText(const std::string& name) const {
  static const std::string kNone;
  const auto found = m_files.find(name);
  return found == m_files.end() ? kNone : found->second;
}

std::string MemoryEnv::Profiles::Read(std::string_view section, std::string_view key,
                                      std::string_view defaultValue, std::string_view file) {
  const auto found = m_values.find(ProfileKey(file, section, key));
  return std::string(found == m_values.end() ? defaultValue : std::string_view(found->second));
}

bool MemoryEnv::Profiles::Write(std::string_view section, std::string_view key,
                                std::string_view value, std::string_view file) {
  m_values[ProfileKey(file, section, key)] = std::string(value);
  return true;
}
