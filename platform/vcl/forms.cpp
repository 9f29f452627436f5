#include "vcl/forms.h"

#include <algorithm>
#include <cctype>

#include "desktop/desktop.h"
#include "vcl/form_loader.h"
#include "vcl/stdctrls.h"
#include "win32/user32.h"

namespace vcl {

namespace {
constexpr UINT CM_RELEASE = CM_BASE + 33;

bool isButton(TWinControl* c) { return dynamic_cast<TButton*>(c) != nullptr; }

void collectTabOrder(const TWinControl* parent, std::vector<TWinControl*>& out) {
  for (TWinControl* w : parent->TabList()) {
    out.push_back(w);
    collectTabOrder(w, out);
  }
}

// The form's icon as the title bar shows it: the icon's small image, else the picture itself.
desktop::Value iconValue(const TPicture* icon) {
  const TIcon* ic = icon->Icon();
  if (!ic || ic->Empty()) return PictureValue(icon);
  const Bitmap32& b = ic->ImageForSize(16);
  auto d = std::make_shared<desktop::Bitmap>();
  d->width = b.width;
  d->height = b.height;
  d->argb = b.argb;
  return desktop::Value(desktop::BitmapPtr(std::move(d)));
}

std::string borderIconsText(TBorderIcons b) {
  static const char* names[] = {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"};
  std::string r = "[";
  for (int i = 0; i < 4; ++i)
    if (b.Contains(static_cast<TBorderIcon>(i))) {
      if (r.size() > 1) r += ", ";
      r += names[i];
    }
  return r + "]";
}
}  // namespace

std::string TCustomForm::lower(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner), Icon(new TPicture) {
  visible_ = false;
  width_ = 320;
  height_ = 240;
  color_ = clBtnFace;
  parentFont_ = false;
  parentColor_ = false;
  if (Application) Application->FormCreated(this);
}

TCustomForm::~TCustomForm() {
  if (Screen) Screen->FormGone(this);
  if (Application) Application->FormDestroyed(this);
  delete Icon;
}

void TCustomForm::BeforeDestruction() {
  if (OnDestroy && created_) {
    try {
      OnDestroy(this);
    } catch (const std::exception& e) {
      Application->HandleException(this, e);
    }
  }
}

const std::any* TCustomForm::FindHandler(const std::string& name) const {
  auto it = handlers_.find(lower(name));
  return it == handlers_.end() ? nullptr : &it->second;
}

void TCustomForm::LoadFromResource(const std::string& fileName) {
  resource_ = fileName;
  LoadFormResource(this, fileName);
  for (const FieldBinding& f : fields_) {
    TComponent* c = FindComponent(f.name);
    if (!c || !f.assign(c))
      throw EFormError(fileName + ": the form class " + formClass_ + " needs a component '" + f.name +
                       "' of its declared class");
  }
}

void TCustomForm::DoCreate() {
  created_ = true;
  if (OnCreate) OnCreate(this);
}

// ---- window ----

DWORD TCustomForm::WindowStyle() const {
  DWORD s = WS_POPUP | WS_CLIPCHILDREN;
  if (borderStyle_ != bsNone) s |= WS_CAPTION;
  if (borderIcons_.Contains(biSystemMenu) && borderStyle_ != bsNone) s |= WS_SYSMENU;
  if (borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin) s |= WS_THICKFRAME;
  if (borderStyle_ == bsSizeable || borderStyle_ == bsSingle) {
    if (borderIcons_.Contains(biMinimize)) s |= WS_MINIMIZEBOX;
    if (borderIcons_.Contains(biMaximize)) s |= WS_MAXIMIZEBOX;
  }
  return s;
}

void TCustomForm::CreateWnd() {
  TWinControl::CreateWnd();
  createElement();
}

int TCustomForm::NonClientWidth() const {
  switch (borderStyle_) {
    case bsNone: return 0;
    case bsSizeable:
    case bsSizeToolWin: return 8;
    default: return 6;
  }
}

int TCustomForm::NonClientHeight() const {
  switch (borderStyle_) {
    case bsNone: return 0;
    case bsSizeable: return 27;
    case bsSizeToolWin: return 24;
    case bsToolWindow: return 22;
    default: return 25;
  }
}

int TCustomForm::GetClientWidth() const { return std::max(0, width_ - NonClientWidth()); }
void TCustomForm::SetClientWidth(int v) { SetWidth(v + NonClientWidth()); }
int TCustomForm::GetClientHeight() const { return std::max(0, height_ - NonClientHeight()); }
void TCustomForm::SetClientHeight(int v) { SetHeight(v + NonClientHeight()); }

void TCustomForm::SetBounds(int l, int t, int w, int h) {
  bool sized = w != width_ || h != height_;
  TWinControl::SetBounds(l, t, w, h);
  if (hwnd_) SetWindowPos(hwnd_, nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
  if (sized && !loading_ && visible_ && OnResize) OnResize(this);
}

void TCustomForm::SetCaption(const AnsiString& s) {
  TControl::SetCaption(s);
  if (hwnd_) SetWindowTextA(hwnd_, s.c_str());
}

void TCustomForm::SetEnabled(bool v) {
  TControl::SetEnabled(v);
  if (hwnd_) EnableWindow(hwnd_, v);
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
  borderIcons_ = v;
  PublishText("BorderIcons", borderIconsText(v));
  if (hwnd_) SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(WindowStyle() | (visible_ ? WS_VISIBLE : 0)));
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  borderStyle_ = v;
  PublishInt("BorderStyle", v);
  if (hwnd_) SetWindowLongA(hwnd_, GWL_STYLE, static_cast<LONG>(WindowStyle() | (visible_ ? WS_VISIBLE : 0)));
}

void TCustomForm::SetPosition(TPosition v) {
  position_ = v;
  PublishInt("Position", v);
}

void TCustomForm::SetWindowState(TWindowState v) {
  windowState_ = v;
  PublishInt("WindowState", v);
  if (hwnd_ && visible_) ShowWindow(hwnd_, v == wsMinimized ? SW_MINIMIZE : v == wsMaximized ? SW_MAXIMIZE : SW_RESTORE);
}

void TCustomForm::SetActiveControl(TWinControl* c) {
  if (c == activeControl_) return;
  if (loading_ || !visible_) {
    if (c && c->ParentForm() != this) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    activeControl_ = c;
    PublishText("ActiveControl", c ? c->GetName().str() : "");
    return;
  }
  FocusControl(c);
}

bool TCustomForm::GetActive() const { return Screen && Screen->GetActiveForm() == this; }

void TCustomForm::PublishAll() {
  TWinControl::PublishAll();
  PublishText("BorderIcons", borderIconsText(borderIcons_));
  PublishInt("BorderStyle", borderStyle_);
  PublishInt("Position", position_);
  PublishInt("WindowState", windowState_);
  PublishBool("KeyPreview", keyPreview_);
  PublishText("ActiveControl", activeControl_ ? activeControl_->GetName().str() : "");
  PublishInt("ClientWidth", GetClientWidth());
  PublishInt("ClientHeight", GetClientHeight());
  if (Icon->Graphic()) PublishPicture("Icon", Icon, iconValue);
}

// ---- focus ----

void TCustomForm::FocusControl(TWinControl* c) {
  if (c == this) c = nullptr;
  if (c && (c->ParentForm() != this || !c->CanFocus() || !visible_))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  TWinControl* old = activeControl_;
  if (c == old) return;
  activeControl_ = c;
  PublishText("ActiveControl", c ? c->GetName().str() : "");
  if (old && old->OnExit) old->OnExit(old);
  if (activeControl_ == c && c) {
    if (c->HandleAllocated() && Screen->GetActiveForm() == this) ::SetFocus(c->GetHandle());
    if (c->OnEnter) c->OnEnter(c);
  }
}

void TCustomForm::SetFocus() {
  if (!visible_ || !enabled_) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  Screen->SetActiveForm(this);
}

void TCustomForm::SelectNext(TWinControl* current, bool forward) {
  std::vector<TWinControl*> order;
  collectTabOrder(this, order);
  std::vector<TWinControl*> stops;
  for (TWinControl* w : order)
    if (w->GetTabStop() && w->CanFocus()) stops.push_back(w);
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), current);
  TWinControl* next;
  if (it == stops.end()) {
    next = forward ? stops.front() : stops.back();
  } else if (forward) {
    next = (it + 1 == stops.end()) ? stops.front() : *(it + 1);
  } else {
    next = (it == stops.begin()) ? stops.back() : *(it - 1);
  }
  FocusControl(next);
}

