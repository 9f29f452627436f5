#include "vpn_dialer/settings.h"

#include "vpn_dialer/Main.h"

using namespace vcl;

AnsiString ProgramKeyPath() { return AnsiString("\\") + TUNVIA_KEY; }

AnsiString EntryKeyPath(const AnsiString& entryName) { return ProgramKeyPath() + "\\" + entryName; }

AnsiString ReadDefaultEntry() {
  TRegistry reg;
  reg.RootKey = HKEY_CURRENT_USER;
  if (!reg.OpenKey(ProgramKeyPath(), true)) return AnsiString();
  return reg.ReadString("DefaultEntry");
}

void WriteDefaultEntry(const AnsiString& name) {
  TRegistry reg;
  reg.RootKey = HKEY_CURRENT_USER;
  if (reg.OpenKey(ProgramKeyPath(), true)) reg.WriteString("DefaultEntry", name);
}

void DeleteEntryKey(const AnsiString& entryName) {
  TRegistry reg;
  reg.RootKey = HKEY_CURRENT_USER;
  reg.DeleteKey(EntryKeyPath(entryName));
}

bool FlagIsSet(TRegistry& reg, const AnsiString& name) {
  if (!reg.ValueExists(name) || reg.GetDataType(name) != rdInteger) return false;
  return reg.ReadInteger(name) == 1;
}

AnsiString ReadTextOrEmpty(TRegistry& reg, const AnsiString& name) {
  TRegDataType type = reg.GetDataType(name);
  if (type != rdString && type != rdExpandString) return AnsiString();
  return reg.ReadString(name);
}
