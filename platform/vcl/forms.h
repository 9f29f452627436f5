// Forms, the application object and the screen.
//
// A program declares a form class, registers its handlers by name and loads its resource in
// the constructor:
//
//   class TMainForm : public TForm {
//    public:
//     TButton* BtnNext = nullptr;
//     explicit TMainForm(TComponent* Owner) : TForm(Owner) {
//       VCL_HANDLER(TMainForm, BtnNextClick);     // RegisterHandler("BtnNextClick", &TMainForm::BtnNextClick)
//       VCL_HANDLER(TMainForm, FormShow);
//       VCL_FIELD(BtnNext);                       // Bind("BtnNext", BtnNext): filled after the load
//       LoadFromResource("mainfrm.dfm");
//     }
//     void BtnNextClick(TObject* Sender);
//     void FormShow(TObject* Sender);
//   };
//   TMainForm* MainForm;
//   ... Application->CreateForm(MainForm);       // constructs, sets MainForm, runs OnCreate
//
// Modal rules: ShowModal disables the other forms' windows and runs a nested loop on the same
// queue until ModalResult is set (Close sets mrCancel; OnClose may refuse with caNone) or the
// application terminates (then the loop ends with mrCancel and OnClose does not run).
// Activation rule: see TCustomForm::ShowModal and PROPERTIES.md.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "vcl/classes.h"
#include "vcl/controls.h"
#include "vcl/graphics.h"
// As the library's headers bring the Windows API with them.
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace desktop { struct Input; }

namespace vcl {

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
  VCL_SELF(TCustomForm);

 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  AnsiString ClassName() const override { return formClass_; }

  // ---- resource and handlers ----
  // Registers a member function under its name for the resource's event bindings.
  template <class F, class R, class... A>
  void RegisterHandler(const std::string& name, R (F::*fn)(A...)) {
    static_assert(std::is_base_of<TCustomForm, F>::value, "handlers are members of the form class");
    F* self = static_cast<F*>(this);
    std::function<R(A...)> bound = [self, fn](A... a) -> R { return (self->*fn)(std::forward<A>(a)...); };
    handlers_[lower(name)] = std::move(bound);
  }
  // Registers any callable of an event's type (TNotifyEvent, TKeyEvent ...).
  template <class Ev>
  void RegisterHandlerFn(const std::string& name, Ev fn) { handlers_[lower(name)] = std::move(fn); }
  const std::any* FindHandler(const std::string& name) const;
  // Asks for the component `name` of class T into `field` once the resource is loaded (an
  // absent or other-class component is a load error).
  template <class T>
  void Bind(const std::string& name, T*& field) {
    fields_.push_back({name, [&field](TComponent* c) {
                         T* t = dynamic_cast<T*>(c);
                         if (t) field = t;
                         return t != nullptr;
                       }});
  }
  // Loads the embedded form resource ("mainfrm.dfm") and fills the bound fields.
  void LoadFromResource(const std::string& fileName);
  // Owned component by name and class, or null.
  template <class T>
  T* Find(const std::string& name) const { return dynamic_cast<T*>(FindComponent(name)); }
  void SetFormClassName(const std::string& n) { formClass_ = n; }
  const std::string& ResourceName() const { return resource_; }

