// file_holder: another program that has a file open exclusively, as an editor or a virus
// scanner may have the module's err.txt.
//
//   file_holder PATH READY_EVENT RELEASE_EVENT
//
// Opens the existing file PATH for reading and writing with no sharing at all, signals the
// named event READY_EVENT, and holds the file until the named event RELEASE_EVENT is signalled
// (at most a minute, so that a test that died cannot leave it held), then closes it. Exit code
// 0 after a release, 1 when the file or an event cannot be opened, 2 on a usage error, 3 when
// nobody released it in time.
#include <windows.h>

#include <cstdio>

namespace {

constexpr DWORD kLongestHoldMs = 60000;

// One handle, closed at the end of the scope.
class Handle {
 public:
  explicit Handle(HANDLE handle) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (m_handle != nullptr) CloseHandle(m_handle);
  }
  HANDLE get() const { return m_handle; }

 private:
  HANDLE m_handle;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: file_holder PATH READY_EVENT RELEASE_EVENT\n");
    return 2;
  }
  const Handle ready(OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]));
  const Handle release(OpenEventA(SYNCHRONIZE, FALSE, argv[3]));
  if (ready.get() == nullptr || release.get() == nullptr) {
    std::fprintf(stderr, "file_holder: cannot open the events (error %lu)\n", GetLastError());
    return 1;
  }
  const Handle file(CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, /*share mode*/ 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == nullptr) {
    std::fprintf(stderr, "file_holder: cannot open %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  SetEvent(ready.get());
  return WaitForSingleObject(release.get(), kLongestHoldMs) == WAIT_OBJECT_0 ? 0 : 3;
}
