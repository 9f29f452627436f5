// simhost commands of the Remote Access Service: devices, phone-book entries and connections.
// Passwords are never shown: only whether one is stored.
#include <iomanip>
#include <ostream>
#include <sstream>

#include "commands.h"
#include "host/ras_store.h"
#include "win32/rasapi32.h"

namespace simhost {
namespace {

int cmdDevices(Args& args, std::ostream& out, std::ostream&) {
  args.rest(0, 0);
  for (const host::ras::Device& d : host::ras::devices()) out << d.type << "\t" << d.name << "\n";
  return 0;
}

int cmdEntries(Args& args, std::ostream& out, std::ostream& err) {
  args.rest(0, 0);
  std::shared_ptr<const std::vector<host::ras::Entry>> list;
  try {
    list = host::ras::entries();
  } catch (const host::ras::PhonebookError& e) {
    err << e.what() << "\n";
    return 1;
  }
  std::vector<host::ras::CredentialSummary> creds = host::ras::credentialSummaries();
  for (const host::ras::Entry& e : *list) {
    std::string user = "-", password = "(none)";
    for (const auto& c : creds)
      if (host::ras::sameName(c.entry, e.name)) {
        user = c.user.empty() ? "-" : c.user;
        password = c.hasPassword ? "********" : "(none)";
      }
    out << e.name << "\t" << e.deviceType << "\t" << e.deviceName << "\t" << e.phoneNumber << "\tuser " << user
        << "\tpassword " << password << "\n";
  }
  return 0;
}

int cmdConnections(Args& args, std::ostream& out, std::ostream&) {
  args.rest(0, 0);
  for (const host::ras::Connection& c : host::ras::connections()) {
    std::ostringstream h;
    h << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << c.handle;
    out << h.str() << "\t" << c.entry << "\t" << c.deviceType << "\t" << c.deviceName << "\tstate " << c.state;
    if (c.state == RASCS_Connected) out << " (connected)";
    if (c.error) out << "\terror " << c.error;
    out << "\n";
  }
  return 0;
}

}  // namespace

void registerRasCommands() {
  addCommand({"ras devices", "", "list the RAS devices (type, name)", cmdDevices});
  addCommand({"ras entries", "",
              "list the phone-book entries (name, device type and name, number or host, user; passwords masked)",
              cmdEntries});
  addCommand({"ras connections", "", "list the active connections (handle, entry, device, state, error)",
              cmdConnections});
}

}  // namespace simhost