  // ---- properties ----
  TBorderIcons GetBorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons v);
  TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle v);
  TPosition GetPosition() const { return position_; }
  void SetPosition(TPosition v);
  bool GetKeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool v) { keyPreview_ = v; }
  TWinControl* GetActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* c);
  TModalResult GetModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult v) { modalResult_ = v; }
  TWindowState GetWindowState() const { return windowState_; }
  void SetWindowState(TWindowState v);
  TFormStyle GetFormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle v) { formStyle_ = v; }
  int GetPixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int v) { pixelsPerInch_ = v; }
  bool GetScaled() const { return scaled_; }
  void SetScaled(bool v) { scaled_ = v; }
  bool GetActive() const;
  int GetClientWidth() const override;
  void SetClientWidth(int v) override;
  int GetClientHeight() const override;
  void SetClientHeight(int v) override;
  void SetVisible(bool v) override;
  void SetCaption(const AnsiString& s) override;
  void SetEnabled(bool v) override;
  void SetBounds(int l, int t, int w, int h) override;

  VCL_PROPERTY(BorderIcons, GetBorderIcons, SetBorderIcons);
  VCL_PROPERTY(BorderStyle, GetBorderStyle, SetBorderStyle);
  VCL_PROPERTY(Position, GetPosition, SetPosition);
  VCL_PROPERTY(KeyPreview, GetKeyPreview, SetKeyPreview);
  VCL_PROPERTY(ActiveControl, GetActiveControl, SetActiveControl);
  VCL_PROPERTY(ModalResult, GetModalResult, SetModalResult);
  VCL_PROPERTY(WindowState, GetWindowState, SetWindowState);
  VCL_PROPERTY(FormStyle, GetFormStyle, SetFormStyle);
  VCL_PROPERTY(PixelsPerInch, GetPixelsPerInch, SetPixelsPerInch);
  VCL_PROPERTY(Scaled, GetScaled, SetScaled);
  VCL_READONLY(Active, GetActive);
  TPicture* const Icon;

  TNotifyEvent OnCreate, OnShow, OnHide, OnActivate, OnDeactivate, OnResize, OnDestroy, OnPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

  // ---- operations ----
  void Show();
  TModalResult ShowModal();
  void Close();
  bool CloseQuery();
  void Release();  // destroys the form once the current message is handled
  void SetFocus() override;
  void BringToFront();
  bool IsModal() const { return modal_; }
  // Runs OnCreate (the application does it after construction).
  void DoCreate();
  void BeforeDestruction() override;
  void FocusControl(TWinControl* c);
  // Moves the focus to the next (or previous) control in tab order.
  void SelectNext(TWinControl* current, bool forward);

  void WndProc(TMessage& Message) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void Loaded() override;
  void HandleInput(const desktop::Input& e) override;
  void PublishAll() override;
  HWND InputWindow() const override { return hwnd_; }

  // ---- for the controls ----
  // Key input for this form: to the focused control after the form's dialog keys and preview.
  void KeyInput(const desktop::Input& e, TWinControl* target = nullptr);
  // The first control after `after` in the tab order (wrapping round) that can take the focus.
  TWinControl* nextTabStop(TWinControl* after);
  void ControlHidden(TControl* c);
  void ControlRemoved(TControl* c);
  // Activation: the application's active form; see the rule in PROPERTIES.md.
  void Activate();
  void Deactivate();

 protected:
  void CreateWnd() override;
  DWORD WindowStyle() const override;
  virtual int NonClientWidth() const;
  virtual int NonClientHeight() const;

 private:
  static std::string lower(const std::string& s);
  void applyPosition();
  void doShow();
  void doHide();
  void closeModal();
  void focusFirst();
  struct FieldBinding {
    std::string name;
    std::function<bool(TComponent*)> assign;
  };
  std::string formClass_ = "TForm";
  std::string resource_;
  std::unordered_map<std::string, std::any> handlers_;
  std::vector<FieldBinding> fields_;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  TFormBorderStyle borderStyle_ = bsSizeable;
  TPosition position_ = poDesigned;
  bool keyPreview_ = false;
  TWinControl* activeControl_ = nullptr;
  TModalResult modalResult_ = mrNone;
  TWindowState windowState_ = wsNormal;
  TFormStyle formStyle_ = fsNormal;
  int pixelsPerInch_ = 96;
  bool scaled_ = true;
  bool modal_ = false;
  bool created_ = false;
  bool shownOnce_ = false;
  friend class TApplication;
  friend class TScreen;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  static const char* StaticClassName() { return "TForm"; }
};

#define VCL_HANDLER(Class, Name) RegisterHandler(#Name, &Class::Name)
#define VCL_FIELD(Name) Bind(#Name, Name)

// Creates a form of class T owned by `owner` and runs its OnCreate, as the library's
// constructor does.
template <class T>
T* NewForm(TComponent* owner) {
  T* f = new T(owner);
  f->DoCreate();
  return f;
}

class TApplication : public TComponent {
  VCL_SELF(TApplication);

 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;
  AnsiString ClassName() const override { return "TApplication"; }
  static const char* StaticClassName() { return "TApplication"; }

  // Unset: the program's file name without extension, as the library reports it.
  AnsiString GetTitle() const;
  void SetTitle(const AnsiString& t);
  TCustomForm* GetMainForm() const { return mainForm_; }
  bool GetTerminated() const { return terminated_; }
  AnsiString GetExeName() const;
  bool GetShowMainForm() const { return showMainForm_; }
  void SetShowMainForm(bool v) { showMainForm_ = v; }
  HWND GetHandle();
  void SetHintPause(int v) { hintPause_ = v; }
  int GetHintPause() const { return hintPause_; }