void TCustomForm::focusFirst() {
  if (activeControl_ && activeControl_->CanFocus()) {
    // The focus comes back to the control that had it: no OnEnter again.
    return;
  }
  activeControl_ = nullptr;
  std::vector<TWinControl*> order;
  collectTabOrder(this, order);
  for (TWinControl* w : order)
    if (w->GetTabStop() && w->CanFocus()) {
      FocusControl(w);
      return;
    }
}

void TCustomForm::ControlHidden(TControl* c) {
  if (!activeControl_) return;
  for (const TControl* p = activeControl_; p; p = p->GetParent())
    if (p == c) {
      // The focus goes on to the next control in the tab order that can take it.
      TWinControl* was = activeControl_;
      activeControl_ = nullptr;
      PublishText("ActiveControl", "");
      if (visible_ && Screen->GetActiveForm() == this) {
        if (TWinControl* next = nextTabStop(was)) FocusControl(next);
      }
      return;
    }
}

TWinControl* TCustomForm::nextTabStop(TWinControl* after) {
  std::vector<TWinControl*> order;
  collectTabOrder(this, order);
  auto at = std::find(order.begin(), order.end(), after);
  if (at == order.end()) return nullptr;
  const std::size_t from = static_cast<std::size_t>(at - order.begin());
  for (std::size_t i = 1; i < order.size(); ++i) {
    TWinControl* w = order[(from + i) % order.size()];
    if (w->GetTabStop() && w->CanFocus()) return w;
  }
  return nullptr;
}

