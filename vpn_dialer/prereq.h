// The Windows 98/Me networking checks of the first activation, as plain reads of
// HKEY_LOCAL_MACHINE (opened without creation, only read): the dial-up adapter classes and
// the TCP/IP binding of a dial-up adapter.
#pragma once

#include "vcl/sysutils.h"

// The adapter classes whose DeviceVxDs is "pppmac.vxd" (either case).
struct DialUpClasses {
  int count = 0;
  vcl::AnsiString key1;  // "Net\" + the first class's subkey
  vcl::AnsiString key2;  // "Net\" + the last class found after it; empty with one class
};
DialUpClasses FindDialUpClasses();

// Whether TCP/IP (a binding whose name contains "MSTCP") is bound to a root-enumerated network
// adapter of one of the two classes (an empty key matches nothing) whose description does not
// contain "VPN".
bool TcpIpBoundToDialUpAdapter(const vcl::AnsiString& classKey1, const vcl::AnsiString& classKey2);
