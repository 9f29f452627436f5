#include <algorithm>
#include <cstring>

#include "desktop/desktop.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "win32/gdi32.h"
#include "win32/modules.h"
#include "win32/user32.h"

namespace vcl {

TApplication* Application = new TApplication(nullptr);
TScreen* Screen = new TScreen(nullptr);

namespace {

LRESULT CALLBACK applicationWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A close request to the application window closes the main form, as the library does.
  if (msg == WM_CLOSE) {
    if (Application && Application->GetMainForm()) {
      try {
        Application->GetMainForm()->Close();
      } catch (const std::exception& e) {
        Application->HandleException(Application, e);
      }
    }
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

struct ApplicationHook {
  void (*initialize)();
  void (*reset)();
};

std::vector<ApplicationHook>& applicationHooks() {
  static std::vector<ApplicationHook> hooks;
  return hooks;
}

std::string programFileName() {
  char buf[MAX_PATH + 1] = {0};
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  if (n > 0 && n < sizeof buf) return std::string(buf, n);
  return "C:\\Program Files\\Program\\Program.exe";
}

std::string defaultTitle() {
  std::string p = programFileName();
  auto slash = p.find_last_of('\\');
  std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
  auto dot = base.find_last_of('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

}  // namespace

// ---- TApplication ----

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

TApplication::~TApplication() {
  // Forms are owned components: destroyed (last created first) before the window goes.
  DestroyComponents();
  if (handle_ && IsWindow(handle_)) DestroyWindow(handle_);
  handle_ = nullptr;
}

HWND TApplication::GetHandle() {
  if (handle_) return handle_;
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, "TApplication", &wc)) {
    wc.lpfnWndProc = applicationWndProc;
    wc.lpszClassName = "TApplication";
    RegisterClassA(&wc);
  }
  handle_ = CreateWindowExA(WS_EX_TOOLWINDOW, "TApplication", GetTitle().c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                            0, 0, nullptr, nullptr, nullptr, nullptr);
  return handle_;
}

AnsiString TApplication::GetTitle() const { return title_.IsEmpty() ? AnsiString(defaultTitle()) : title_; }

void TApplication::SetTitle(const AnsiString& t) {
  title_ = t;
  SetWindowTextA(GetHandle(), GetTitle().c_str());
}

AnsiString TApplication::GetExeName() const { return AnsiString(programFileName()); }

void AddApplicationHook(void (*initialize)(), void (*reset)()) { applicationHooks().push_back({initialize, reset}); }

void TApplication::Initialize() {
  GetHandle();
  for (const ApplicationHook& h : applicationHooks())
    if (h.initialize) h.initialize();
}

void TApplication::FormCreated(TCustomForm* f) { forms_.push_back(f); }

void TApplication::FormDestroyed(TCustomForm* f) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
  if (mainForm_ == f) mainForm_ = nullptr;
}

void TApplication::Run() {
  GetHandle();
  if (terminated_ || !mainForm_) return;
  if (showMainForm_) {
    try {
      mainForm_->Show();
    } catch (const std::exception& e) {
      // A program whose main form cannot be shown ends after the exception box, rather than
      // running on with no window (its application window would still turn later starts away).
      HandleException(this, e);
      Terminate();
      return;
    }
  }
  while (!terminated_) {
    try {
      HandleMessage();
    } catch (const std::exception& e) {
      HandleException(this, e);
    }
  }
}

void TApplication::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

bool TApplication::processMessage() {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return true;
}

void TApplication::ProcessMessages() {
  while (processMessage()) {
  }
}

void TApplication::idle() {
  bool done = true;
  if (OnIdle) OnIdle(this, done);
  if (done && !terminated_) WaitMessage();
}

void TApplication::HandleMessage() {
  if (!processMessage()) idle();
}

void TApplication::ShowException(const std::exception& e) {
  std::string msg = e.what();
  // The library ends the message with a full stop unless it ends in punctuation already.
  if (!msg.empty() && static_cast<unsigned char>(msg.back()) > '.') msg += '.';
  ShowMessageBox(msg, GetTitle().str(), MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject* Sender, const std::exception& e) {
  if (OnException) {
    OnException(Sender, e);
    return;
  }
  ShowException(e);
}

void TApplication::HandleException(TObject* Sender) {
  try {
    throw;
  } catch (const std::exception& e) {
    HandleException(Sender, e);
  }
}

int TApplication::MessageBox(const char* text, const char* caption, UINT flags) {
  return ShowMessageBox(text ? text : "", caption, flags);
}

void TApplication::BringToFront() {
  if (TCustomForm* f = Screen->GetActiveForm()) f->BringToFront();
  else if (mainForm_) mainForm_->BringToFront();
}

void TApplication::Minimize() {
  if (mainForm_) mainForm_->SetWindowState(wsMinimized);
}

void TApplication::Restore() {
  if (mainForm_) mainForm_->SetWindowState(wsNormal);
}

// ---- TScreen ----

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

int TScreen::GetPixelsPerInch() const {
  if (ppi_ == 0) {
    HDC dc = GetDC(nullptr);
    ppi_ = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
  }
  return ppi_;
}

int TScreen::GetWidth() const { return desktop::current().screenWidth(); }
int TScreen::GetHeight() const { return desktop::current().screenHeight(); }

void TScreen::SetCursor(TCursor c) {
  cursor_ = c;
  for (TCustomForm* f : Application->Forms()) f->PublishInt("Screen.Cursor", c);
}

int TScreen::GetFormCount() const { return static_cast<int>(Application->Forms().size()); }

TCustomForm* TScreen::Forms(int i) const { return Application->Forms().at(static_cast<std::size_t>(i)); }

void TScreen::SetActiveForm(TCustomForm* f, bool fireOld, bool fireNew) {
  if (f == activeForm_) return;
  TCustomForm* old = activeForm_;
  activeForm_ = f;
  if (old) old->PublishBool("Active", false);
  if (f) {
    f->PublishBool("Active", true);
    if (f->HandleAllocated()) SetActiveWindow(f->GetHandle());
  }
  if (old && fireOld) old->Deactivate();
  if (f && activeForm_ == f) {
    if (fireNew) f->Activate();
    if (activeForm_ == f && f->GetVisible()) f->focusFirst();
  }
}

void TScreen::FormGone(TCustomForm* f) {
  if (activeForm_ == f) activeForm_ = nullptr;
}

void TScreen::FormHidden(TCustomForm* f) {
  if (activeForm_ != f) return;
  // The most recently created visible, enabled form takes the activation.
  TCustomForm* next = nullptr;
  for (TCustomForm* g : Application->Forms())
    if (g != f && g->GetVisible() && g->HandleAllocated() && IsWindowEnabled(g->GetHandle())) next = g;
  SetActiveForm(next);
}

// ---- tests ----

void ResetApplicationForTesting() {
  for (const ApplicationHook& h : applicationHooks())  // the next Initialize hooks them in again
    if (h.reset) h.reset();
  // Forms look the application and the screen up while they go: both stay until the end.
  Application->DestroyComponents();
  Free(Application);
  Application = nullptr;
  Free(Screen);
  Screen = nullptr;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  Application = new TApplication(nullptr);
  Screen = new TScreen(nullptr);
}

}  // namespace vcl
