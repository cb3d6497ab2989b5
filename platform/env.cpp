/*
 * Three do-nothing platform objects for builds without a host: a link that never connects and
 * reads nothing, dialogs that never end with OK, and a window that is never open. Each accessor
 * returns its own function-local static, built on first use.
 */
#include "platform/env.h"

namespace {

class NothingLinked final : public HostLink {
 public:
  bool Connect() override { return false; }
  void Disconnect() override {}
  void SendCommand(const std::string&) override {}
  std::optional<double> GetFrequency() override { return std::nullopt; }
  std::optional<std::string> GetEnteredCall() override { return std::nullopt; }
};

class NoDialogs final : public ModuleUi {
 public:
  bool RunSetupDialog(int&, std::string&) override { return false; }
  bool RunCabrilloDialog(CabrilloDialogValues&) override { return false; }
  void ShowMessage(const std::string&, const std::string&, unsigned int) override {}
};

class NoWindow final : public MultiplierWindowControl {
 public:
  bool IsOpen() override { return false; }
  void Start(CContest&) override {}
  void RearmTimer() override {}
  void Stop() override {}
};

}  // namespace

// Every call returns the same object, and C++ makes its first-use construction safe against
// concurrent callers.
HostLink& NoHostLink() {
  static NothingLinked link;
  return link;
}

ModuleUi& NoModuleUi() {
  static NoDialogs ui;
  return ui;
}

MultiplierWindowControl& NoMultiplierWindow() {
  static NoWindow window;
  return window;
}
