// POSIX files have no sharing modes: a plain C stream already lets every other opener read and
// write the file.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <thread>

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

namespace {

using Clock = std::chrono::steady_clock;

// Calls closer together than this are a burst (a log fed in at once), and a helper that has
// waited this long for the next request goes to sleep.
constexpr Clock::duration kBurst = std::chrono::milliseconds(1);

inline void Pause() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __builtin_ia32_pause();
#endif
}

// A thread that looks at the directory for the calling thread while that stores its QSO.
//
// Each call posts a request, numbered; whoever claims it first, the helper or the caller at
// End, does the work, so it is done exactly once, and End waits for the helper when that was
// first. The helper is started at the first burst of calls, spins for requests while they
// come and sleeps once none has come for kBurst; the next burst wakes it. Calls that come
// alone (an operator logging) neither start nor wake it: End does their work.
class EnsureHelper {
 public:
  // The caller's side: one thread, Begin and End in pairs.
  void Begin() {
    const Clock::time_point now = Clock::now();
    const bool burst = now - m_lastCall < kBurst;
    m_lastCall = now;
    m_posted = burst && Started();
    if (!m_posted) return;
    ++m_number;
    // Both sequentially consistent, as the helper's going to sleep: either it sees this
    // request before it sleeps, or this sees it sleeping and wakes it.
    m_request.store(m_number * 2, std::memory_order_seq_cst);
    if (m_sleeping.load(std::memory_order_seq_cst)) m_request.notify_one();
  }

  void End() noexcept {
    if (!m_posted) {
      EnsureUbnFile();
      return;
    }
    m_posted = false;
    std::uint64_t unclaimed = m_number * 2;
    if (m_request.compare_exchange_strong(unclaimed, unclaimed + 1, std::memory_order_acq_rel)) {
      EnsureUbnFile();  // the helper has not come to it
      return;
    }
    for (unsigned spins = 0; m_done.load(std::memory_order_acquire) != m_number; ++spins) {
      if (spins < 4096) {
        Pause();
      } else {
        std::this_thread::yield();  // the helper lost its processor
      }
    }
  }

 private:
  bool Started() {
    if (m_state == State::kNotStarted) {
      m_state = State::kUnavailable;
      if (std::thread::hardware_concurrency() >= 2) {
        try {
          std::thread([this] { Run(); }).detach();
          m_state = State::kRunning;
        } catch (const std::system_error&) {
          // No thread to be had: the calls do the work themselves.
        }
      }
    }
    return m_state == State::kRunning;
  }

  // The helper's side. Runs until the process ends.
  void Run() {
    // The claimed request 0, which m_request starts with: a request posted before this thread
    // came here is still new to it.
    std::uint64_t seen = 1;
    for (;;) {
      Clock::time_point idleSince = Clock::now();
      for (unsigned spins = 1;; ++spins) {
        std::uint64_t request = m_request.load(std::memory_order_acquire);
        if (request != seen) {
          if (request % 2 != 0) {
            seen = request;  // claimed by the caller
          } else if (m_request.compare_exchange_strong(request, request + 1,
                                                       std::memory_order_acq_rel)) {
            EnsureUbnFile();
            m_done.store(request / 2, std::memory_order_release);
            seen = request + 1;
          }
          // A failed claim leaves `seen`: the next round looks at what came instead.
          idleSince = Clock::now();
          continue;
        }
        Pause();
        if (spins % 256 == 0 && Clock::now() - idleSince > kBurst) break;
      }
      m_sleeping.store(true, std::memory_order_seq_cst);
      // Returns at once when a request came after `seen` was read.
      m_request.wait(seen, std::memory_order_acquire);
      m_sleeping.store(false, std::memory_order_relaxed);
    }
  }

  enum class State { kNotStarted, kRunning, kUnavailable };

  // Twice the number of the latest request, plus 1 once it is claimed. Request 0 is claimed.
  std::atomic<std::uint64_t> m_request{1};
  std::atomic<std::uint64_t> m_done{0};  // the number of the last request the helper did
  std::atomic<bool> m_sleeping{false};
  // The caller's alone.
  State m_state = State::kNotStarted;
  Clock::time_point m_lastCall{};
  std::uint64_t m_number = 0;
  bool m_posted = false;
};

// Never destroyed: the helper may still be waiting on it while the process exits.
EnsureHelper& Helper() {
  static EnsureHelper* const helper = new EnsureHelper;
  return *helper;
}

}  // namespace

void BeginEnsureUbnFile() { Helper().Begin(); }
void EndEnsureUbnFile() noexcept { Helper().End(); }
