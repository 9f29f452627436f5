// The simulated PC's own system programs and dialogs, made of forms of the class library (their
// form resources in forms/ beside this file, embedded by this library) and shown on the calling
// thread's message loop:
//
// - The add-printer wizard behind "rundll32.exe shell32.dll,SHHelpShortcuts_RunDLL AddPrinter":
//   printer name, driver, port. On Windows rundll32 is a process of its own: the start returns
//   at once and the wizard stays up until the user is done with it. Here the start shows the
//   wizard modeless (its own top-level window on the starting thread's loop) and returns; the
//   wizard closes itself on OK (after the spooler took the printer) and on Cancel. When the
//   program that started it ends first, FinishSystemDialogs keeps the wizard running.
// - The phone-book entry dialogs behind RasCreatePhonebookEntryA and RasEditPhonebookEntryA:
//   entry name, device, phone number or host name. Modal: the RAS call returns when the
//   dialog closes, 0 on OK, ERROR_CANCELLED otherwise.
//
// Linking this library is what installs them: it adds RegisterSystemDialogs and
// UnregisterSystemDialogs as application hooks (vcl::AddApplicationHook), so each program's
// TApplication::Initialize hooks both into the launcher and the Remote Access Service.
#pragma once

#include <string>
#include <vector>

#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "win32/rasapi32.h"
#include "win32/types.h"

namespace sysprograms {

// Hooks the dialogs in: the rundll32 entry "shell32.dll,SHHelpShortcuts_RunDLL" and the RAS
// entry-dialog handler, each only where nothing is registered yet, so a handler a test set
// before the program started stays in charge (and one it sets later replaces the dialogs).
void RegisterSystemDialogs();
// Takes them out again where they are still the registered ones (ResetApplicationForTesting
// does, through the hook, so that each test's program hooks them in afresh).
void UnregisterSystemDialogs();

// After the program's WinMain has returned: hides the program's forms and runs the loop for
// the add-printer wizards still open until the last one is closed (or WM_QUIT arrives), as the
// wizard's own process would run on. Messages for the program's windows are dropped meanwhile.
// Returns at once when no wizard is open. The process entry calls it; in-process tests see
// WinMain return with the wizard still open (OpenAddPrinterWizards) and may call it themselves.
void FinishSystemDialogs();

// ---- add-printer wizard ----

// The drivers the wizard offers, in the order shown.
const std::vector<std::string>& AddPrinterDrivers();
// The name proposed for a new printer with `driver`: the driver's name, or "<driver> (Copy N)"
// with the first N from 2 on that no installed printer has (names compared without case).
std::string ProposePrinterName(const std::string& driver);
// The message for a failed winspool::addPrinter.
std::string AddPrinterErrorText(DWORD error, const std::string& name, const std::string& port);
// The rundll32 entry: "AddPrinter" opens a wizard (one more per start, as on Windows); other
// commands of the entry open nothing. Always 0: the program started.
DWORD StartAddPrinterWizard(const std::string& arguments);
// Add-printer wizards open now on this thread.
int OpenAddPrinterWizards();

class TAddPrinterWizard : public vcl::TForm {
 public:
  static const char* StaticClassName() { return "TAddPrinterWizard"; }
  explicit TAddPrinterWizard(vcl::TComponent* Owner);
  ~TAddPrinterWizard() override;

  vcl::TEdit* EdName = nullptr;
  vcl::TComboBox* CbDriver = nullptr;
  vcl::TComboBox* CbPort = nullptr;
  vcl::TButton* BtnOK = nullptr;
  vcl::TButton* BtnCancel = nullptr;

  void FormShow(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void CbDriverChange(vcl::TObject* Sender);
  void BtnOKClick(vcl::TObject* Sender);
  void BtnCancelClick(vcl::TObject* Sender);
  void WndProc(vcl::TMessage& Message) override;

 private:
  std::string proposed_;  // the name last proposed; the user's own name is never replaced
};

// ---- phone-book entry dialogs ----

// What the entry dialog edits.
struct EntryFields {
  std::string name;
  std::string deviceType;
  std::string deviceName;
  std::string phoneNumber;  // phone number, or host name / address of a VPN entry
};

struct RasDevice {
  std::string type, name;
};
// The RAS devices (RasEnumDevicesA); `error` gets the failing call's code, 0 otherwise.
std::vector<RasDevice> EnumRasDevices(DWORD* error = nullptr);
// The name proposed for a new entry: "New Connection", else "New Connection N" from 2 on,
// the first no entry has (names compared without case).
std::string ProposeEntryName();
// Reads an entry's fields; 0 or the RAS error.
DWORD ReadEntryFields(const std::string& name, EntryFields& out);
// Writes an entry. A new entry starts from the Remote Access Service's defaults of a new entry
// (PPP framing, TCP/IP); an existing one keeps every property but device and number.
// 0 or the RAS error.
DWORD WriteEntryFields(const EntryFields& fields, bool create);
// The RAS entry-dialog handler: shows TRasEntryDialog modally.
DWORD RunEntryDialog(const rasapi::EntryDialogRequest& request);

class TRasEntryDialog : public vcl::TForm {
 public:
  static const char* StaticClassName() { return "TRasEntryDialog"; }
  explicit TRasEntryDialog(vcl::TComponent* Owner);

  vcl::TEdit* EdName = nullptr;
  vcl::TComboBox* CbDevice = nullptr;
  vcl::TEdit* EdPhone = nullptr;
  vcl::TLabel* LblPhone = nullptr;
  vcl::TButton* BtnOK = nullptr;
  vcl::TButton* BtnCancel = nullptr;

  // Fills the dialog for a new entry (create) or for the entry `name`; false (with the RAS
  // error in `error`) when the entry cannot be read.
  bool Prepare(bool create, const std::string& name, DWORD& error);

  void FormShow(vcl::TObject* Sender);
  void CbDeviceChange(vcl::TObject* Sender);
  void BtnOKClick(vcl::TObject* Sender);

 private:
  void showPhoneLabel();
  bool create_ = true;
  std::vector<RasDevice> devices_;
  EntryFields original_;
};

}  // namespace sysprograms
