// simhost commands of the network area: routes, adapters, processes.
#include <cstdio>

#include "commands.h"
#include "host/launcher.h"
#include "host/net.h"

namespace simhost {
namespace {

std::string interfaceAddress(std::uint32_t index) {
  for (const host::net::AddressRow& a : host::net::addressTable()) {
    if (a.index == index) return host::net::dottedQuad(a.address);
  }
  return "?";
}

int cmdRoutes(Args& args, std::ostream& out, std::ostream&) {
  args.rest(0, 0);
  char line[128];
  std::snprintf(line, sizeof line, "%-16s %-16s %-16s %-16s %s\n", "Network", "Netmask", "Gateway", "Interface", "Metric");
  out << line;
  for (const host::net::Route& r : host::net::routes()) {
    std::snprintf(line, sizeof line, "%-16s %-16s %-16s %-16s %u\n", host::net::dottedQuad(r.dest).c_str(),
                  host::net::dottedQuad(r.mask).c_str(), host::net::dottedQuad(r.nextHop).c_str(),
                  interfaceAddress(r.ifIndex).c_str(), r.metric);
    out << line;
  }
  return 0;
}

int cmdAdapters(Args& args, std::ostream& out, std::ostream& err) {
  args.rest(0, 0);
  for (const std::string& w : host::net::adapterWarnings()) err << "warning: " << w << "\n";
  for (const host::net::Adapter& a : host::net::adapters()) {
    out << a.index << "\t" << a.name << "\t" << a.description << "\n";
    for (const host::net::AddressEntry& e : a.addresses) {
      out << "\t" << host::net::dottedQuad(e.address) << "\t" << host::net::dottedQuad(e.mask) << "\n";
    }
    if (a.gateway) out << "\tgateway " << host::net::dottedQuad(a.gateway) << "\n";
  }
  return 0;
}

int cmdProcesses(Args& args, std::ostream& out, std::ostream&) {
  args.rest(0, 0);
  for (const host::ProcessLogEntry& e : host::processLog()) {
    out << e.result << "\t" << e.note << "\t" << e.commandLine << "\n";
  }
  return 0;
}

}  // namespace

void registerNetCommands() {
  addCommand({"routes", "", "list the IP forward table (network, mask, gateway, interface address, metric)", cmdRoutes});
  addCommand({"adapters", "", "list the network adapters with their addresses (dial-up ones while connected)",
              cmdAdapters});
  addCommand({"processes", "", "list the programs started (result, what they did, command line)", cmdProcesses});
}

}  // namespace simhost