  VCL_PROPERTY(Title, GetTitle, SetTitle);
  VCL_READONLY(MainForm, GetMainForm);
  VCL_READONLY(Terminated, GetTerminated);
  VCL_READONLY(ExeName, GetExeName);
  VCL_PROPERTY(ShowMainForm, GetShowMainForm, SetShowMainForm);
  VCL_PROPERTY(HintPause, GetHintPause, SetHintPause);
  HWND Handle() { return GetHandle(); }

  void Initialize();
  // Creates a form owned by the application: constructs it, stores it in `ref`, runs its
  // OnCreate; the first form created becomes the main form.
  template <class T>
  void CreateForm(T*& ref) {
    T* f = new T(this);
    ref = f;
    f->DoCreate();
    if (!mainForm_) {
      f->HandleNeeded();  // the main window exists from creation on: others can find it
      mainForm_ = f;
    }
  }
  template <class T>
  void CreateForm(T** ref) { CreateForm(*ref); }
  // Shows the main form and runs the message loop until the application terminates.
  void Run();
  void Terminate();
  // Handles every message waiting now, then returns.
  void ProcessMessages();
  // Handles one message, or idles (OnIdle, then waits for a message) when there is none.
  void HandleMessage();
  // The standard exception box: the message (with a full stop added) captioned with the title.
  void HandleException(TObject* Sender, const std::exception& e);
  void HandleException(TObject* Sender);  // the exception being handled (inside a catch)
  void ShowException(const std::exception& e);
  int MessageBox(const char* text, const char* caption, UINT flags = 0);
  void BringToFront();
  void Minimize();
  void Restore();

  std::function<void(TObject* Sender, const std::exception& E)> OnException;
  // Runs when the queue is empty before the loop waits; clearing Done keeps it from waiting.
  std::function<void(TObject* Sender, bool& Done)> OnIdle;

  // Forms in creation order (the library's Screen->Forms).
  const std::vector<TCustomForm*>& Forms() const { return forms_; }
  void FormCreated(TCustomForm* f);
  void FormDestroyed(TCustomForm* f);

 private:
  bool processMessage();
  void idle();
  AnsiString title_;
  HWND handle_ = nullptr;
  TCustomForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool showMainForm_ = true;
  int hintPause_ = 500;
  std::vector<TCustomForm*> forms_;
  friend class TCustomForm;
};

class TScreen : public TComponent {
  VCL_SELF(TScreen);

 public:
  explicit TScreen(TComponent* AOwner);
  AnsiString ClassName() const override { return "TScreen"; }
  int GetPixelsPerInch() const;
  int GetWidth() const;
  int GetHeight() const;
  TCursor GetCursor() const { return cursor_; }
  void SetCursor(TCursor c);
  TCustomForm* GetActiveForm() const { return activeForm_; }
  TWinControl* GetActiveControl() const { return activeForm_ ? activeForm_->GetActiveControl() : nullptr; }
  int GetFormCount() const;
  VCL_READONLY(PixelsPerInch, GetPixelsPerInch);
  VCL_READONLY(Width, GetWidth);
  VCL_READONLY(Height, GetHeight);
  VCL_PROPERTY(Cursor, GetCursor, SetCursor);
  VCL_READONLY(ActiveForm, GetActiveForm);
  VCL_READONLY(ActiveControl, GetActiveControl);
  VCL_READONLY(FormCount, GetFormCount);
  TCustomForm* Forms(int i) const;

  // Makes `f` the active form; fireOld runs the old form's OnDeactivate, fireNew the new
  // form's OnActivate (a modal form opening over its opener, or handing the activation back
  // to it, leaves the opener's events out).
  void SetActiveForm(TCustomForm* f, bool fireOld = true, bool fireNew = true);
  void FormGone(TCustomForm* f);    // destroyed
  void FormHidden(TCustomForm* f);  // hidden: the activation moves on

 private:
  TCursor cursor_ = crDefault;
  TCustomForm* activeForm_ = nullptr;
  mutable int ppi_ = 0;
};

extern TApplication* Application;
extern TScreen* Screen;

// What the simulated PC starts with each program (its own system programs, which live above
// this library): every TApplication::Initialize calls each `initialize`, and
// ResetApplicationForTesting each `reset`, in the order added. Added during static init.
void AddApplicationHook(void (*initialize)(), void (*reset)());

// Tests: destroys every form and the application object, empties the thread's message queue
// and makes a fresh Application and Screen (the clock, the desktop and user32 are left alone).
void ResetApplicationForTesting();

}  // namespace vcl
