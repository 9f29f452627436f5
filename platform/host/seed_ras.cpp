#include "host/hive.h"
#include "host/ini.h"
#include "host/ras_store.h"
#include "host/seed.h"

namespace host::seed {

namespace {

constexpr const char* kModemEntry = "Dial-up ISP";
constexpr const char* kVpnEntry = "Tavo Office VPN";

bool isNineX(WindowsVersion v) {
  return v == WindowsVersion::Win95 || v == WindowsVersion::Win98 || v == WindowsVersion::WinMe;
}

}  // namespace

// A VPN device and a modem; one dial-up entry on the modem and one VPN entry on the VPN device,
// with a dial script under which the VPN entry connects. On Windows 9x the VPN entry dials the
// modem entry first (the client's own settings of the entry). No stored credentials.
void seedRas(const std::filesystem::path& root, WindowsVersion version) {
  ras::writeDevices(root / "host.ini", {{"vpn", "Microsoft VPN Adapter"}, {"modem", "Standard 56000 bps Modem"}});
  ras::Entry isp;
  isp.name = kModemEntry;
  isp.options = 0x00000318;  // remote default gateway, IP header and software compression, modem lights
  isp.phoneNumber = "5550123";
  isp.frameSize = 1500;
  isp.netProtocols = 4;     // TCP/IP
  isp.framingProtocol = 1;  // PPP
  isp.deviceType = "modem";
  isp.deviceName = "Standard 56000 bps Modem";

  ras::Entry vpn;
  vpn.name = kVpnEntry;
  // Remote default gateway, no LCP extensions, modem lights, software compression, encrypted
  // password and data, preview of user name and password, dialling progress, CHAP, MS-CHAP
  // and MS-CHAP v2: what the client's wizard writes for a new VPN entry.
  vpn.options = 0x3D001730;
  vpn.phoneNumber = "vpn.tavo.example";
  vpn.frameSize = 7;
  vpn.netProtocols = 4;
  vpn.framingProtocol = 1;
  vpn.deviceType = "vpn";
  vpn.deviceName = "Microsoft VPN Adapter";
  ras::writePhonebook(root, {isp, vpn});

  IniFile::update(root / "host.ini", [](IniFile& ini) {
    const std::string section = std::string("dial:") + kVpnEntry;
    ini.set(section, "steps", "0:0:0,200:1:0,300:2:0,400:3:0,200:4:0,300:5:0,600:14:0,400:0x2000:0");
    ini.set(section, "address", "10.8.0.2");
    return true;
  });

  if (isNineX(version)) {
    reg::Hive cu(reg::hivePath(root, reg::Root::CurrentUser), reg::Root::CurrentUser);
    cu.modify([](reg::Key& k) {
      reg::Key& entry = k.createPath({"Software", "Tavo", "Tunvia", kVpnEntry});
      entry.set("Prompt", reg::kDword, reg::dwordData(0));
      entry.set("FirstDial", reg::kDword, reg::dwordData(1));
      entry.set("FDName", reg::kSz, reg::szData(kModemEntry));
      return true;
    });
  }
}

}  // namespace host::seed
