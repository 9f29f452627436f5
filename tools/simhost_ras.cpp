// simhost commands of the Remote Access Service: devices, phone-book entries and connections.
// Passwords are never shown: only whether one is stored.
#include <iomanip>
#include <ostream>
#include <sstream>

#include "commands.h"
#include "host/ras_store.h"
#include "host/root.h"
#include "win32/rasapi32.h"

namespace simhost {
namespace {

int cmdDevices(Args& args, std::ostream& out, std::ostream&) {
  args.rest(0, 0);
  for (const host::ras::Device& d : host::ras::devices()) out << d.type << "\t" << d.name << "\n";
  return 0;
}

// Takes away every device whose type or name is the word given (either case).
int cmdRemoveDevice(Args& args, std::ostream& out, std::ostream& err) {
  const std::string what = args.rest(1, 1)[0];
  std::vector<host::ras::Device> kept;
  int removed = 0;
  for (const host::ras::Device& d : host::ras::devices()) {
    if (host::ras::sameName(d.type, what) || host::ras::sameName(d.name, what))
      ++removed;
    else
      kept.push_back(d);
  }
  if (removed == 0) {
    err << "no RAS device of that type or name: " << what << "\n";
    return 1;
  }
  host::ras::writeDevices(host::rootPath() / "host.ini", kept);
  out << "removed " << removed << " device" << (removed == 1 ? "" : "s") << "\n";
  return 0;
}

int cmdAddDevice(Args& args, std::ostream&, std::ostream&) {
  const std::vector<std::string> words = args.rest(2, 2);
  if (words[0].empty() || words[0].find(',') != std::string::npos)
    throw UsageError("the device type is one word without a comma");
  std::vector<host::ras::Device> list = host::ras::devices();
  list.push_back({words[0], words[1]});
  host::ras::writeDevices(host::rootPath() / "host.ini", list);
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
  addCommand({"ras add-device", "TYPE NAME", "add a RAS device (type such as vpn or modem, and its name)",
              cmdAddDevice});
  addCommand({"ras remove-device", "TYPE|NAME", "take away every RAS device of that type or name", cmdRemoveDevice});
  addCommand({"ras entries", "",
              "list the phone-book entries (name, device type and name, number or host, user; passwords masked)",
              cmdEntries});
  addCommand({"ras connections", "", "list the active connections (handle, entry, device, state, error)",
              cmdConnections});
}

}  // namespace simhost
