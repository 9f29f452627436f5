#include "vcl/registry.h"

#include <cstring>
#include <vector>

namespace vcl {
namespace {

bool isRelative(const AnsiString& key) { return !(key.Length() > 0 && key[1] == '\\'); }

AnsiString withoutLeadingBackslash(const AnsiString& key) {
  return isRelative(key) ? key : key.SubString(2, key.Length() - 1);
}

TRegDataType toRegData(DWORD type) {
  switch (type) {
    case REG_SZ: return rdString;
    case REG_EXPAND_SZ: return rdExpandString;
    case REG_DWORD: return rdInteger;
    case REG_BINARY: return rdBinary;
    default: return rdUnknown;
  }
}

DWORD toRegType(TRegDataType d) {
  switch (d) {
    case rdString: return REG_SZ;
    case rdExpandString: return REG_EXPAND_SZ;
    case rdInteger: return REG_DWORD;
    case rdBinary: return REG_BINARY;
    default: return REG_NONE;
  }
}

[[noreturn]] void readError(const AnsiString& name) {
  throw ERegistryException(AnsiString::Format("Invalid data type for '%s'", name.c_str()));
}

}  // namespace

TRegistry::TRegistry() : TRegistry(KEY_ALL_ACCESS) {}

TRegistry::TRegistry(unsigned AAccess) : rootKey_(HKEY_CURRENT_USER), access_(AAccess) {}

TRegistry::~TRegistry() { CloseKey(); }

void TRegistry::SetRootKey(HKEY key) {
  if (key == rootKey_) return;
  CloseKey();
  rootKey_ = key;
}

HKEY TRegistry::baseKey(bool relative) const { return (currentKey_ == nullptr || !relative) ? rootKey_ : currentKey_; }

HKEY TRegistry::getKey(const AnsiString& Key) {
  bool relative = isRelative(Key);
  AnsiString s = withoutLeadingBackslash(Key);
  HKEY result = nullptr;
  if (RegOpenKeyExA(baseKey(relative), s.c_str(), 0, access_, &result) != ERROR_SUCCESS) result = nullptr;
  return result;
}

void TRegistry::changeKey(HKEY key, const AnsiString& path) {
  CloseKey();
  currentKey_ = key;
  currentPath_ = path;
}

bool TRegistry::OpenKey(const AnsiString& Key, bool CanCreate) {
  bool relative = isRelative(Key);
  AnsiString s = withoutLeadingBackslash(Key);
  HKEY temp = nullptr;
  bool ok;
  if (!CanCreate || s.IsEmpty()) {
    ok = RegOpenKeyExA(baseKey(relative), s.c_str(), 0, access_, &temp) == ERROR_SUCCESS;
  } else {
    DWORD disposition = 0;
    ok = RegCreateKeyExA(baseKey(relative), s.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access_, nullptr, &temp,
                         &disposition) == ERROR_SUCCESS;
  }
  if (ok) {
    if (currentKey_ != nullptr && relative) s = currentPath_ + "\\" + s;
    changeKey(temp, s);
  }
  return ok;
}

bool TRegistry::OpenKeyReadOnly(const AnsiString& Key) {
  bool relative = isRelative(Key);
  AnsiString s = withoutLeadingBackslash(Key);
  HKEY temp = nullptr;
  bool ok = RegOpenKeyExA(baseKey(relative), s.c_str(), 0, KEY_READ, &temp) == ERROR_SUCCESS;
  if (ok) {
    access_ = KEY_READ;
    if (currentKey_ != nullptr && relative) s = currentPath_ + "\\" + s;
    changeKey(temp, s);
  }
  return ok;
}

void TRegistry::CloseKey() {
  if (currentKey_ == nullptr) return;
  if (!lazyWrite_) RegFlushKey(currentKey_);
  RegCloseKey(currentKey_);
  currentKey_ = nullptr;
  currentPath_ = "";
}

bool TRegistry::CreateKey(const AnsiString& Key) {
  bool relative = isRelative(Key);
  AnsiString s = withoutLeadingBackslash(Key);
  HKEY temp = nullptr;
  DWORD disposition = 0;
  bool ok = RegCreateKeyExA(baseKey(relative), s.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                            nullptr, &temp, &disposition) == ERROR_SUCCESS;
  if (!ok) throw ERegistryException(AnsiString::Format("Failed to create key %s", Key.c_str()));
  RegCloseKey(temp);
  return ok;
}

bool TRegistry::DeleteKey(const AnsiString& Key) {
  bool relative = isRelative(Key);
  AnsiString s = withoutLeadingBackslash(Key);
  HKEY oldKey = currentKey_;
  HKEY doomed = getKey(Key);
  if (doomed != nullptr) {
    // Subkeys first, last one first, each relative to the key being deleted.
    currentKey_ = doomed;
    try {
      TRegKeyInfo info;
      if (GetKeyInfo(info)) {
        std::vector<char> name(static_cast<std::size_t>(info.MaxSubKeyLen) + 1);
        for (int i = info.NumSubKeys - 1; i >= 0; --i) {
          DWORD len = static_cast<DWORD>(name.size());
          if (RegEnumKeyExA(doomed, static_cast<DWORD>(i), name.data(), &len, nullptr, nullptr, nullptr, nullptr) ==
              ERROR_SUCCESS)
            DeleteKey(AnsiString(name.data()));
        }
      }
    } catch (...) {
      currentKey_ = oldKey;
      RegCloseKey(doomed);
      throw;
    }
    currentKey_ = oldKey;
    RegCloseKey(doomed);
  }
  return RegDeleteKeyA(baseKey(relative), s.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(const AnsiString& Name) {
  return RegDeleteValueA(currentKey_, Name.c_str()) == ERROR_SUCCESS;
}

bool TRegistry::KeyExists(const AnsiString& Key) {
  unsigned old = access_;
  access_ = STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
  HKEY temp = getKey(Key);
  access_ = old;
  if (temp != nullptr) RegCloseKey(temp);
  return temp != nullptr;
}

bool TRegistry::ValueExists(const AnsiString& Name) {
  TRegDataInfo info;
  return GetDataInfo(Name, info);
}

bool TRegistry::HasSubKeys() {
  TRegKeyInfo info;
  return GetKeyInfo(info) && info.NumSubKeys > 0;
}

bool TRegistry::GetKeyInfo(TRegKeyInfo& Value) {
  Value = TRegKeyInfo{};
  DWORD subKeys = 0, maxSub = 0, values = 0, maxName = 0, maxData = 0;
  bool ok = RegQueryInfoKeyA(currentKey_, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &values, &maxName,
                             &maxData, nullptr, nullptr) == ERROR_SUCCESS;
  if (ok) {
    Value.NumSubKeys = static_cast<int>(subKeys);
    Value.MaxSubKeyLen = static_cast<int>(maxSub);
    Value.NumValues = static_cast<int>(values);
    Value.MaxValueLen = static_cast<int>(maxName);
    Value.MaxDataLen = static_cast<int>(maxData);
  }
  return ok;
}

bool TRegistry::GetDataInfo(const AnsiString& ValueName, TRegDataInfo& Value) {
  Value = TRegDataInfo{};
  DWORD type = REG_NONE, size = 0;
  bool ok = RegQueryValueExA(currentKey_, ValueName.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
  if (ok) {
    Value.RegData = toRegData(type);
    Value.DataSize = static_cast<int>(size);
  }
  return ok;
}

int TRegistry::GetDataSize(const AnsiString& ValueName) {
  TRegDataInfo info;
  return GetDataInfo(ValueName, info) ? info.DataSize : -1;
}

TRegDataType TRegistry::GetDataType(const AnsiString& ValueName) {
  TRegDataInfo info;
  return GetDataInfo(ValueName, info) ? info.RegData : rdUnknown;
}

void TRegistry::GetKeyNames(TStrings* Strings) {
  Strings->Clear();
  TRegKeyInfo info;
  if (!GetKeyInfo(info)) return;
  std::vector<char> name(static_cast<std::size_t>(info.MaxSubKeyLen) + 1);
  for (int i = 0; i < info.NumSubKeys; ++i) {
    DWORD len = static_cast<DWORD>(name.size());
    name[0] = '\0';
    RegEnumKeyExA(currentKey_, static_cast<DWORD>(i), name.data(), &len, nullptr, nullptr, nullptr, nullptr);
    Strings->Add(AnsiString(name.data()));
  }
}

void TRegistry::GetValueNames(TStrings* Strings) {
  Strings->Clear();
  TRegKeyInfo info;
  if (!GetKeyInfo(info)) return;
  std::vector<char> name(static_cast<std::size_t>(info.MaxValueLen) + 1);
  for (int i = 0; i < info.NumValues; ++i) {
    DWORD len = static_cast<DWORD>(name.size());
    name[0] = '\0';
    RegEnumValueA(currentKey_, static_cast<DWORD>(i), name.data(), &len, nullptr, nullptr, nullptr, nullptr);
    Strings->Add(AnsiString(name.data()));
  }
}

int TRegistry::getData(const AnsiString& Name, void* Buffer, int BufSize, TRegDataType& RegData) {
  DWORD type = REG_NONE;
  DWORD size = static_cast<DWORD>(BufSize);
  if (RegQueryValueExA(currentKey_, Name.c_str(), nullptr, &type, static_cast<LPBYTE>(Buffer), &size) != ERROR_SUCCESS)
    throw ERegistryException(AnsiString::Format("Failed to get data for '%s'", Name.c_str()));
  RegData = toRegData(type);
  return static_cast<int>(size);
}

void TRegistry::putData(const AnsiString& Name, const void* Buffer, int BufSize, TRegDataType RegData) {
  if (RegSetValueExA(currentKey_, Name.c_str(), 0, toRegType(RegData), static_cast<const BYTE*>(Buffer),
                     static_cast<DWORD>(BufSize)) != ERROR_SUCCESS)
    throw ERegistryException(AnsiString::Format("Failed to set data for '%s'", Name.c_str()));
}

AnsiString TRegistry::ReadString(const AnsiString& Name) {
  int len = GetDataSize(Name);
  if (len <= 0) return AnsiString();
  std::vector<char> buf(static_cast<std::size_t>(len) + 1, '\0');
  TRegDataType regData = rdUnknown;
  getData(Name, buf.data(), len, regData);
  if (regData != rdString && regData != rdExpandString) readError(Name);
  return AnsiString(buf.data());  // up to the first zero
}

int TRegistry::ReadInteger(const AnsiString& Name) {
  std::int32_t v = 0;
  TRegDataType regData = rdUnknown;
  getData(Name, &v, sizeof v, regData);
  if (regData != rdInteger) readError(Name);
  return v;
}

bool TRegistry::ReadBool(const AnsiString& Name) { return ReadInteger(Name) != 0; }

int TRegistry::ReadBinaryData(const AnsiString& Name, void* Buffer, int BufSize) {
  TRegDataInfo info;
  if (!GetDataInfo(Name, info)) return 0;
  int size = info.DataSize;
  if ((info.RegData == rdBinary || info.RegData == rdUnknown) && size <= BufSize) {
    TRegDataType regData = rdUnknown;
    getData(Name, Buffer, size, regData);
    return size;
  }
  readError(Name);
}

void TRegistry::WriteString(const AnsiString& Name, const AnsiString& Value) {
  putData(Name, Value.c_str(), Value.Length() + 1, rdString);
}

void TRegistry::WriteExpandString(const AnsiString& Name, const AnsiString& Value) {
  putData(Name, Value.c_str(), Value.Length() + 1, rdExpandString);
}

void TRegistry::WriteInteger(const AnsiString& Name, int Value) {
  std::int32_t v = Value;
  putData(Name, &v, sizeof v, rdInteger);
}

void TRegistry::WriteBool(const AnsiString& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

void TRegistry::WriteBinaryData(const AnsiString& Name, const void* Buffer, int BufSize) {
  putData(Name, Buffer, BufSize, rdBinary);
}

}  // namespace vcl