void TCustomForm::ControlRemoved(TControl* c) { ControlHidden(c); }

// ---- showing ----

void TCustomForm::applyPosition() {
  int sw = Screen->Width, sh = Screen->Height;
  TCustomForm* ref = nullptr;
  switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
      SetBounds((sw - width_) / 2, (sh - height_) / 2, width_, height_);
      return;
    case poMainFormCenter:
      ref = Application->GetMainForm();
      break;
    case poOwnerFormCenter:
      ref = dynamic_cast<TCustomForm*>(GetOwner());
      if (!ref) ref = Application->GetMainForm();
      break;
    default:
      return;
  }
  if (!ref || ref == this) {
    SetBounds((sw - width_) / 2, (sh - height_) / 2, width_, height_);
    return;
  }
  SetBounds(ref->left_ + (ref->width_ - width_) / 2, ref->top_ + (ref->height_ - height_) / 2, width_, height_);
}

void TCustomForm::doShow() {
  HandleNeeded();
  applyPosition();
  visible_ = true;
  // As every event handler: an exception shows in the exception box and the form shows.
  if (OnShow) {
    try {
      OnShow(this);
    } catch (const std::exception& e) {
      Application->HandleException(this, e);
    }
  }
  if (!visible_) return;  // OnShow hid it again
  PublishBool("Visible", true);
  ShowWindow(hwnd_, SW_SHOW);
  if (!shownOnce_) {
    shownOnce_ = true;
    if (OnResize) OnResize(this);
  }
}

void TCustomForm::doHide() {
  if (!visible_) return;
  visible_ = false;
  if (OnHide) OnHide(this);
  PublishBool("Visible", false);
  if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
}

