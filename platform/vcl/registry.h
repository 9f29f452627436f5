// The class library's registry class, on the registry functions of win32/advapi32.h.
//
// As the library does it: a key path that begins with a backslash is taken from RootKey,
// any other path from the current key (or from RootKey when no key is open); a missing string
// value reads as ""; a value of the wrong type raises ERegistryException "Invalid data type
// for '<name>'", a failed read "Failed to get data for '<name>'", a failed write "Failed to
// set data for '<name>'". The destructor closes the open key.
#pragma once

#include "vcl/classes.h"
#include "vcl/property.h"
#include "vcl/sysutils.h"
#include "win32/advapi32.h"

namespace vcl {

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  int DataSize = 0;
};

struct TRegKeyInfo {
  int NumSubKeys = 0;
  int MaxSubKeyLen = 0;
  int NumValues = 0;
  int MaxValueLen = 0;
  int MaxDataLen = 0;
};

class TRegistry : public TObject {
  VCL_SELF(TRegistry);

 public:
  // RootKey HKEY_CURRENT_USER, Access KEY_ALL_ACCESS.
  TRegistry();
  explicit TRegistry(unsigned AAccess);
  ~TRegistry() override;
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;
  AnsiString ClassName() const override { return "TRegistry"; }

  HKEY GetRootKey() const { return rootKey_; }
  void SetRootKey(HKEY key);  // closes the open key when the root changes
  HKEY GetCurrentKey() const { return currentKey_; }
  AnsiString GetCurrentPath() const { return currentPath_; }
  unsigned GetAccess() const { return access_; }
  void SetAccess(unsigned a) { access_ = a; }
  bool GetLazyWrite() const { return lazyWrite_; }
  void SetLazyWrite(bool v) { lazyWrite_ = v; }

  VCL_PROPERTY(RootKey, GetRootKey, SetRootKey);
  VCL_READONLY(CurrentKey, GetCurrentKey);
  VCL_READONLY(CurrentPath, GetCurrentPath);
  VCL_PROPERTY(Access, GetAccess, SetAccess);
  VCL_PROPERTY(LazyWrite, GetLazyWrite, SetLazyWrite);

  // Opens Key with Access (creating it, and the keys on the way, when CanCreate) and makes it
  // the current key; false when it cannot be opened. CurrentPath becomes the path from the root.
  bool OpenKey(const AnsiString& Key, bool CanCreate);
  // Opens with KEY_READ; on success Access becomes KEY_READ.
  bool OpenKeyReadOnly(const AnsiString& Key);
  void CloseKey();
  // Raises "Failed to create key <Key>" when the key cannot be created.
  bool CreateKey(const AnsiString& Key);
  // Deletes Key with all its subkeys.
  bool DeleteKey(const AnsiString& Key);
  bool DeleteValue(const AnsiString& Name);
  bool KeyExists(const AnsiString& Key);
  bool ValueExists(const AnsiString& Name);
  bool HasSubKeys();
  bool GetKeyInfo(TRegKeyInfo& Value);
  bool GetDataInfo(const AnsiString& ValueName, TRegDataInfo& Value);
  int GetDataSize(const AnsiString& ValueName);  // -1 when the value does not exist
  TRegDataType GetDataType(const AnsiString& ValueName);
  // Names of the current key's subkeys / values in the registry's order (the list is cleared
  // first; empty when no key is open).
  void GetKeyNames(TStrings* Strings);
  void GetValueNames(TStrings* Strings);

  AnsiString ReadString(const AnsiString& Name);
  int ReadInteger(const AnsiString& Name);
  bool ReadBool(const AnsiString& Name);
  // Copies a REG_BINARY (or unknown-type) value; returns its size, 0 when absent. A value of
  // another type, or larger than BufSize, raises "Invalid data type".
  int ReadBinaryData(const AnsiString& Name, void* Buffer, int BufSize);

  void WriteString(const AnsiString& Name, const AnsiString& Value);
  void WriteExpandString(const AnsiString& Name, const AnsiString& Value);
  void WriteInteger(const AnsiString& Name, int Value);
  void WriteBool(const AnsiString& Name, bool Value);
  void WriteBinaryData(const AnsiString& Name, const void* Buffer, int BufSize);

 private:
  HKEY baseKey(bool relative) const;
  HKEY getKey(const AnsiString& Key);
  void changeKey(HKEY key, const AnsiString& path);
  int getData(const AnsiString& Name, void* Buffer, int BufSize, TRegDataType& RegData);
  void putData(const AnsiString& Name, const void* Buffer, int BufSize, TRegDataType RegData);

  HKEY rootKey_;
  HKEY currentKey_ = nullptr;
  AnsiString currentPath_;
  unsigned access_;
  bool lazyWrite_ = true;
};

}  // namespace vcl
