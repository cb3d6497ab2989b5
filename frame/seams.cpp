/*
 * Keeps the seams in force, starting at the build's defaults, and the host link that connects to
 * nothing.
 */
#include "frame/seams.h"

Seams& GetSeams() {
  static Seams seams{&DefaultHostLink(), &DefaultMultiplierWindow(), &DefaultModuleUi()};
  return seams;
}

namespace {

// Connect always fails and each query answers nothing, so sent commands go nowhere.
class NothingLinked final : public HostLink {
 public:
  bool Connect() override { return false; }
  void Disconnect() override {}
  void SendCommand(const std::string&) override {}
  std::optional<double> GetFrequency() override { return std::nullopt; }
  std::optional<std::string> GetEnteredCall() override { return std::nullopt; }
};

}  // namespace

HostLink& NoHostLink() {
  static NothingLinked link;
  return link;
}