void TCustomForm::SetVisible(bool v) {
  if (loading_) {
    visible_ = v;
    PublishBool("Visible", v);
    return;
  }
  if (v == visible_) return;
  if (v) {
    doShow();
    if (visible_) Screen->SetActiveForm(this);
  } else {
    if (modal_) {
      modalResult_ = mrCancel;
      return;
    }
    bool wasActive = Screen->GetActiveForm() == this;
    doHide();
    if (wasActive) Screen->FormHidden(this);
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TCustomForm::BringToFront() {
  if (hwnd_) BringWindowToTop(hwnd_);
}

TModalResult TCustomForm::ShowModal() {
  if (visible_ || modal_) throw EInvalidOperation("Cannot make a visible window modal");
  if (!enabled_) throw EInvalidOperation("Cannot make a disabled window modal");
  // After Terminate no page opens any more: the caller goes on as if it was cancelled.
  if (Application->GetTerminated()) return mrCancel;
  HandleNeeded();
  TCustomForm* before = Screen->GetActiveForm();
  // Disable every other enabled top-level window of the application (the forms and the
  // application window), as a modal loop does, and re-enable exactly those afterwards.
  std::vector<HWND> disabled;
  for (TCustomForm* f : std::vector<TCustomForm*>(Application->Forms())) {
    if (f == this || !f->hwnd_ || !f->visible_) continue;
    if (IsWindowEnabled(f->hwnd_)) {
      EnableWindow(f->hwnd_, FALSE);
      disabled.push_back(f->hwnd_);
      f->PublishBool("Enabled", false);
    }
  }
  modal_ = true;
  modalResult_ = mrNone;
  TModalResult result = mrCancel;
  try {
    doShow();
    if (visible_) Screen->SetActiveForm(this, /*fireOld=*/false, /*fireNew=*/true);
    do {
      try {
        Application->HandleMessage();
      } catch (const std::exception& e) {
        Application->HandleException(this, e);
      }
      if (Application->GetTerminated()) modalResult_ = mrCancel;
      else if (modalResult_ != mrNone) closeModal();
    } while (modalResult_ == mrNone);
    result = modalResult_;
  } catch (...) {
    modal_ = false;
    for (HWND h : disabled) EnableWindow(h, TRUE);
    throw;
  }
  // The form below takes the activation back without an OnActivate of its own.
  bool wasActive = Screen->GetActiveForm() == this;
  doHide();
  for (HWND h : disabled) {
    EnableWindow(h, TRUE);
    if (TControl* c = FindControl(h)) c->PublishBool("Enabled", c->GetEnabled());
  }
  if (wasActive) {
    if (before && before->visible_ && before != this) Screen->SetActiveForm(before, /*fireOld=*/true, /*fireNew=*/false);
    else Screen->FormHidden(this);
  }
  modal_ = false;
  return result;
}

void TCustomForm::closeModal() {
  try {
    TCloseAction action = caNone;
    if (CloseQuery()) {
      action = caHide;
      if (OnClose) OnClose(this, action);
    }
    if (action == caNone) modalResult_ = mrNone;
    else if (action == caFree) Release();
  } catch (const std::exception& e) {
    modalResult_ = mrNone;
    Application->HandleException(this, e);
  }
}

bool TCustomForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

void TCustomForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (Application->GetMainForm() == this) {
    Application->Terminate();
  } else if (action == caHide) {
    SetVisible(false);
  } else if (action == caMinimize) {
    SetWindowState(wsMinimized);
  } else {
    Release();
  }
}

void TCustomForm::Release() {
  if (hwnd_) PostMessageA(hwnd_, CM_RELEASE, 0, 0);
}

void TCustomForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
  if (OnDeactivate) OnDeactivate(this);
}

// ---- messages and input ----

void TCustomForm::WndProc(TMessage& m) {
  switch (m.Msg) {
    case CM_RELEASE:
      Free(this);
      return;
    case WM_CLOSE:
      Close();
      return;
    case WM_SYSCOMMAND:
      if ((m.WParam & 0xFFF0) == SC_CLOSE) {
        Close();
        return;
      }
      if ((m.WParam & 0xFFF0) == SC_MINIMIZE) {
        SetWindowState(wsMinimized);
        return;
      }
      if ((m.WParam & 0xFFF0) == SC_RESTORE) {
        SetWindowState(wsNormal);
        return;
      }
      break;
    case WM_ENABLE:
      PublishBool("Enabled", m.WParam != 0 && enabled_);
      return;
    case WM_ACTIVATEAPP:
      if (Screen->GetActiveForm() == this) {
        if (m.WParam) Activate();
        else Deactivate();
      }
      return;
    default:
      break;
  }
  TWinControl::WndProc(m);
}

