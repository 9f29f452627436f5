// The main window's commands that open the new-connection wizard and the properties dialog.
#include "vpn_dialer/Main.h"

using namespace vcl;

void TFormMain::btnAddClick(TObject*) {}

void TFormMain::btnEditClick(TObject*) {}
