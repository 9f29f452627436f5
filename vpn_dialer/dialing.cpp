#include "vpn_dialer/dialing.h"

#include <cstring>

#include "win32/advapi32.h"
#include "win32/beyond_windows.h"

std::string RasphoneCommandLine(const std::string& entryName) {
  for (unsigned char c : entryName)
    if (c >= 0x80 || c == '"' || c < 0x20) return "rasphone.exe";
  return "rasphone.exe -d \"" + entryName + "\"";
}

RedialSettings RedialSettingsFrom(const RawValue& attempts, const RawValue& wait) {
  RedialSettings s;
  if (attempts.Present) {
    int limit = attempts.Size >= 1 ? attempts.Bytes[0] : 0;
    s.Limit = limit < 1 || limit > 100 ? 10 : limit;
  }
  if (wait.Present) {
    int lo = wait.Size >= 1 ? wait.Bytes[0] : 0;
    int hi = wait.Size >= 2 ? wait.Bytes[1] : 0;
    int delay = lo + 256 * hi;
    s.Delay = delay < 5 || delay > 600 ? 5 : delay;
  }
  return s;
}

RawValue ReadRawValue(HKEY key, const char* name) {
  RawValue v;
  DWORD type = 0, size = sizeof v.Bytes;
  if (RegQueryValueExA(key, name, nullptr, &type, v.Bytes, &size) != ERROR_SUCCESS) {
    std::memset(v.Bytes, 0, sizeof v.Bytes);  // a value too long for the buffer may have left bytes
    return v;
  }
  v.Present = true;
  v.Size = size;
  return v;
}

RedialSettings ReadRedialSettings(const std::string& entryName) {
  win32::ScopedHKey key;
  std::string path = "RemoteAccess\\Profile\\" + entryName;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, key.out()) != ERROR_SUCCESS) return {};
  return RedialSettingsFrom(ReadRawValue(key.get(), "RedialAttempts"), ReadRawValue(key.get(), "RedialWait"));
}

std::string CutCredential(const std::string& text) {
  return text.size() > kCredentialChars ? text.substr(0, kCredentialChars) : text;
}
