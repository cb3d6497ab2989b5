// Outside Windows the module has the portable system and no host, dialogs or window: what the
// native tests of the entry points run against.
#include "frame/module_objects.h"

Platform ModulePlatform() {
  return {SystemEnv(), NoHostLink(), NoModuleUi(), NoMultiplierWindow()};
}
