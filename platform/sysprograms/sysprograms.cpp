// Registration of the system dialogs (hooked into every program's start by linking this
// library) and the loop that keeps an add-printer wizard running after the program that
// started it has ended.
#include "sysprograms/sysprograms.h"

#include <algorithm>

#include "host/launcher.h"
#include "win32/user32.h"

namespace sysprograms {

using namespace vcl;

namespace {

constexpr const char* kShellDll = "shell32.dll";
constexpr const char* kShellEntry = "SHHelpShortcuts_RunDLL";

using EntryDialogFn = DWORD (*)(const rasapi::EntryDialogRequest&);
using RundllFn = std::uint32_t (*)(const std::string&);

std::uint32_t addPrinterEntry(const std::string& arguments) { return StartAddPrinterWizard(arguments); }

bool isOurRundllEntry(const host::RundllEntry& e) {
  const RundllFn* fn = e.target<RundllFn>();
  return fn && *fn == &addPrinterEntry;
}

bool isOurEntryDialog(const rasapi::EntryDialogHandler& h) {
  const EntryDialogFn* fn = h.target<EntryDialogFn>();
  return fn && *fn == &RunEntryDialog;
}

bool isWizard(const TCustomForm* f) { return dynamic_cast<const TAddPrinterWizard*>(f) != nullptr; }

std::vector<TCustomForm*> wizards() {
  std::vector<TCustomForm*> out;
  if (!Application) return out;
  for (TCustomForm* f : Application->Forms())
    if (isWizard(f)) out.push_back(f);
  return out;
}

// Whether a message is addressed to one of the wizards (the form or one of its controls).
bool forWizard(HWND hwnd) {
  if (!hwnd) return false;
  for (TCustomForm* w : wizards()) {
    if (!w->HandleAllocated()) continue;
    HWND h = w->GetHandle();
    if (hwnd == h || IsChild(h, hwnd)) return true;
  }
  return false;
}

// The library is linked whole (see CMakeLists.txt), so this runs in every binary that links it.
[[maybe_unused]] const bool hooked = (AddApplicationHook(&RegisterSystemDialogs, &UnregisterSystemDialogs), true);

}  // namespace

void RegisterSystemDialogs() {
  if (!host::rundllEntry(kShellDll, kShellEntry)) host::registerRundllEntry(kShellDll, kShellEntry, &addPrinterEntry);
  if (!rasapi::entryDialogHandler()) rasapi::setEntryDialogHandler(&RunEntryDialog);
}

void UnregisterSystemDialogs() {
  if (isOurRundllEntry(host::rundllEntry(kShellDll, kShellEntry))) host::unregisterRundllEntry(kShellDll, kShellEntry);
  if (isOurEntryDialog(rasapi::entryDialogHandler())) rasapi::setEntryDialogHandler(nullptr);
}

int OpenAddPrinterWizards() { return static_cast<int>(wizards().size()); }

void FinishSystemDialogs() {
  if (wizards().empty()) return;
  // The program's own windows go with the program.
  for (TCustomForm* f : std::vector<TCustomForm*>(Application->Forms())) {
    if (isWizard(f) || !f->GetVisible()) continue;
    try {
      f->SetVisible(false);
    } catch (const std::exception& e) {
      Application->HandleException(f, e);
    }
  }
  // The quit that ended the program's loop is the program's, not the wizards'.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  while (!wizards().empty()) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      WaitMessage();
      continue;
    }
    if (msg.message == WM_QUIT) break;
    if (!forWizard(msg.hwnd)) continue;
    try {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } catch (const std::exception& e) {
      Application->HandleException(Application, e);
    }
  }
  // Told to quit: the wizards end with their process.
  for (TCustomForm* w : wizards()) Free(w);
}

}  // namespace sysprograms
