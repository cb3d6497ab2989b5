// Opening a file of the current folder for writing without waiting for anyone.
//
// On POSIX systems a name in the folder may be a FIFO, whose plain open for writing waits until
// some process opens it for reading: the host's thread would hang inside an entry point. Here
// such a file fails to open instead, and the caller treats it as any file it cannot write.
// Regular files and devices open exactly as with fopen. Elsewhere (Windows) this is fopen.
#pragma once

#include <cstdio>

#if !defined(_WIN32) && __has_include(<fcntl.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define SKOLP_NONBLOCKING_OPEN 1
#endif

// Opens `name` as the binary C stream mode "wb" (created or emptied) or, with `append`, "ab"
// (created when missing, written at its end). Null when it cannot be opened.
inline std::FILE* OpenForWriting(const char* name, bool append) {
#ifdef SKOLP_NONBLOCKING_OPEN
  const int flags = O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC);
  // A FIFO without a reader fails with ENXIO here instead of blocking.
  const int fd = ::open(name, flags | O_NONBLOCK, 0666);
  if (fd < 0) return nullptr;
  const int status = ::fcntl(fd, F_GETFL);
  if (status != -1) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, append ? "ab" : "wb");
  if (file == nullptr) ::close(fd);
  return file;
#else
  return std::fopen(name, append ? "ab" : "wb");
#endif
}
