// The module's seams as skolp fills them: no window, no dialog and no host to talk to.
//
// - The setup dialog is never run (it ends without OK, so nothing is stored).
// - The Cabrillo header dialog is "confirmed" at once with the values the module loaded into
//   it (from the settings file and its defaults), each value given with --set put in their
//   place first; the module then stores them as after an operator's OK.
// - A message box's text goes to the error stream, as one line.
// - The host link connects to nothing; the Multiplier window never opens.
//
// Values are set before the run starts; the object must outlive the module it is handed to.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cabrillo/cabrillo_dialog.h"
#include "platform/env.h"

// A value of the Cabrillo header dialog given on the command line.
struct HeaderOverride {
  std::string CabrilloDialogValues::*member = nullptr;
  std::string value;
};

// The dialog value that `key` names, in any case: a Cabrillo header tag as the dialog labels
// it (CATEGORY-POWER, ADDRESS-CITY, E-MAIL or EMAIL, ...) or the settings key that stores it
// (Address_City, Category, ...). Nothing for an unknown key and for CLAIMED, which the module
// fills itself.
std::optional<HeaderOverride> HeaderOverrideFor(std::string_view key, std::string_view value);

// Every key HeaderOverrideFor accepts, for help texts.
std::vector<std::string> HeaderOverrideKeys();

// Why `value` cannot stand in the header field of `o`, or "" when it can. A category takes the
// values of its Cabrillo 3.0 list (the bands: the contest's ones), and the contest's own
// defaults; CALLSIGN is checked as CallSignProblem checks a call. On success the category
// value is spelt as the list spells it ("low" becomes "LOW").
std::string HeaderValueProblem(HeaderOverride& o);

// Why `call` cannot be the own call, which names the Cabrillo file, or "" when it can: it must
// hold letters and digits, with single "/" between them (SM5XYZ/P; the file name gets "_" in
// their place). Nothing else: no blank, no "\\", no "..", no "/" at either end.
std::string CallSignProblem(std::string_view call);

class CScorerUi final : public ModuleUi {
 public:
  CScorerUi(std::vector<HeaderOverride> overrides, std::ostream& messages)
      : m_overrides(std::move(overrides)), m_messages(messages) {}

  bool RunSetupDialog(int&, std::string&) override { return false; }
  bool RunCabrilloDialog(CabrilloDialogValues& values) override;
  // The module's "File produced" and "File not produced" notes are kept, not shown: skolp
  // names the file with its full path, and the reason when it is missing.
  void ShowMessage(const std::string& text, const std::string& title, unsigned int flags) override;
  // True once the module announced a Cabrillo log that it could not write.
  bool FileNotProduced() const { return m_fileNotProduced; }

 private:
  bool m_fileNotProduced = false;
  std::vector<HeaderOverride> m_overrides;
  std::ostream& m_messages;
};
