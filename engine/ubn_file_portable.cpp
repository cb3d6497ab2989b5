// POSIX files have no sharing modes: a plain C stream already lets every other opener read and
// write the file.
#include <filesystem>
#include <system_error>

#include "engine/ubn_file.h"
#include "engine/ubn_file_platform.h"
#include "platform/write_file.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

std::FILE* OpenSharedFile(const char* name, const char* mode) {
  return OpenForWriting(name, mode[0] == 'a');
}

// Asked after every AddData0, so it is one system call where the system has access(): no path
// object and no file status copied out.
bool FileExists(const char* name) {
#if __has_include(<unistd.h>)
  return ::access(name, F_OK) == 0;
#else
  std::error_code error;
  return std::filesystem::exists(name, error);
#endif
}

