// Plain rules of dialling that need no form: the command line of the system's dial-up program,
// the redial settings that the system's dial-up networking keeps for an entry, and the caps on
// typed credentials.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "win32/types.h"

// "rasphone.exe -d "<name>"", or "rasphone.exe" alone for a name that could change what the
// command says: a byte of 0x80 or above, a double quote or a control byte.
std::string RasphoneCommandLine(const std::string& entryName);

// The automatic redials and the seconds between them for one dial.
struct RedialSettings {
  int Limit = 10;  // 1 to 100
  int Delay = 5;   // 5 to 600
};

// One registry value as it was read: whether it exists (and fits 256 bytes) and its bytes.
struct RawValue {
  bool Present = false;
  std::uint8_t Bytes[256] = {};
  std::size_t Size = 0;
};

// The settings from the two values: the first byte of RedialAttempts, the first two bytes of
// RedialWait as a little-endian number; bytes a value does not hold read as 0, and a value out
// of range, or absent, gives the default.
RedialSettings RedialSettingsFrom(const RawValue& attempts, const RawValue& wait);

// Reads value `name` of an open key as raw bytes whatever its data type; a value longer than
// 256 bytes, or one that cannot be read, counts as absent.
RawValue ReadRawValue(HKEY key, const char* name);

// Reads HKEY_CURRENT_USER "RemoteAccess\Profile\<entry>" (never created); no key: defaults.
RedialSettings ReadRedialSettings(const std::string& entryName);

// Typed user names and passwords are stored cut to this many characters (the record fields
// without their terminating zero).
constexpr std::size_t kCredentialChars = 256;
std::string CutCredential(const std::string& text);
