// What the Remote Access Service keeps under the host root:
//
// - ras/rasphone.pbk, the phone book: INI text, one section per entry named after it (names
//   compare without regard to case), keys Options (0x hex), CountryID, CountryCode, AreaCode,
//   PhoneNumber, AlternateOffset, IpAddress, DnsAddress, DnsAltAddress, WinsAddress,
//   WinsAltAddress (dotted quads), FrameSize, NetProtocols, FramingProtocol, Script,
//   AutodialDll, AutodialFunc, DeviceType, DeviceName, X25PadType, X25Address,
//   X25Facilities, X25UserData, Channels, Reserved1, Reserved2. Texts are stored with
//   %XX escapes for '%', control bytes and blanks at either end. A file that does not parse
//   is reported (PhonebookError) and never rewritten.
// - ras/credentials (mode 0600): per entry the stored user name, domain and password. Never
//   printed or logged; buffers that held it are wiped.
// - ras/connections: the active connections of every process, changed under its lock.
// - host.ini: [rasdevices] "deviceN = type,name" (the RAS devices, in key order) and
//   [dial:<entry>] "steps = delay:state:error,..." (delay in ms from the previous step, state
//   and error decimal or 0x hex; the dial ends at the first step with an error, or at
//   RASCS_Connected; a later step of state RASCS_Disconnected drops the line),
//   "address = a.b.c.d" (the connection's address on its PPP/SLIP adapter) and "refuse = N"
//   (RasDialA returns error N at once, with the handle of the half-made connection written,
//   which the caller must hang up). [dial] holds the same keys for entries without a section
//   of their own.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace host::ras {

// A string that wipes its bytes when it goes away or is cleared (passwords).
class Secret {
 public:
  Secret() = default;
  explicit Secret(const std::string& s) : s_(s) {}
  Secret(const Secret& o) : s_(o.s_) {}
  Secret& operator=(const Secret& o) {
    if (this != &o) {
      wipe();
      s_ = o.s_;
    }
    return *this;
  }
  ~Secret() { wipe(); }
  void assign(const char* data, std::size_t n) {
    wipe();
    s_.assign(data, n);
  }
  void wipe();
  const std::string& str() const { return s_; }
  bool empty() const { return s_.empty(); }

 private:
  std::string s_;
};
// Overwrites a buffer so that the compiler cannot drop the stores.
void wipeMemory(void* p, std::size_t n);

struct Entry {
  std::string name;
  std::uint32_t options = 0, countryId = 0, countryCode = 0;
  std::string areaCode, phoneNumber;
  std::uint32_t alternateOffset = 0;
  std::array<std::uint8_t, 4> ip{}, dns{}, dnsAlt{}, wins{}, winsAlt{};
  std::uint32_t frameSize = 0, netProtocols = 0, framingProtocol = 0;
  std::string script, autodialDll, autodialFunc, deviceType, deviceName, x25PadType, x25Address, x25Facilities,
      x25UserData;
  std::uint32_t channels = 0, reserved1 = 0, reserved2 = 0;
};

// Phone book failures, with the RAS error code the calls report.
class PhonebookError : public std::runtime_error {
 public:
  PhonebookError(const std::string& what, std::uint32_t code) : std::runtime_error(what), code_(code) {}
  std::uint32_t code() const { return code_; }

 private:
  std::uint32_t code_;
};

inline constexpr std::uint32_t kCannotOpen = 621, kCannotWrite = 624, kCorrupt = 625;

// A valid entry name: 1 to 256 bytes, no control bytes, none of \ / : * ? " < > | [ ],
// not starting with '.', no blanks at either end.
bool validEntryName(const std::string& name);
bool sameName(const std::string& a, const std::string& b);

std::filesystem::path phonebookPath(const std::filesystem::path& hostRoot);
// Phone book text <-> entries. parse throws PhonebookError (kCorrupt) with the line.
std::vector<Entry> parsePhonebook(const std::string& text, const std::string& label);
std::string phonebookText(const std::vector<Entry>& entries);

// The entries of the current root's phone book in file order (cached by the file's identity).
// An absent file is an empty phone book. Throws PhonebookError.
std::shared_ptr<const std::vector<Entry>> entries();
// Under the phone book's lock, on a fresh read: runs `change`, and writes the result when it
// returns true. Throws PhonebookError (a corrupt file is left as it is).
void modifyEntries(const std::function<bool(std::vector<Entry>&)>& change);
// Writes a phone book for another root (the seed).
void writePhonebook(const std::filesystem::path& hostRoot, const std::vector<Entry>& entries);

// ---- credentials ----
struct Credentials {
  std::string user, domain;
  Secret password;
  bool hasPassword = false;
};
// False when none are stored for the entry.
bool credentials(const std::string& entry, Credentials& out);
// Stores user and domain; the password when `password` is given, removes it when null.
void setCredentials(const std::string& entry, const std::string& user, const std::string& domain,
                    const Secret* password);
void renameCredentials(const std::string& from, const std::string& to);
void removeCredentials(const std::string& entry);
// For display: each entry with stored credentials, its user name and whether a password is kept.
struct CredentialSummary {
  std::string entry, user;
  bool hasPassword = false;
};
std::vector<CredentialSummary> credentialSummaries();

// ---- devices ----
struct Device {
  std::string type, name;
};
std::vector<Device> devices();
// host.ini lines of the given devices (for the seed).
void writeDevices(const std::filesystem::path& hostIni, const std::vector<Device>& devices);

// ---- connections ----
struct Connection {
  std::uint32_t handle = 0;
  std::string entry, deviceType, deviceName;
  std::uint32_t state = 0, error = 0;
  int pid = 0;     // the process that dials it (0 once connected or failed)
  int link = -1;   // the PPP/SLIP adapter number while connected
  std::uint32_t address = 0;
};
// The connections in the order they were dialled. A dial whose process is gone is dropped.
std::vector<Connection> connections();
// The connection with that handle, as connections() would list it; false when there is none.
bool connection(std::uint32_t handle, Connection& out);
// Under the table's lock: runs `change` on the current table; writes it when it returns true.
// `nextHandle` is the next free connection handle (shared by all processes).
void modifyConnections(const std::function<bool(std::vector<Connection>&, std::uint32_t& nextHandle)>& change);

// ---- dial scripts ----
struct DialStep {
  std::uint64_t delay = 0;
  std::uint32_t state = 0, error = 0;
};
// The steps for an entry: its [dial:<entry>] section, else [dial], else the default (the usual
// states to RASCS_Connected in three seconds). Malformed steps text gives the default too,
// with `problem` set.
std::vector<DialStep> dialScript(const std::string& entry, std::string* problem = nullptr);
std::vector<DialStep> defaultDialScript();
// The connection's address ([dial:<entry>] or [dial] "address"); 10.8.0.(2+link) by default.
std::uint32_t dialAddress(const std::string& entry, int link);
// The error RasDialA refuses the entry's dial with ("refuse"); 0 when it dials.
std::uint32_t dialRefusal(const std::string& entry);

}  // namespace host::ras
