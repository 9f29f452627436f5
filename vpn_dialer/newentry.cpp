#include "vpn_dialer/newentry.h"

#include <algorithm>
#include <cstring>

#include "vcl/sysutils.h"
#include "win32/buffers.h"

namespace {

constexpr const char* kProposalBase = "Virtual Private Connection";
constexpr DWORD kVpnFrameSize = 7;

}  // namespace

bool SameEntryName(const std::string& a, const std::string& b) { return vcl::SameText(a, b); }

std::string ProposeEntryName(const std::vector<std::string>& names) {
  auto taken = [&](const std::string& candidate) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameEntryName(n, candidate); });
  };
  std::string candidate = kProposalBase;
  // One more candidate than there are names is always free.
  for (std::size_t n = 1; taken(candidate); ++n) candidate = std::string(kProposalBase) + " " + std::to_string(n);
  return candidate;
}

DWORD NewVpnEntryOptions(bool previewUserPw) {
  DWORD options = RASEO_RemoteDefaultGateway | RASEO_DisableLcpExtensions | RASEO_ModemLights | RASEO_SwCompression |
                  RASEO_RequireEncryptedPw | RASEO_RequireDataEncryption | RASEO_ShowDialingProgress |
                  RASEO_RequireCHAP | RASEO_RequireMsCHAP | RASEO_RequireMsCHAP2;
  if (previewUserPw) options |= RASEO_PreviewUserPw;
  return options;
}

void FillNewVpnEntry(RASENTRYA& entry, const std::string& host, const std::string& deviceType,
                     const std::string& deviceName, bool previewUserPw) {
  std::memset(&entry, 0, sizeof entry);
  entry.dwSize = sizeof(RASENTRYA);
  entry.dwfOptions = NewVpnEntryOptions(previewUserPw);
  win32::putField(entry.szLocalPhoneNumber, host);
  entry.dwFrameSize = kVpnFrameSize;
  entry.dwfNetProtocols = RASNP_Ip;
  entry.dwFramingProtocol = RASFP_Ppp;
  win32::putField(entry.szDeviceType, deviceType);
  win32::putField(entry.szDeviceName, deviceName);
}

void PutCredentials(RASDIALPARAMSA& params, const std::string& userName, const std::string& password) {
  win32::putField(params.szUserName, userName);
  win32::putField(params.szPassword, password);
}

FirstDialValues FirstDialSetting(bool checked, int itemIndex, const std::string& selectedText) {
  FirstDialValues v;
  if (checked && itemIndex != 0) {
    v.firstDial = 1;
    v.fdName = itemIndex < 0 ? std::string() : selectedText;
  }
  return v;
}

FirstDialChoice OpeningFirstDialChoice(const std::vector<std::string>& items, bool firstDial,
                                       const std::string& fdName) {
  FirstDialChoice c;
  if (firstDial) {
    auto it = std::find(items.begin(), items.end(), fdName);
    if (it != items.end()) {
      c.itemIndex = static_cast<int>(it - items.begin());
      c.checked = true;
      return c;
    }
  }
  c.itemIndex = items.size() > 2 ? 1 : 0;
  c.checked = false;
  return c;
}

int WizardNextPage(int page, bool win9x) {
  switch (page) {
    case 1: return 2;
    case 2: return 3;
    case 3: return win9x ? 4 : 5;
    case 4: return 5;
    default: return 0;
  }
}

int WizardBackPage(int page, bool win9x) {
  switch (page) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return win9x ? 4 : 3;
    default: return 0;
  }
}
