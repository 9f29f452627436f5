// The one list of simhost's command areas. An area adds its registration function here.
#include "commands.h"

namespace simhost {

void registerHostCommands();  // tools/simhost_host.cpp: init, show, reg
void registerPrinterCommands();  // tools/simhost_printers.cpp: printers, ports, monitors, jobs
void registerRasCommands();  // tools/simhost_ras.cpp: ras devices, entries, connections
void registerNetCommands();  // tools/simhost_net.cpp: routes, adapters, processes

void registerAllCommands() {
  static bool done = false;
  if (done) return;
  done = true;
  registerHostCommands();
  registerPrinterCommands();
  registerRasCommands();
  registerNetCommands();
}

}  // namespace simhost