void TCustomForm::HandleInput(const desktop::Input& e) {
  using K = desktop::InputKind;
  switch (e.kind) {
    case K::Close:
      // Only a form with a close box can be closed from its title bar.
      if (borderIcons_.Contains(biSystemMenu) && borderStyle_ != bsNone) SendMessageA(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
      return;
    case K::SysCommand:
      SendMessageA(hwnd_, WM_SYSCOMMAND, static_cast<WPARAM>(e.index), 0);
      return;
    case K::Activate:
      Screen->SetActiveForm(this);
      return;
    case K::Resize:
      SetBounds(left_, top_, e.index, e.extra);
      return;
    default:
      TWinControl::HandleInput(e);
  }
}

void TCustomForm::KeyInput(const desktop::Input& e, TWinControl* target) {
  using K = desktop::InputKind;
  TWinControl* c = target && target != this ? target : activeControl_;
  if (c && (!c->CanFocus())) c = nullptr;
  TShiftState shift;
  if (e.shift) shift << ssShift;
  if (e.ctrl) shift << ssCtrl;
  if (e.alt) shift << ssAlt;
  if (e.kind == K::KeyDown) {
    WORD key = static_cast<WORD>(e.key);
    // Dialog keys first: Tab moves the focus, Enter goes to the focused or default button,
    // Esc to the cancel button, unless the focused control keeps the key.
    if (!(c && c->WantsKey(key))) {
      if (key == VK_TAB && !e.ctrl && !e.alt) {
        SelectNext(c, !e.shift);
        return;
      }
      if ((key == VK_RETURN || key == VK_ESCAPE) && shift.Empty()) {
        TButton* take = nullptr;
        if (key == VK_RETURN && c && isButton(c)) take = static_cast<TButton*>(c);
        if (!take) {
          std::vector<TWinControl*> order;
          collectTabOrder(this, order);
          for (TWinControl* w : order) {
            auto* b = dynamic_cast<TButton*>(w);
            if (!b || !b->CanFocus()) continue;
            if ((key == VK_RETURN && b->GetDefault()) || (key == VK_ESCAPE && b->GetCancel())) {
              take = b;
              break;
            }
          }
        }
        if (take) {
          take->Click();
          return;
        }
      }
    }
    if (keyPreview_ && OnKeyDown) {
      OnKeyDown(this, key, shift);
      if (key == 0) return;
    }
    if (c) {
      c->DoKeyDown(key, shift);
      if (key != 0) c->KeyDownDefault(key, shift);
    }
    // Alt with a letter: the control whose caption underlines it acts.
    if (e.alt && !e.ctrl && ((e.key >= 'A' && e.key <= 'Z') || (e.key >= '0' && e.key <= '9'))) DialogChar(static_cast<char>(e.key));
    return;
  }
  if (e.kind == K::KeyUp) {
    WORD key = static_cast<WORD>(e.key);
    if (keyPreview_ && OnKeyUp) {
      OnKeyUp(this, key, shift);
      if (key == 0) return;
    }
    if (c) c->DoKeyUp(key, shift);
    return;
  }
  if (e.kind == K::Char) {
    if (e.alt || e.text.empty()) return;  // Alt letters were handled with their key
    for (char ch : e.text) {
      char k = ch;
      if (keyPreview_ && OnKeyPress) {
        OnKeyPress(this, k);
        if (k == 0) continue;
      }
      if (c) {
        c->DoKeyPress(k);
        if (k != 0) c->KeyPressDefault(k);
      }
    }
  }
}

bool TCustomForm::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "BorderIcons") {
    SetBorderIcons(ld.Set<TBorderIcon>(p, {{"biSystemMenu", biSystemMenu}, {"biMinimize", biMinimize},
                                           {"biMaximize", biMaximize}, {"biHelp", biHelp}}));
    return true;
  }
  if (n == "BorderStyle") {
    SetBorderStyle(ld.Enum<TFormBorderStyle>(p, {{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable},
                                                 {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow},
                                                 {"bsSizeToolWin", bsSizeToolWin}}));
    return true;
  }
  if (n == "Position") {
    SetPosition(ld.Enum<TPosition>(p, {{"poDesigned", poDesigned}, {"poDefault", poDefault},
                                       {"poDefaultPosOnly", poDefaultPosOnly}, {"poDefaultSizeOnly", poDefaultSizeOnly},
                                       {"poScreenCenter", poScreenCenter}, {"poDesktopCenter", poDesktopCenter},
                                       {"poMainFormCenter", poMainFormCenter}, {"poOwnerFormCenter", poOwnerFormCenter}}));
    return true;
  }
  if (n == "WindowState") {
    SetWindowState(ld.Enum<TWindowState>(p, {{"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}}));
    return true;
  }
  if (n == "FormStyle") {
    SetFormStyle(ld.Enum<TFormStyle>(p, {{"fsNormal", fsNormal}, {"fsStayOnTop", fsStayOnTop}, {"fsMDIChild", fsMDIChild},
                                         {"fsMDIForm", fsMDIForm}}));
    return true;
  }
  if (n == "KeyPreview") { SetKeyPreview(ld.Bool(p)); return true; }
  if (n == "ClientWidth") { SetClientWidth(ld.Int(p)); return true; }
  if (n == "ClientHeight") { SetClientHeight(ld.Int(p)); return true; }
  if (n == "PixelsPerInch") { SetPixelsPerInch(ld.Int(p)); return true; }
  if (n == "Scaled") { SetScaled(ld.Bool(p)); return true; }
  if (n == "ModalResult") { SetModalResult(ld.Int(p)); return true; }
  if (n == "TextHeight" || n == "OldCreateOrder" || n == "AutoScroll" || n == "HorzScrollBar.Range" ||
      n == "VertScrollBar.Range" || n == "AutoSize")
    return true;
  if (n == "Icon.File") { ld.Picture(p, *Icon); PublishPicture("Icon", Icon, iconValue); return true; }
  if (n == "ActiveControl") {
    ld.Reference(p, [this, &ld, line = p.line](TComponent* c) {
      auto* w = dynamic_cast<TWinControl*>(c);
      if (!w) ld.Fail(line, "ActiveControl must name a windowed control");
      SetActiveControl(w);
    });
    return true;
  }
  if (n == "OnCreate") { ld.Event(p, OnCreate); return true; }
  if (n == "OnShow") { ld.Event(p, OnShow); return true; }
  if (n == "OnHide") { ld.Event(p, OnHide); return true; }
  if (n == "OnActivate") { ld.Event(p, OnActivate); return true; }
  if (n == "OnDeactivate") { ld.Event(p, OnDeactivate); return true; }
  if (n == "OnResize") { ld.Event(p, OnResize); return true; }
  if (n == "OnDestroy") { ld.Event(p, OnDestroy); return true; }
  if (n == "OnPaint") { ld.Event(p, OnPaint); return true; }
  if (n == "OnClose") { ld.Event(p, OnClose); return true; }
  if (n == "OnCloseQuery") { ld.Event(p, OnCloseQuery); return true; }
  if (n == "TabOrder" || n == "TabStop") return false;
  return TWinControl::ReadProperty(p, ld);
}

void TCustomForm::Loaded() {
  // Forms are designed at a pixel density; shown elsewhere they are scaled to the screen's.
  int ppi = Screen->PixelsPerInch;
  if (scaled_ && pixelsPerInch_ > 0 && ppi != pixelsPerInch_) ScaleBy(ppi, pixelsPerInch_);
  AlignControls();
}

}  // namespace vcl
