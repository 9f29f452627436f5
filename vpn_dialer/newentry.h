// The plain logic of the new-connection wizard and the entry properties dialog: entry names as
// the phone book compares them, the proposed name, the record of a new VPN entry, the stored
// credentials and the first-dial choice. No form, no registry.
#pragma once

#include <string>
#include <vector>

#include "win32/rasapi32.h"
#include "win32/types.h"

// Whether two entry names name one phone-book entry: equal but for the case of the letters a
// to z; every other byte compares exactly.
bool SameEntryName(const std::string& a, const std::string& b);

// The first of "Virtual Private Connection", "Virtual Private Connection 1",
// "Virtual Private Connection 2", ... that names none of `names`.
std::string ProposeEntryName(const std::vector<std::string>& names);

// dwfOptions of a new VPN entry: 0x3D001730 with the user-name preview, 0x3C001730 without.
DWORD NewVpnEntryOptions(bool previewUserPw);

// The complete RASENTRY of a new VPN entry (1768 bytes, dwSize 1768): the server `host` as the
// phone number, the VPN device's type and name, IP over PPP, frame size 7, the options above;
// every other byte zero. Texts longer than their field are cut to it.
void FillNewVpnEntry(RASENTRYA& entry, const std::string& host, const std::string& deviceType,
                     const std::string& deviceName, bool previewUserPw);

// User name and password into dial parameters, each cut to the 256 characters its field holds.
void PutCredentials(RASDIALPARAMSA& params, const std::string& userName, const std::string& password);

// The per-entry first-dial values that OK and Finish write: `FirstDial` 1 and the chosen name
// when the box is checked and the list's selection is not item 0 (no selection, -1, counts as
// not item 0 and names nobody); otherwise 0 and the empty text.
struct FirstDialValues {
  DWORD firstDial = 0;
  std::string fdName;
};
FirstDialValues FirstDialSetting(bool checked, int itemIndex, const std::string& selectedText);

// What the properties dialog shows when it opens on Windows 98/Me, from the stored values and
// the refilled list (`items`, item 0 "Make New Connection"): the stored name's item when
// `firstDial` is set and the list holds it (the first equal item, from item 0); otherwise item
// 1 when the list has more than two items, else item 0, and the box unchecked when `firstDial`
// was set for a name the list no longer holds.
struct FirstDialChoice {
  int itemIndex = 0;
  bool checked = false;
};
FirstDialChoice OpeningFirstDialChoice(const std::vector<std::string>& items, bool firstDial,
                                       const std::string& fdName);

// The wizard's pages 1 to 5 and where "&Next >" and "< &Back" lead; page 4 (the first-dial
// entry) exists on Windows 98/Me only. 0: the button does nothing on that page.
int WizardNextPage(int page, bool win9x);
int WizardBackPage(int page, bool win9x);
