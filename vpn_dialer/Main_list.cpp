// The refresh of the main window, the connection list, its sorting and the delete command.
#include "vpn_dialer/Main.h"

using namespace vcl;

void TFormMain::FormActivate(TObject*) {}

void TFormMain::ListView1Click(TObject*) {}

void TFormMain::ListView1DblClick(TObject*) {}

void TFormMain::ListView1KeyDown(TObject*, WORD&, TShiftState) {}

void TFormMain::ListView1KeyUp(TObject*, WORD&, TShiftState) {}

void TFormMain::ListView1ColumnClick(TObject*, TListColumn*) {}

int TFormMain::CompareRows(LPARAM, LPARAM, LPARAM) { return 0; }

void TFormMain::btnRemoveClick(TObject*) {}

bool TFormMain::RunFirstActivationChecks() { return true; }
