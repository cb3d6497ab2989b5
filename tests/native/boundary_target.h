// The module as the bad-input tables drive it: its ten entry points and the little a table needs
// to see besides their answers. One set of tables (bad_input_*_test.cpp) runs against every way
// in: the entry points called directly in this process, and, on Windows, the same names looked
// up in Stats.dll's export table. A table keeps to what the host sees (answers, out buffers,
// the result text, the files in the current folder) unless the target can show more.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/entry_points.h"

namespace boundary {

using Texts = std::vector<std::string>;

// The ten entry points, typed by the module's own declarations.
using EntryPoints = ModuleEntryPoints;

// What the module put in front of the operator during one call.
struct Shown {
  Texts setups;             // per setup dialog: "MULTIPLIER|NAME", see MultiplierShown
  int cabrilloDialogs = 0;  // Cabrillo header dialogs
  Texts messages;           // the text of each message box
  bool operator==(const Shown&) const = default;
};

// One way into the module. The tables call SetUp before each test, in the test's fresh current
// folder, and TearDown after it; in between the entry points are valid and the module holds no
// state of an earlier test.
class BoundaryTarget {
 public:
  virtual ~BoundaryTarget() = default;

  // A name for the test names: letters and digits only.
  virtual const char* Name() const = 0;
  virtual void SetUp() = 0;
  virtual void TearDown() = 0;
  virtual const EntryPoints& Entry() const = 0;

  // Runs `call` while an operator closes every dialog the module shows with Cancel and every
  // message box with OK; what was shown.
  virtual Shown Operate(const std::function<void()>& call) = 0;
  // How the setup dialog shows a "Multiplier" value read from the settings file: the number as
  // the module read it, where the target sees it, or the state of the check box.
  virtual std::string MultiplierShown(int value) const = 0;

  // What only a look inside the module shows; a target that cannot look gives nothing.
  // The stored QSO records and the band list, one text each.
  virtual Texts StoredLog() const { return {}; }
  // The text that AddData0's argument `argument` left in the first stored record.
  virtual std::optional<std::string> StoredText(int /*argument*/) const { return std::nullopt; }
  // The contest texts and counters a reset sets: start, year, end, contestant, operator name,
  // export flag, number of records.
  virtual Texts ContestState() const { return {}; }
};

}  // namespace boundary
