// The simulated PC's IP configuration: its adapters, the IP address table and the IP forward
// (routing) table, read by the IP Helper stand-in and changed by the stand-in route command.
//
// Addresses are 32-bit numbers in host order: 192.168.1.10 is 0xC0A8010A.
//
// - LAN adapters: the [adapters] section of host.ini when it exists, one address per line
//     adapter1 = eth0,Intel(R) PRO/100 Network Connection,192.168.1.10,255.255.255.0,192.168.1.1
//   (name, description, address, mask, gateway; the description may hold commas, the gateway
//   may be empty; several lines with the same name give that adapter several addresses, in
//   line order; an empty address is 0.0.0.0). Without that section: the machine's real IPv4
//   interfaces without loopback as they were when the root was made, kept in
//   <root>/net/adapters in the same line format (without the "key =" part), so the simulated
//   PC does not change under a program; a root without that file uses the real interfaces as
//   this process first saw them. Reads never write: each stored file is read again only when
//   a stat says it changed.
//   Interface indexes: 2, 3, ... in order (1 is the loopback interface).
// - Dial-up adapters: one "WAN (PPP/SLIP) Interface" per connection that is up, kept in
//   <root>/net/ppp so that every process sees them. The Remote Access Service calls
//   setPppAdapter when a connection reaches the connected state and clearPppAdapter when it
//   ends. Interface index: 0x10000 + the connection's number. Listed after the LAN adapters.
// - The address table: the loopback address 127.0.0.1 (interface 1), then every address of
//   every adapter.
// - The forward table: <root>/net/routes; while it does not exist, the routes Windows 2000
//   makes for the adapters (all with metric 1); route add stores it with the new route.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace host::net {

constexpr std::uint32_t kLoopbackIndex = 1;
constexpr std::uint32_t kPppIndexBase = 0x10000;
constexpr std::uint32_t kTypeEthernet = 6;  // MIB_IF_TYPE_ETHERNET
constexpr std::uint32_t kTypePpp = 23;      // MIB_IF_TYPE_PPP

struct AddressEntry {
  std::uint32_t address = 0;
  std::uint32_t mask = 0;
};

struct Adapter {
  std::string name;         // AdapterName
  std::string description;  // Description
  std::uint32_t index = 0;
  std::uint32_t type = kTypeEthernet;
  std::array<std::uint8_t, 6> mac{};
  std::vector<AddressEntry> addresses;  // at least one (0.0.0.0 when none)
  std::uint32_t gateway = 0;            // 0: none
};

struct AddressRow {
  std::uint32_t address = 0, index = 0, mask = 0, broadcast = 0;
};

struct Route {
  std::uint32_t dest = 0, mask = 0, nextHop = 0, ifIndex = 0, metric = 1;
  std::uint32_t type = 3;   // 3 direct (next hop on the link), 4 indirect
  std::uint32_t proto = 2;  // 2 local, 3 network management (route add)
};

// Every adapter: LAN adapters in order, then the dial-up adapters by index.
std::vector<Adapter> adapters();
// Lines of host.ini [adapters] (or net/adapters) that could not be read, with the reason.
std::vector<std::string> adapterWarnings();

std::vector<AddressRow> addressTable();
std::vector<Route> routes();

enum class RouteResult { Added, Exists, NoInterface, BadMask };
// Adds dest/mask through gateway with a metric, on the interface whose address is the gateway
// or whose subnet holds it; fails when no interface reaches the gateway or when dest has bits
// outside the mask. A route is the same route when destination, mask, gateway and metric are
// equal (so a metric-2 copy of a metric-1 route is a new route). Thread- and process-safe.
RouteResult addRoute(std::uint32_t dest, std::uint32_t mask, std::uint32_t gateway, std::uint32_t metric);

// The dial-up adapter of connection `number` (0, 1, ...) with its address and mask.
void setPppAdapter(unsigned number, std::uint32_t address, std::uint32_t mask = 0xFFFFFFFFu);
void clearPppAdapter(unsigned number);

// Stores the snapshot of the real interfaces in a root being made.
void writeAdapterSnapshot(const std::filesystem::path& root);
// Throws the stored forward table and adapter snapshot away: reads then make them from the
// adapters and the real interfaces.
void reseed();

// Strict dotted quad: four decimal numbers 0..255 without signs, blanks or leading zeros.
bool parseDottedQuad(std::string_view text, std::uint32_t& out);
std::string dottedQuad(std::uint32_t address);

}  // namespace host::net
