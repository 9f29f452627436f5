#include "host/ras_store.h"
#include "host/seed.h"

namespace host::seed {

// A VPN device and a modem, and one dial-up entry on the modem. No stored credentials.
void seedRas(const std::filesystem::path& root, WindowsVersion version) {
  (void)version;
  ras::writeDevices(root / "host.ini", {{"vpn", "Microsoft VPN Adapter"}, {"modem", "Standard 56000 bps Modem"}});
  ras::Entry isp;
  isp.name = "Dial-up ISP";
  isp.options = 0x00000318;  // remote default gateway, IP header and software compression, modem lights
  isp.phoneNumber = "5550123";
  isp.frameSize = 1500;
  isp.netProtocols = 4;     // TCP/IP
  isp.framingProtocol = 1;  // PPP
  isp.deviceType = "modem";
  isp.deviceName = "Standard 56000 bps Modem";
  ras::writePhonebook(root, {isp});
}

}  // namespace host::seed
