// The one list of simhost's command areas. An area adds its registration function here.
#include "commands.h"

namespace simhost {

void registerHostCommands();  // tools/simhost_host.cpp: init, show, reg

void registerAllCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  registerHostCommands();
}

}  // namespace simhost
