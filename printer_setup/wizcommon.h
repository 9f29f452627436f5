// What every page of the wizard shares: the application title, the Windows family, and the two
// kinds of message (the set-up's error box and the failure notice).
#pragma once

#include "vcl/sysutils.h"
#include "win32/types.h"

// The application window's text: what a second copy looks for and the caption of the notices.
constexpr const char* PRAVON_TITLE = "Tavo PRN WIZARD";

// Reads the system's major version once, when the program starts.
void ReadWindowsFamily();
// Windows 2000, XP and later (major version above 4); false for 95, 98, Me and NT 4.0.
bool IsNTFamily();

// The application's message box captioned "Error", OK only, no icon.
void ShowError(const char* text);
// A failure notice: the class library's message dialog, OK, captioned with the application title.
void ShowNotice(const vcl::AnsiString& text);

// Closes the start page, which ends the program (every "Cancel" but the address dialog's).
void CloseWizard();
