// The steps that the new-connection wizard and the entry properties dialog share: their boxes,
// reading an entry into EntryBuf, the first-dial list, the per-entry settings and the stored
// credentials.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"
#include "vpn_dialer/newentry.h"
#include "win32/types.h"

// The warnings both dialogs give about the name field.
inline constexpr const char* kEntryNameEmpty = "Please enter a name for this connection.";
inline constexpr const char* kEntryNameExists =
    "The new connection name already exists. Please enter a differnet name for this connection.";

// Focuses an edit (when it can take the focus) and selects its whole text.
void FocusAll(vcl::TEdit* edit);

// The first-dial group's check box: the list and its "P&roperties" button follow it.
void FollowFirstDialBox(vcl::TCheckBox* box, vcl::TComboBox* list, vcl::TControl* button);
// "P&roperties" of the first-dial group: the entry editor for the chosen entry, or for item 0
// the new-entry dialog, and `refill` when that created an entry.
void FirstDialProperties(vcl::TForm* owner, vcl::TComboBox* list, const std::function<void()>& refill);
// The user chose an item of the first-dial list: item 0 opens the new-entry dialog, and
// `refill` runs when that created an entry.
void FirstDialChosen(vcl::TForm* owner, vcl::TComboBox* list, const std::function<void()>& refill);

// The texts of a list's items.
std::vector<std::string> ItemTexts(const vcl::TStrings* items);

// A message box of these dialogs: no caption of its own (the system shows "Error"), OK only,
// owned by `owner` (none when null).
void ShowEntryBox(vcl::TForm* owner, const vcl::AnsiString& text, UINT icon);
// A validation warning: the warning box owned by the dialog.
void ShowEntryWarning(vcl::TForm* owner, const char* text);
// "<call> failed: <error><tail>", the way these dialogs report a failed RAS call.
void ShowRasFailure(vcl::TForm* owner, const char* call, DWORD error, const char* tail = "");

// EntryBuf made anew for one entry: zero-filled, never smaller than one RASENTRY, with dwSize
// the size RAS reported when that is at least one record. Then reads `entryName` into it; the
// RAS result (0 when read). A failed read leaves the buffer zero-filled.
DWORD ReadEntryIntoBuf(const vcl::AnsiString& entryName, DWORD reportedSize);
// The size RAS reports for a new entry (an empty name), 0 when it gave none. With `report`, a
// probe that does not answer 603 is shown in the "RasGetEntryProperty failed: %d" box (no owner).
DWORD NewEntrySize(bool report);

// The phone book read for the first-dial lists: every entry name in phone-book order and the
// names of the entries whose device type is not "vpn" (compared without regard to case). False,
// and both lists untouched, when the names could not be read: silently when the first call gave
// neither 0 nor 603, with the "RasEnumEntries failed: %d" box when the second call failed. An
// entry whose properties cannot be read is reported with the "RasGetEntryProperty failed: %d"
// box and is no first-dial entry.
bool ReadEntryLists(std::vector<vcl::AnsiString>& all, std::vector<vcl::AnsiString>& dialUp);

// Refills a first-dial list: "Make New Connection", then `dialUp`; no item is selected.
void FillFirstDialItems(vcl::TComboBox* list, const std::vector<vcl::AnsiString>& dialUp);

// The system's new-entry dialog owned by `owner`; true when it created an entry (result 0).
bool RunNewEntryDialog(vcl::TForm* owner);
// The system's entry editor for `entryName`, owned by `owner`; its result is not used.
void RunEntryEditor(vcl::TForm* owner, const vcl::AnsiString& entryName);

// Writes `Prompt`, `FirstDial` and `FDName` under the entry's own key (made when missing).
void WriteEntrySettings(const vcl::AnsiString& entryName, bool prompt, const FirstDialValues& firstDial);
// Reads the entry's `Prompt` and `FirstDial` flags (set only when the value is a DWORD equal
// to 1) and its `FDName` (empty when absent or not text); opens the key with creation.
struct EntrySettings {
  bool prompt = false;
  bool firstDial = false;
  vcl::AnsiString fdName;
};
EntrySettings ReadEntrySettings(const vcl::AnsiString& entryName);

// Stores the user name and password (each cut to 256 characters) as the dial parameters of the
// entry selected in the main window's entry table, when that entry is the one named
// `entryName` and has cached dial parameters.
enum class CredentialsStore { NotStored, Stored, Failed };
CredentialsStore StoreCredentials(const vcl::AnsiString& entryName, const vcl::AnsiString& userName,
                                  const vcl::AnsiString& password);
