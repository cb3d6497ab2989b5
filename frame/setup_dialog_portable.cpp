// Outside Windows the module shows no dialog and no message box: no dialog ends with OK, so
// nothing a dialog would have confirmed is stored.
#include "cabrillo/cabrillo_dialog.h"
#include "frame/seams.h"

namespace {

class NoDialogs final : public ModuleUi {
 public:
  bool RunSetupDialog(int&, std::string&) override { return false; }
  bool RunCabrilloDialog(CabrilloDialogValues& values) override {
    return RunCabrilloHeaderDialog(values);
  }
  void ShowMessage(const std::string&, const std::string&, unsigned int) override {}
};

}  // namespace

ModuleUi& DefaultModuleUi() {
  static NoDialogs ui;
  return ui;
}
