// simhost commands of the spooler: printers, ports, monitors and print jobs.
#include <ostream>

#include "commands.h"
#include "win32/winspool.h"

namespace simhost {
namespace {

int cmdPrintersList(Args& args, std::ostream& out, std::ostream&) {
  args.rest(0, 0);
  for (const winspool::Printer& p : winspool::printers())
    out << (p.isDefault ? "* " : "  ") << p.name << "\t" << p.port << "\t" << p.driver << "\n";
  return 0;
}

int cmdPrintersAdd(Args& args, std::ostream& out, std::ostream& err) {
  std::string driver = args.option("--driver");
  std::string port = args.option("--port", "LPT1:");
  std::vector<std::string> rest = args.rest(1, 1);
  if (driver.empty()) driver = rest[0];
  DWORD r = winspool::addPrinter(rest[0], driver, port);
  switch (r) {
    case 0: out << "added " << rest[0] << " on " << port << "\n"; return 0;
    case ERROR_PRINTER_ALREADY_EXISTS: err << "a printer named \"" << rest[0] << "\" exists\n"; return 1;
    case ERROR_UNKNOWN_PORT: err << "no such port: " << port << " (see: simhost ports)\n"; return 1;
    case ERROR_INVALID_PRINTER_NAME: err << "not a valid printer name: \"" << rest[0] << "\"\n"; return 1;
    default: err << "cannot add the printer: error " << r << "\n"; return 1;
  }
}

int cmdPorts(Args& args, std::ostream& out, std::ostream&) {
  args.rest(0, 0);
  for (const std::string& p : winspool::ports()) out << p << "\n";
  return 0;
}

int cmdMonitors(Args& args, std::ostream& out, std::ostream&) {
  args.rest(0, 0);
  for (const winspool::Monitor& m : winspool::monitors()) out << m.name << "\t" << m.driver << "\n";
  return 0;
}

int cmdJobs(Args& args, std::ostream& out, std::ostream&) {
  args.rest(0, 0);
  const std::vector<winspool::Job> jobs = winspool::jobs();
  if (jobs.empty()) out << "no print jobs\n";
  for (const winspool::Job& j : jobs) {
    out << j.id << "\t" << j.printer << "\t" << j.port << "\t" << j.document << "\t" << j.status << "\t" << j.pages
        << " page(s)\t" << j.bytes << " bytes";
    if (!j.serverAddress.empty()) out << "\tserver " << j.serverAddress;
    out << "\t" << j.dataFile << "\n";
  }
  return 0;
}

}  // namespace

void registerPrinterCommands() {
  addCommand({"printers list", "", "list the local printers (name, port, driver; * marks the default printer)",
              cmdPrintersList});
  addCommand({"printers add", "NAME [--driver DRIVER] [--port PORT]",
              "add a local printer (driver: the name; port: LPT1:); the first printer becomes the default",
              cmdPrintersAdd});
  addCommand({"ports", "", "list the ports of the installed port monitors", cmdPorts});
  addCommand({"monitors", "", "list the installed port monitors and their DLLs", cmdMonitors});
  addCommand({"jobs", "", "list the print jobs in spool/ (id, printer, port, document, status, size, server)",
              cmdJobs});
}

}  // namespace simhost
