#include "vpn_dialer/routestep.h"

#include <algorithm>
#include <cstdint>

#include "win32/winsock.h"

namespace {

constexpr std::uint32_t kHostMask = 0xFFFFFFFFu;

// A dotted quad read strictly, in host byte order.
bool readQuad(const std::string& text, std::uint32_t& out) {
  ULONG net = 0;
  if (inet_pton(AF_INET, text.c_str(), &net) != 1) return false;
  out = ntohl(net);
  return true;
}

std::string quadText(std::uint32_t a) {
  in_addr in;
  in.s_addr = htonl(a);
  return inet_ntoa(in);
}

// A metric as the route table lists it: plain decimal digits.
bool metricIsOne(const std::string& text) {
  if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return std::stoull(text) == 1;
}

std::string routeAdd(std::uint32_t network, std::uint32_t mask, std::uint32_t gateway, int metric) {
  return "command.com /c route add " + quadText(network) + " MASK " + quadText(mask) + " " + quadText(gateway) +
         " METRIC " + std::to_string(metric);
}

bool isDialUp(const AdapterRow& row) { return row.description.find(kDialUpAdapterMark) != std::string::npos; }

}  // namespace

std::vector<std::string> RouteCommands(const std::vector<AdapterRow>& adapters, const std::vector<RouteRow>& routes) {
  std::vector<std::string> commands;
  auto dialUp = std::find_if(adapters.begin(), adapters.end(), isDialUp);
  std::uint32_t dialUpAddress = 0;
  if (dialUp == adapters.end() || !readQuad(dialUp->address, dialUpAddress) || dialUpAddress == 0) return commands;

  std::vector<std::uint32_t> networks;
  for (const AdapterRow& row : adapters) {
    if (isDialUp(row)) continue;
    std::uint32_t address = 0, mask = 0;
    if (!readQuad(row.address, address) || !readQuad(row.mask, mask)) continue;
    if (address == 0 || mask == kHostMask) continue;
    const std::uint32_t network = address & mask;
    if (std::find(networks.begin(), networks.end(), network) == networks.end()) networks.push_back(network);
    commands.push_back(routeAdd(network, mask, dialUpAddress, 1));
  }

  for (std::uint32_t network : networks) {
    for (const RouteRow& route : routes) {
      std::uint32_t dest = 0, mask = 0, iface = 0;
      if (!readQuad(route.network, dest) || !readQuad(route.netMask, mask) ||
          !readQuad(route.interfaceAddress, iface))
        continue;
      if (iface == dialUpAddress || dest != network || !metricIsOne(route.metric)) continue;
      commands.push_back(routeAdd(dest, mask, iface, 2));
    }
  }
  return commands;
}
