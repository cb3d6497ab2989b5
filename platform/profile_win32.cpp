// kernel32's private-profile functions behind ProfileStore.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/profile.h"

namespace {

class Kernel32Store final : public ProfileStore {
 public:
  std::string Read(std::string_view section, std::string_view key, std::string_view defaultValue,
                   std::string_view file) override {
    // Zero-filled, so the result is an empty text should the call write nothing into the buffer.
    char buffer[kBufferSize] = {};
    // Each view is copied into a std::string for its terminating zero, so a view holding a zero
    // byte ends there, as the contract requires.
    GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(),
                             std::string(defaultValue).c_str(), buffer, kBufferSize,
                             std::string(file).c_str());
    return buffer;
  }

  bool Write(std::string_view section, std::string_view key, std::string_view value,
             std::string_view file) override {
    // Any nonzero BOOL counts as success.
    return WritePrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(),
                                      std::string(value).c_str(),
                                      std::string(file).c_str()) != FALSE;
  }
};

}  // namespace

ProfileStore& Kernel32ProfileStore() {
  // One shared instance, which holds no state.
  static Kernel32Store store;
  return store;
}

