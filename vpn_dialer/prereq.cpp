#include "vpn_dialer/prereq.h"

#include "vcl/registry.h"
#include "vpn_dialer/settings.h"
#include "win32/kernel32.h"

using namespace vcl;

namespace {

constexpr const char* kClassNet = "\\System\\CurrentControlSet\\Services\\Class\\Net";
constexpr const char* kEnumRootNet = "\\Enum\\Root\\Net";

// The subkey names of an HKEY_LOCAL_MACHINE key; empty when it cannot be opened.
void subKeys(const AnsiString& path, TStringList& out) {
  out.Clear();
  TRegistry reg(KEY_READ);
  reg.RootKey = HKEY_LOCAL_MACHINE;
  if (reg.OpenKeyReadOnly(path)) reg.GetKeyNames(&out);
}

}  // namespace

DialUpClasses FindDialUpClasses() {
  DialUpClasses found;
  TStringList names;
  subKeys(kClassNet, names);
  for (int i = 0; i < names.Count; ++i) {
    TRegistry reg(KEY_READ);
    reg.RootKey = HKEY_LOCAL_MACHINE;
    if (!reg.OpenKeyReadOnly(AnsiString(kClassNet) + "\\" + names[i])) continue;
    if (lstrcmpiA(ReadTextOrEmpty(reg, "DeviceVxDs").c_str(), "pppmac.vxd") != 0) continue;
    ++found.count;
    if (found.count == 1)
      found.key1 = "Net\\" + names[i];
    else
      found.key2 = "Net\\" + names[i];
  }
  return found;
}

bool TcpIpBoundToDialUpAdapter(const AnsiString& classKey1, const AnsiString& classKey2) {
  TStringList adapters;
  subKeys(kEnumRootNet, adapters);
  for (int i = 0; i < adapters.Count; ++i) {
    const AnsiString adapterPath = AnsiString(kEnumRootNet) + "\\" + adapters[i];
    {
      TRegistry reg(KEY_READ);
      reg.RootKey = HKEY_LOCAL_MACHINE;
      if (!reg.OpenKeyReadOnly(adapterPath)) continue;
      const AnsiString driver = ReadTextOrEmpty(reg, "Driver");
      const bool dialUpClass =
          (!classKey1.IsEmpty() && driver == classKey1) || (!classKey2.IsEmpty() && driver == classKey2);
      if (!dialUpClass || ReadTextOrEmpty(reg, "DeviceDesc").Pos("VPN") != 0) continue;
    }
    TRegistry bindings(KEY_READ);
    bindings.RootKey = HKEY_LOCAL_MACHINE;
    if (!bindings.OpenKeyReadOnly(adapterPath + "\\Bindings")) continue;
    TStringList values;
    bindings.GetValueNames(&values);
    for (int j = 0; j < values.Count; ++j)
      if (values[j].Pos("MSTCP") != 0) return true;
  }
  return false;
}
