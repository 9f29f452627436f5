// The route step: after a connect through the system's dial-up program, routes to the LAN
// networks through the dial-up adapter.
#include "vpn_dialer/Main.h"

using namespace vcl;

void TFormMain::TimerConnActTimer(TObject*) {}

void TFormMain::btnRefreshClick(TObject*) {}

bool TFormMain::RefreshRouteList() { return false; }

DWORD TFormMain::GetRouteTable(PMIB_IPFORWARDTABLE*, BOOL) { return 0; }

DWORD TFormMain::GetAddressTable(PMIB_IPADDRTABLE*, BOOL) { return 0; }

void TFormMain::FillRouteList(PMIB_IPFORWARDTABLE) {}

bool TFormMain::FindInterfaceAddress(PMIB_IPADDRTABLE, DWORD, char*) { return false; }
