#include "host/hive.h"
#include "host/seed.h"
#include "host/spooler_store.h"

namespace host::seed {

// Two local printers on the parallel port, the first the default printer; the local port
// monitor with its ports. The print-sharing monitor is not installed.
void seedSpooler(const std::filesystem::path& root, WindowsVersion version) {
  (void)version;
  namespace sp = host::spooler;
  sp::PrinterRecord hp;
  hp.name = "HP LaserJet 4050 Series PCL";
  hp.driver = "HP LaserJet 4050 Series PCL";
  hp.port = "LPT1:";
  sp::PrinterRecord lexmark;
  lexmark.name = "Lexmark Optra E312";
  lexmark.driver = "Lexmark Optra E312";
  lexmark.port = "LPT1:";

  reg::Hive hklm(reg::hivePath(root, reg::Root::LocalMachine), reg::Root::LocalMachine);
  hklm.modify([&](reg::Key& k) {
    sp::putMonitor(k, sp::kLocalMonitor, sp::kLocalMonitorDll);
    for (const char* port : {"LPT1:", "COM1:", "FILE:"}) sp::putLocalPort(k, port);
    sp::putPrinter(k, hp);
    sp::putPrinter(k, lexmark);
    return true;
  });
  reg::Hive hkcu(reg::hivePath(root, reg::Root::CurrentUser), reg::Root::CurrentUser);
  hkcu.modify([&](reg::Key& k) {
    sp::setDeviceValue(k, sp::deviceLine(hp));
    return true;
  });
}

}  // namespace host::seed
