/*
 * Reads a whole file into one string: a folder is refused, the buffer is sized from the file's
 * length and filled in one read, and any bytes beyond that length are appended in chunks until end
 * of file.
 */
#include "cli/file_bytes.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "cli/utf8_paths.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

std::optional<std::string> ReadFileBytes(const std::string& path, std::string& error) {
  const std::filesystem::path name = PathFromUtf8(path);
  std::error_code status;
  if (std::filesystem::is_directory(name, status)) {
    error = path + ": is a folder, not a file";
    return std::nullopt;
  }
  errno = 0;
  const std::unique_ptr<std::FILE, FileCloser> file(OpenFileUtf8(path, "rb"));
  if (!file) {
    error = path + ": " + Reason(errno);
    return std::nullopt;
  }
  // The size is only a hint: the file may change while it is read.
  const std::uintmax_t size = std::filesystem::file_size(name, status);
  std::string bytes;
  // When the size is unknown, `bytes` stays empty and the chunk loop reads the whole file.
  if (!status && size > bytes.max_size()) {
    error = path + ": too large to read";
    return std::nullopt;
  }
  if (!status) bytes.resize(static_cast<std::size_t>(size));
  std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
  // Trims the buffer when the file shrank after its size was taken.
  bytes.resize(got);
  char chunk[65536];
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
  if (std::ferror(file.get())) {
    error = path + ": " + Reason(errno);
    return std::nullopt;
  }
  return bytes;
}
