// The route step's plain logic: from the adapter table and the route table that the main
// window read, the route commands to start, in order. No form, no process.
#pragma once

#include <string>
#include <vector>

// One row of the adapter table: an adapter's description and one of its addresses with its mask.
struct AdapterRow {
  std::string description;
  std::string address;
  std::string mask;
};

// One row of the route table, as listed: network, mask, next hop, the interface's address and
// the metric, all as text.
struct RouteRow {
  std::string network;
  std::string netMask;
  std::string gateway;
  std::string interfaceAddress;
  std::string metric;
};

// The text that marks the dial-up adapter in an adapter's description.
inline constexpr const char* kDialUpAdapterMark = "PPP/SLIP";

// The command lines of one route step. The dial-up address is that of the first adapter row
// whose description contains "PPP/SLIP"; without one, or when that address is no dotted quad
// or is 0.0.0.0, there is nothing to do. Then:
// - for each other row with an address and a mask that read as dotted quads, the address not
//   0.0.0.0 and the mask not 255.255.255.255: a metric-1 route to its network (address AND
//   mask) through the dial-up address;
// - for each network so found (once each, in the order found) and each route row to it whose
//   metric reads 1 and whose interface is not the dial-up address: a metric-2 copy through its
//   own interface.
// Every address and mask in a command is rebuilt from the four numbers read from its text; a
// row whose texts do not read is left out.
std::vector<std::string> RouteCommands(const std::vector<AdapterRow>& adapters, const std::vector<RouteRow>& routes);
