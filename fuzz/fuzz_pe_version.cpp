// The portable PE version reader over any bytes: the input is written as the host's
// executable "Tulm.exe" in a scratch folder, read with the reader, and looked up as the host
// version the Cabrillo file names. The two must agree, and no file may crash either.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

#include "cabrillo/host_version.h"
#include "fuzz_support.h"
#include "platform/pe_version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::InScratchFolder scratch;
  {
    std::ofstream out("Tulm.exe", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::optional<FileVersion> version = PortablePeVersionReader().Read("Tulm.exe");
  // The lookup the Cabrillo writer makes finds the same file and reads it the same way.
  const std::string text = HostVersionText(SystemEnv());
  FUZZ_CHECK(text == (version ? FormatHostVersion(*version) : std::string()));
  // A file that holds no fixed file information is shorter than the block the version is in.
  if (version) FUZZ_CHECK(size >= 52);
  return 0;
}
