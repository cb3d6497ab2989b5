// The system of Stats.dll: kernel32's profile functions and directory search, version.dll, the
// C runtime's shared file opening, and the ANSI code page's lead bytes.
#include <share.h>
#include <windows.h>

#include "platform/env.h"

namespace {

// A directory search handle, closed with FindClose.
class FindHandle {
 public:
  explicit FindHandle(HANDLE handle) : m_handle(handle) {}
  ~FindHandle() {
    if (valid()) FindClose(m_handle);
  }
  FindHandle(const FindHandle&) = delete;
  FindHandle& operator=(const FindHandle&) = delete;
  bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return m_handle; }

 private:
  HANDLE m_handle;
};

bool SystemLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

class Win32Env final : public Env {
 public:
  ProfileStore& Settings() override { return Kernel32ProfileStore(); }

  // The C runtime opens files exclusively unless asked; _SH_DENYNO lets the host and an editor
  // read and write the file while the module has it open.
  std::FILE* OpenForWriting(const std::string& name, bool append) override {
    return _fsopen(name.c_str(), append ? "ab" : "wb", _SH_DENYNO);
  }

  bool WriteFile(const std::string& name, std::string_view bytes, bool append) override {
    std::FILE* file = OpenForWriting(name, append);
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
  }

  bool FileExists(const std::string& name) override {
    return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  // FindFirstFileA matches "*.exe" as Windows matches it (short names included).
  std::vector<std::string> ExecutablesInCurrentDirectory() override {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    const FindHandle search(FindFirstFileA("*.exe", &entry));
    if (!search.valid()) return names;
    do {
      names.emplace_back(entry.cFileName);
    } while (FindNextFileA(search.get(), &entry));
    return names;
  }

  std::optional<FileVersion> ReadFileVersion(const std::string& path) override {
    return VersionDllPeVersionReader().Read(path);
  }

  LeadBytePredicate LeadBytes() override { return &SystemLeadByte; }
};

}  // namespace

Env& SystemEnv() {
  static Win32Env env;
  return env;
}
