/*
 * Finds the host's executable in the current directory, reads its file version and formats it for
 * the CREATED-BY line; every call repeats the directory search.
 */
#include "cabrillo/host_version.h"

#include <cstdio>
#include <utility>

#include "cabrillo/mbcs_text.h"

std::optional<std::string> FindHostExecutable(Env& env) {
  for (std::string& name : env.ExecutablesInCurrentDirectory()) {
    if (IsHostExecutableName(name, env.LeadBytes())) return std::move(name);
  }
  return std::nullopt;
}

std::string HostVersionText(Env& env) {
  const std::optional<std::string> executable = FindHostExecutable(env);
  if (!executable) return {};
  const std::optional<FileVersion> version = env.ReadFileVersion(*executable);
  // Only the first matching name is tried. If it has no readable version the result is empty, even
  // when a later file would match.
  return version ? FormatHostVersion(*version) : std::string();
}

std::string FormatHostVersion(const FileVersion& version) {
  char text[24];
  if (version.major == 2) {
    std::snprintf(text, sizeof text, "%d.%d", version.major, version.minor);
  } else {
    std::snprintf(text, sizeof text, "%d.%d.%d", version.major, version.minor, version.build);
  }
  return text;
}

bool IsHostExecutableName(std::string_view fileName, LeadBytePredicate isLeadByte) {
  return FindText(fileName, "Tulm", 0, isLeadByte) != std::string_view::npos;
}
