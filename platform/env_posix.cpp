// The system outside Windows: POSIX files, and our own readers of the settings file and of
// version resources.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "platform/env.h"

namespace {

bool EndsWithExe(const std::string& name) {
  if (name.size() < 4) return false;
  std::string extension = name.substr(name.size() - 4);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension == ".exe";
}

bool NoLeadBytes(unsigned char) { return false; }

class PosixEnv final : public Env {
 public:
  ProfileStore& Settings() override { return PortableProfileStore(); }

  // A name in the folder may be a FIFO, whose plain open for writing waits until some process
  // opens it for reading: the host's thread would hang. O_NONBLOCK makes that open fail
  // instead. It stays set: writes to a regular file ignore it, and a FIFO that has a reader
  // takes a short line at once or not at all, which counts as a failed write.
  static int Flags(bool append) {
    return O_WRONLY | O_CREAT | O_NONBLOCK | (append ? O_APPEND : O_TRUNC);
  }

  std::FILE* OpenForWriting(const std::string& name, bool append) override {
    const int fd = ::open(name.c_str(), Flags(append), 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, append ? "ab" : "wb");
    if (file == nullptr) ::close(fd);
    return file;
  }

  // With the effective IDs (which for existence make no difference) the system need not set
  // up the real ones for the check, as access() does.
  bool WriteFile(const std::string& name, std::string_view bytes, bool append) override {
    const int fd = ::open(name.c_str(), Flags(append), 0666);
    if (fd < 0) return false;
    bool written = true;
    while (written && !bytes.empty()) {
      const ssize_t n = ::write(fd, bytes.data(), bytes.size());
      written = n > 0;
      if (written) bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return ::close(fd) == 0 && written;
  }

  bool FileExists(const std::string& name) override {
    return ::faccessat(AT_FDCWD, name.c_str(), F_OK, AT_EACCESS) == 0;
  }

  // Sorted, so that the search gives the same answer on every file system. A folder that
  // cannot be read gives no names. readdir rather than std::filesystem: libstdc++'s directory
  // iterator ends the process when memory runs out inside it, instead of throwing.
  std::vector<std::string> ExecutablesInCurrentDirectory() override {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir("."), &::closedir);
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir.get())) {
      std::string name = entry->d_name;
      if (EndsWithExe(name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::optional<FileVersion> ReadFileVersion(const std::string& path) override {
    return PortablePeVersionReader().Read(path);
  }

  LeadBytePredicate LeadBytes() override { return &NoLeadBytes; }
};

}  // namespace

Env& SystemEnv() {
  static PosixEnv env;
  return env;
}
