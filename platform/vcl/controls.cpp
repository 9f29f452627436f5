#include "vcl/controls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "desktop/desktop.h"
#include "vcl/form_loader.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "win32/user32.h"
#include "win32/user32_host.h"

namespace vcl {

// ---- colours ----

namespace {

struct NamedColor {
  const char* name;
  TColor value;
};
const NamedColor kColors[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clNone", clNone}, {"clDefault", clDefault},
    {"clScrollBar", clScrollBar}, {"clBackground", clBackground}, {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption}, {"clMenu", clMenu}, {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame}, {"clMenuText", clMenuText}, {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText}, {"clActiveBorder", clActiveBorder}, {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace}, {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText},
    {"clBtnText", clBtnText}, {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight}, {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText}, {"clInfoBk", clInfoBk},
};

// The classic Windows scheme, by COLOR_xxx index.
const std::uint32_t kSystemRGB[] = {
    0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
    0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0, 0x000000, 0xFFFFE1,
};

}  // namespace

bool IdentToColor(const std::string& ident, TColor& out) {
  for (const auto& c : kColors)
    if (ident == c.name) {
      out = c.value;
      return true;
    }
  if (!ident.empty() && ident[0] == '$') {
    char* end = nullptr;
    unsigned long v = std::strtoul(ident.c_str() + 1, &end, 16);
    if (end && *end == '\0') {
      out = static_cast<TColor>(v);
      return true;
    }
  }
  return false;
}

std::string ColorToString(TColor c) {
  for (const auto& n : kColors)
    if (n.value == c) return n.name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(c));
  return buf;
}

std::uint32_t ColorToRGB(TColor c) {
  if (c & clSysBase) {
    unsigned idx = static_cast<unsigned>(c) & 0xFF;
    std::uint32_t bgr = idx < sizeof kSystemRGB / sizeof kSystemRGB[0] ? kSystemRGB[idx] : 0;
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
  }
  std::uint32_t v = static_cast<std::uint32_t>(c) & 0xFFFFFF;
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// ---- TFont ----

TFont::TFont() = default;

void TFont::Assign(const TFont& f) {
  name_ = f.name_;
  size_ = f.size_;
  style_ = f.style_;
  color_ = f.color_;
  charset_ = f.charset_;
}

void TFont::changed(const char* what) {
  if (OnChange) OnChange(what);
}

void TFont::SetName(const AnsiString& v) {
  if (v == name_) return;
  name_ = v;
  changed("Font.Name");
}
void TFont::SetSize(int v) {
  if (v == size_) return;
  size_ = v;
  changed("Font.Size");
}
int TFont::GetHeight() const { return -(size_ * Screen->PixelsPerInch + 36) / 72; }
void TFont::SetHeight(int v) {
  int ppi = Screen->PixelsPerInch;
  int px = v < 0 ? -v : v;
  SetSize((px * 72 + ppi / 2) / ppi);
}
void TFont::SetStyle(TFontStyles v) {
  if (v == style_) return;
  style_ = v;
  changed("Font.Style");
}
void TFont::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  changed("Font.Color");
}

namespace {

std::string fontStyleText(TFontStyles s) {
  static const char* names[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
  std::string r = "[";
  for (int i = 0; i < 4; ++i)
    if (s.Contains(static_cast<TFontStyle>(i))) {
      if (r.size() > 1) r += ", ";
      r += names[i];
    }
  return r + "]";
}

std::string anchorsText(TAnchors a) {
  static const char* names[] = {"akLeft", "akTop", "akRight", "akBottom"};
  std::string r = "[";
  for (int i = 0; i < 4; ++i)
    if (a.Contains(static_cast<TAnchorKind>(i))) {
      if (r.size() > 1) r += ", ";
      r += names[i];
    }
  return r + "]";
}

// Windows and elements of live controls. One UI thread owns the library's objects.
std::unordered_map<HWND, TControl*>& windowMap() {
  static std::unordered_map<HWND, TControl*> m;
  return m;
}
std::unordered_map<std::uint64_t, TControl*>& elementMap() {
  static std::unordered_map<std::uint64_t, TControl*> m;
  return m;
}

LRESULT CALLBACK controlWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = windowMap().find(hwnd);
  if (it == windowMap().end()) return DefWindowProcA(hwnd, msg, wParam, lParam);
  TControl* c = it->second;
  TMessage m{msg, wParam, lParam, 0};
  try {
    if (c->WindowProc) c->WindowProc(m);
    else c->WndProc(m);
  } catch (const std::exception& e) {
    Application->HandleException(c, e);
  }
  return m.Result;
}

void ensureWindowClass(const std::string& name) {
  WNDCLASSA wc{};
  if (GetClassInfoA(nullptr, name.c_str(), &wc)) return;
  wc.lpfnWndProc = controlWndProc;
  wc.lpszClassName = name.c_str();
  RegisterClassA(&wc);
}

}  // namespace

desktop::Value StringsValue(const TStrings& s) {
  desktop::StringList v;
  v.reserve(static_cast<std::size_t>(s.GetCount()));
  for (int i = 0; i < s.GetCount(); ++i) v.push_back(s.Get(i).str());
  return desktop::Value(std::move(v));
}

namespace {

// The pixels made for the desktop from a bitmap drawn transparently (every other picture hands
// its decoded frame over as it is), shared by every control that shows the same decoded bitmap
// with the same colour left out (the pixels never change once made). Keyed by the decoded frames
// and the transparent colour drawn out (colour | 1 << 32).
struct SharedPixels {
  std::mutex mu;
  struct Entry {
    std::weak_ptr<const PictureFrames> frames;  // the key's frames still alive (not a reused address)
    std::weak_ptr<const desktop::Bitmap> bitmap;
  };
  std::map<std::pair<const PictureFrames*, std::uint64_t>, Entry> byKey;
};

SharedPixels& sharedPixels() {
  static SharedPixels s;
  return s;
}

}  // namespace

desktop::Value PictureValue(const TPicture* p) {
  if (!p || !p->Graphic() || p->Graphic()->Empty()) return desktop::Value();
  const TGraphic* g = p->Graphic();
  const std::shared_ptr<const PictureFrames> frames = g->Frames();
  // A frame drawn as decoded is handed over itself: the desktop's pointer keeps the frames alive.
  if (const Bitmap32* as = g->CurrentAsDecoded()) return desktop::Value(desktop::BitmapPtr(frames, as));
  const TBitmap* bmp = p->Bitmap();
  const std::uint64_t transparent =
      bmp && bmp->Transparent ? (std::uint64_t{1} << 32) | bmp->TransparentColor() : 0;
  const auto key = std::make_pair(frames.get(), transparent);
  SharedPixels& shared = sharedPixels();
  std::lock_guard<std::mutex> lock(shared.mu);
  auto it = shared.byKey.find(key);
  if (it != shared.byKey.end() && it->second.frames.lock() == frames) {
    if (desktop::BitmapPtr kept = it->second.bitmap.lock()) return desktop::Value(std::move(kept));
  }
  desktop::BitmapPtr made = std::make_shared<const desktop::Bitmap>(g->Current());
  if (shared.byKey.size() > 256) {  // forget pictures nobody shows any more
    for (auto e = shared.byKey.begin(); e != shared.byKey.end();)
      e = e->second.bitmap.expired() ? shared.byKey.erase(e) : std::next(e);
  }
  shared.byKey[key] = {frames, made};
  return desktop::Value(std::move(made));
}

TControl* FindControl(HWND hwnd) {
  auto it = windowMap().find(hwnd);
  return it == windowMap().end() ? nullptr : it->second;
}

TControl* FindElement(std::uint64_t id) {
  auto it = elementMap().find(id);
  return it == elementMap().end() ? nullptr : it->second;
}

// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), Font(new TFont) {
  WindowProc = [this](TMessage& m) { WndProc(m); };
  Font->OnChange = [this](const char* what) { FontChanged(what); };
}

TControl::~TControl() {
  if (parent_) parent_->RemoveControl(this);
  destroyElement();
  delete Font;
}

bool TComponent::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Tag") {
    SetTag(ld.Int(p));
    return true;
  }
  return false;
}

const char* TControl::ElementKind() const { return nullptr; }

namespace {

// The properties a new control publishes while it is made, gathered on its UI thread and handed
// to the desktop in one call. Anything else the desktop is told meanwhile (another element's
// property, an element made or destroyed) hands the gathered ones over first, so the desktop
// hears everything in the order it was said.
struct Gathered {
  std::uint64_t element = 0;  // whose properties are gathered, 0 for none
  desktop::Desktop::PropertyList properties;
  void handOver() {
    if (properties.empty()) return;
    desktop::Desktop::PropertyList out;
    out.swap(properties);
    desktop::current().setMany(element, out);
    out.clear();
    if (properties.empty()) properties.swap(out);  // keeps the buffer for the next control
  }
};
thread_local Gathered gathered;

// Gathers the properties of `element` for the scope.
class Gathering {
 public:
  explicit Gathering(std::uint64_t element) : previous_(gathered.element) {
    gathered.handOver();
    gathered.element = element;
  }
  // Hands the properties over (its errors reach the caller).
  void finish() {
    gathered.handOver();
    gathered.element = previous_;
    done_ = true;
  }
  ~Gathering() {
    if (done_) return;
    try {
      gathered.handOver();  // what was published before the error still reaches the desktop
    } catch (...) {
      gathered.properties.clear();
    }
    gathered.element = previous_;
  }
  Gathering(const Gathering&) = delete;
  Gathering& operator=(const Gathering&) = delete;

 private:
  std::uint64_t previous_;
  bool done_ = false;
};

}  // namespace

void TControl::createElement() {
  if (element_ != 0) return;
  std::uint64_t parentElement = 0;
  if (parent_) {
    parentElement = parent_->element_;
    if (parentElement == 0) return;  // the parent shows nothing yet; published when it does
  } else if (!dynamic_cast<TCustomForm*>(this)) {
    return;
  }
  gathered.handOver();
  std::string kind = ClassName().str();
  element_ = desktop::current().create(parentElement, kind, GetName().str(), InputWindow());
  elementMap()[element_] = this;
  Gathering gathering(element_);
  PublishAll();
  gathering.finish();
}

void TControl::destroyElement() {
  if (element_ == 0) return;
  gathered.handOver();
  elementMap().erase(element_);
  desktop::current().destroy(element_);
  element_ = 0;
}

HWND TControl::InputWindow() const {
  for (TWinControl* p = parent_; p; p = p->parent_)
    if (p->hwnd_) return p->hwnd_;
  return nullptr;
}

void TControl::Publish(const char* prop, desktop::Value v) const {
  if (!element_) return;
  if (gathered.element == element_) {
    gathered.properties.emplace_back(prop, std::move(v));
    return;
  }
  gathered.handOver();
  desktop::current().set(element_, prop, v);
}
void TControl::PublishText(const char* prop, const std::string& v) const {
  if (element_) Publish(prop, desktop::Value(v));
}
void TControl::PublishInt(const char* prop, long long v) const {
  if (element_) Publish(prop, desktop::Value(v));
}
void TControl::PublishBool(const char* prop, bool v) const {
  if (element_) Publish(prop, desktop::Value(v));
}

namespace {

// Raised on a control's window after its picture failed to decode; lParam is the element.
constexpr UINT CM_PICTUREERROR = CM_BASE + 0x70;

// The errors of pictures that did not decode, by element, until their message comes.
std::unordered_map<std::uint64_t, std::string>& pictureErrors() {
  static std::unordered_map<std::uint64_t, std::string> m;
  return m;
}

}  // namespace

void TControl::PublishPicture(const char* prop, const TPicture* p, desktop::Value (*value)(const TPicture*)) const {
  if (!element_) return;
  try {
    Publish(prop, (value ? value : PictureValue)(p));
  } catch (const EInvalidGraphic& e) {
    Publish(prop, desktop::Value());
    const auto* w = AsWinControl();
    HWND window = w && w->hwnd_ ? w->hwnd_ : InputWindow();
    pictureErrors()[element_] = e.Message().str();
    if (!window || !PostMessageA(window, CM_PICTUREERROR, 0, static_cast<LPARAM>(element_))) {
      pictureErrors().erase(element_);
      if (Application) Application->HandleException(const_cast<TControl*>(this), e);
    }
  }
}

void TControl::PublishAll() {
  if (!element_) return;
  PublishText("Name", GetName().str());
  PublishInt("Left", left_);
  PublishInt("Top", top_);
  PublishInt("Width", width_);
  PublishInt("Height", height_);
  PublishBool("Visible", visible_);
  PublishBool("Enabled", enabled_);
  PublishText("Caption", text_.str());
  PublishText("Hint", hint_.str());
  PublishBool("ShowHint", showHint_);
  PublishInt("Color", color_);
  PublishText("Anchors", anchorsText(anchors_));
  PublishInt("Align", align_);
  PublishInt("Cursor", cursor_);
  PublishText("Font.Name", Font->GetName().str());
  PublishInt("Font.Size", Font->GetSize());
  PublishInt("Font.Height", Font->GetHeight());
  PublishText("Font.Style", fontStyleText(Font->GetStyle()));
  PublishInt("Font.Color", Font->GetColor());
}

void TControl::SetParent(TWinControl* p) {
  if (p == parent_) return;
  if (p == this) throw EInvalidOperation("A control cannot have itself as its parent");
  destroyElement();
  if (parent_) parent_->RemoveControl(this);
  parent_ = p;
  if (p) {
    // A windowed control placed by the program comes last in its new parent's tab list; the
    // loader places a resource's controls itself once the whole form is read.
    if (TWinControl* w = AsWinControl(); w && !loading_) {
      int last = -1;
      for (TControl* c : p->controls_)
        if (const TWinControl* s = c->AsWinControl()) last = std::max(last, s->tabOrder_);
      w->tabOrder_ = last + 1;
    }
    p->InsertControl(this);
    if (parentFont_) {
      Font->OnChange = nullptr;
      Font->Assign(*p->Font);
      Font->OnChange = [this](const char* what) { FontChanged(what); };
    }
    if (parentColor_) color_ = p->color_;
  }
  if (auto* w = AsWinControl()) {
    if (w->hwnd_) ::SetParent(w->hwnd_, p ? p->GetHandle() : nullptr);
    else if (p && p->hwnd_) w->CreateWnd();
  }
  if (p) createElement();
}

void TControl::SetBounds(int l, int t, int w, int h) {
  const int ol = left_, ot = top_, ow = width_, oh = height_;
  setBoundsRaw(l, t, w, h);
  if (left_ != ol || top_ != ot || width_ != ow || height_ != oh) realignInParent();
}

void TControl::realignInParent() {
  if (align_ != alNone && parent_ && !loading_) parent_->AlignControls(this);
}

void TControl::setBoundsRaw(int l, int t, int w, int h) {
  if (w < 0) w = 0;
  if (h < 0) h = 0;
  bool moved = l != left_ || t != top_, sized = w != width_ || h != height_;
  if (!moved && !sized) return;
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  if (element_) {
    PublishInt("Left", l);
    PublishInt("Top", t);
    PublishInt("Width", w);
    PublishInt("Height", h);
  }
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  PublishBool("Visible", v);
  if (auto* w = AsWinControl())
    if (w->hwnd_ && !dynamic_cast<TCustomForm*>(this)) ShowWindow(w->hwnd_, v ? SW_SHOWNA : SW_HIDE);
  if (align_ != alNone && parent_ && !loading_) parent_->AlignControls(this);
  if (!v) {
    // A hidden control cannot keep the focus.
    if (TCustomForm* f = ParentForm())
      if (f != this) f->ControlHidden(this);
  }
}

void TControl::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  PublishBool("Enabled", v);
  if (!v)
    if (TCustomForm* f = ParentForm())
      if (f != this) f->ControlHidden(this);
}

void TControl::SetCaption(const AnsiString& s) {
  if (s == text_) return;
  text_ = s;
  PublishText("Caption", s.str());
}

void TControl::SetHint(const AnsiString& s) {
  hint_ = s;
  PublishText("Hint", s.str());
}

void TControl::SetShowHint(bool v) {
  showHint_ = v;
  PublishBool("ShowHint", v);
}

void TControl::SetColor(TColor c) {
  parentColor_ = false;
  if (c == color_) return;
  color_ = c;
  PublishInt("Color", c);
}

void TControl::SetAnchors(TAnchors a) {
  anchors_ = a;
  PublishText("Anchors", anchorsText(a));
}

void TControl::SetAlign(TAlign a) {
  if (a == align_) return;
  align_ = a;
  PublishInt("Align", a);
  if (parent_ && !loading_) parent_->AlignControls(this);
}

void TControl::SetCursor(TCursor c) {
  cursor_ = c;
  PublishInt("Cursor", c);
}

void TControl::SetParentFont(bool v) {
  parentFont_ = v;
  if (v && parent_) ParentFontChanged();
}

void TControl::SetParentColor(bool v) {
  parentColor_ = v;
  if (v && parent_) ParentColorChanged();
}

void TControl::FontChanged(const char* what) {
  parentFont_ = false;
  if (!element_) return;
  if (!std::strcmp(what, "Font.Name")) PublishText(what, Font->GetName().str());
  else if (!std::strcmp(what, "Font.Size")) {
    PublishInt("Font.Size", Font->GetSize());
    PublishInt("Font.Height", Font->GetHeight());
  } else if (!std::strcmp(what, "Font.Style")) PublishText(what, fontStyleText(Font->GetStyle()));
  else if (!std::strcmp(what, "Font.Color")) PublishInt(what, Font->GetColor());
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  Font->OnChange = nullptr;
  Font->Assign(*parent_->Font);
  Font->OnChange = [this](const char* what) { FontChanged(what); };
  if (element_) {
    PublishText("Font.Name", Font->GetName().str());
    PublishInt("Font.Size", Font->GetSize());
    PublishInt("Font.Height", Font->GetHeight());
    PublishText("Font.Style", fontStyleText(Font->GetStyle()));
    PublishInt("Font.Color", Font->GetColor());
  }
}

void TControl::ParentColorChanged() {
  if (!parentColor_ || !parent_) return;
  color_ = parent_->color_;
  PublishInt("Color", color_);
}

void TControl::WndProc(TMessage& m) {
  if (m.Msg == CM_PICTUREERROR) {
    auto it = pictureErrors().find(static_cast<std::uint64_t>(m.LParam));
    if (it == pictureErrors().end()) return;
    const std::string message = std::move(it->second);
    pictureErrors().erase(it);
    throw EInvalidGraphic(AnsiString(message));
  }
  if (m.Msg == desktop::WM_DESKTOP_INPUT) {
    auto input = win32::takeDesktopInput(m.WParam);
    if (!input) return;
    TControl* target = FindElement(input->element);
    if (!target) return;
    TCustomForm* form = target->ParentForm();
    // Disabled or hidden windows take no input: a modal dialog or a message box is up, or
    // the control cannot be used at the moment.
    if (!form || !form->Showing() || !IsWindowEnabled(form->GetHandle())) return;
    if (target != form && (!target->Showing() || !target->EnabledChain())) return;
    if (!form->EnabledChain()) return;
    target->HandleInput(*input);
    return;
  }
  if (auto* w = AsWinControl()) {
    if (w->hwnd_) m.Result = DefWindowProcA(w->hwnd_, m.Msg, m.WParam, m.LParam);
  }
}

LRESULT TControl::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage m{msg, wParam, lParam, 0};
  if (WindowProc) WindowProc(m);
  else WndProc(m);
  return m.Result;
}

void TControl::BringToFront() {
  if (parent_) {
    auto& v = parent_->controls_;
    v.erase(std::find(v.begin(), v.end(), this));
    v.push_back(this);
    PublishInt("ZOrder", static_cast<long long>(v.size()) - 1);
  }
}

void TControl::SendToBack() {
  if (parent_) {
    auto& v = parent_->controls_;
    v.erase(std::find(v.begin(), v.end(), this));
    v.insert(v.begin(), this);
    PublishInt("ZOrder", 0);
  }
}

void TControl::ScaleBy(int m, int d) {
  if (d == 0) return;
  auto sc = [&](int v) { return static_cast<int>((static_cast<long long>(v) * m + (v >= 0 ? d / 2 : -d / 2)) / d); };
  bool pf = parentFont_;
  setBoundsRaw(sc(left_), sc(top_), sc(width_), sc(height_));
  if (!pf) Font->SetSize(sc(Font->GetSize()));
  parentFont_ = pf;
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
    if (dynamic_cast<const TCustomForm*>(c)) return true;
  }
  return false;
}

bool TControl::EnabledChain() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

TCustomForm* TControl::ParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TCustomForm*>(const_cast<TControl*>(c));
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::HandleInput(const desktop::Input& e) {
  using K = desktop::InputKind;
  switch (e.kind) {
    case K::Click:
      Click();
      break;
    case K::DoubleClick:
      DblClick();
      break;
    case K::KeyDown:
    case K::KeyUp:
    case K::Char:
      if (TCustomForm* f = ParentForm()) {
        // Keys go to the focus; a key aimed at another control that can take the focus
        // moves it there first, as if the user had clicked into it.
        auto* w = AsWinControl();
        if (w && w != f && w->CanFocus() && f->GetActiveControl() != w) w->FocusFromUser();
        f->KeyInput(e);
      }
      break;
    default:
      break;
  }
}

bool TControl::IsAccel(char c, const AnsiString& caption) {
  const std::string& s = caption.str();
  auto up = [](char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 32) : ch; };
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != '&') continue;
    if (s[i + 1] == '&') {
      ++i;
      continue;
    }
    return up(s[i + 1]) == up(c);
  }
  return false;
}

bool TControl::DialogChar(char) { return false; }

void TControl::ParentResized(int dw, int dh) {
  if (align_ != alNone) return;
  int l = left_, t = top_, w = width_, h = height_;
  bool L = anchors_.Contains(akLeft), R = anchors_.Contains(akRight);
  bool T = anchors_.Contains(akTop), B = anchors_.Contains(akBottom);
  if (L && R) w += dw;
  else if (R) l += dw;
  else if (!L) l += dw / 2;
  if (T && B) h += dh;
  else if (B) t += dh;
  else if (!T) t += dh / 2;
  SetBounds(l, t, w, h);
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) { windowed_ = true; }

TWinControl::~TWinControl() {
  // Children go first (they are owned by the form, not by their parent, so only unlink).
  for (TControl* c : std::vector<TControl*>(controls_)) {
    c->destroyElement();
    c->parent_ = nullptr;
  }
  controls_.clear();
  DestroyWnd();
}

DWORD TWinControl::WindowStyle() const { return WS_CHILD | WS_CLIPSIBLINGS | (visible_ ? WS_VISIBLE : 0); }

void TWinControl::CreateWnd() {
  if (hwnd_) return;
  HWND parentWnd = parent_ ? parent_->GetHandle() : nullptr;
  if (hwnd_) return;  // making the parent's window made this one too
  std::string cls = ClassName().str();
  ensureWindowClass(cls);
  hwnd_ = CreateWindowExA(0, cls.c_str(), text_.c_str(), WindowStyle(), left_, top_, width_, height_, parentWnd,
                          nullptr, nullptr, nullptr);
  if (!hwnd_) throw EOutOfResources("Error creating window of class " + ClassName());
  windowMap()[hwnd_] = this;
  // Children placed before the window existed get theirs now.
  for (TControl* c : controls_)
    if (auto* w = c->AsWinControl())
      if (!w->hwnd_) w->CreateWnd();
}

void TWinControl::DestroyWnd() {
  if (!hwnd_) return;
  HWND h = hwnd_;
  windowMap().erase(h);
  hwnd_ = nullptr;
  if (IsWindow(h)) DestroyWindow(h);
}

HWND TWinControl::GetHandle() {
  if (!hwnd_) CreateWnd();
  return hwnd_;
}

HWND TWinControl::InputWindow() const {
  if (hwnd_) return hwnd_;
  return TControl::InputWindow();
}

void TWinControl::InsertControl(TControl* c) {
  controls_.push_back(c);
}

void TWinControl::RemoveControl(TControl* c) {
  auto it = std::find(controls_.begin(), controls_.end(), c);
  if (it != controls_.end()) controls_.erase(it);
  if (TCustomForm* f = ParentForm()) f->ControlRemoved(c);
}

std::vector<TWinControl*> TWinControl::windowedChildren() const {
  std::vector<TWinControl*> v;
  for (TControl* c : controls_)
    if (auto* w = c->AsWinControl()) v.push_back(w);
  return v;
}

std::vector<TWinControl*> TWinControl::TabList() const {
  std::vector<TWinControl*> v = windowedChildren();
  auto before = [](TWinControl* a, TWinControl* b) { return a->tabOrder_ < b->tabOrder_; };
  if (!std::is_sorted(v.begin(), v.end(), before)) std::stable_sort(v.begin(), v.end(), before);
  return v;
}

int TWinControl::GetTabOrder() const {
  if (!parent_) return -1;
  // The place in the parent's TabList(), counted without making it: the siblings of a lower
  // tab order, and those of the same one made before this control.
  int place = 0;
  bool found = false;
  for (TControl* c : parent_->controls_) {
    const TWinControl* w = c->AsWinControl();
    if (!w) continue;
    if (w == this) found = true;
    else if (w->tabOrder_ < tabOrder_ || (w->tabOrder_ == tabOrder_ && !found)) ++place;
  }
  return found ? place : -1;
}

void TWinControl::SetTabOrder(int value) {
  if (!parent_) {
    tabOrder_ = value;
    return;
  }
  // The tab order is the position in the parent's tab list: taking a place moves the others.
  auto v = parent_->TabList();
  v.erase(std::find(v.begin(), v.end(), this));
  if (value < 0) value = 0;
  if (value > static_cast<int>(v.size())) value = static_cast<int>(v.size());
  v.insert(v.begin() + value, this);
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i]->tabOrder_ = static_cast<int>(i);
    v[i]->PublishInt("TabOrder", static_cast<long long>(i));
  }
}

void TWinControl::FixupTabList() {
  std::vector<TWinControl*> v = windowedChildren();
  auto key = [](const TWinControl* w) { return w->tabOrder_ < 0 ? std::numeric_limits<int>::max() : w->tabOrder_; };
  std::stable_sort(v.begin(), v.end(), [&](TWinControl* a, TWinControl* b) { return key(a) < key(b); });
  for (std::size_t i = 0; i < v.size(); ++i) {
    v[i]->tabOrder_ = static_cast<int>(i);
    v[i]->PublishInt("TabOrder", static_cast<long long>(i));
  }
}

void TWinControl::SetTabStop(bool v) {
  tabStop_ = v;
  PublishBool("TabStop", v);
}

bool TWinControl::CanFocus() const {
  TCustomForm* f = ParentForm();
  if (!f) return false;
  for (const TControl* c = this; c && c != f; c = c->parent_)
    if (!c->visible_ || !c->enabled_) return false;
  return true;
}

void TWinControl::SetFocus() {
  TCustomForm* f = ParentForm();
  if (!f) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  f->FocusControl(this);
}

void TWinControl::FocusFromUser() {
  TCustomForm* f = ParentForm();
  if (f && CanFocus() && f->GetVisible()) f->FocusControl(this);
}

bool TWinControl::Focused() const {
  TCustomForm* f = ParentForm();
  return f && f->GetActiveControl() == this && f == Screen->GetActiveForm();
}

bool TWinControl::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "TabOrder") {
    if (loading_) {
      tabOrder_ = ld.Int(p);
      PublishInt("TabOrder", tabOrder_);
    } else {
      SetTabOrder(ld.Int(p));
    }
    return true;
  }
  if (n == "TabStop") {
    SetTabStop(ld.Bool(p));
    return true;
  }
  if (n == "OnEnter") { ld.Event(p, OnEnter); return true; }
  if (n == "OnExit") { ld.Event(p, OnExit); return true; }
  if (n == "OnKeyDown") { ld.Event(p, OnKeyDown); return true; }
  if (n == "OnKeyUp") { ld.Event(p, OnKeyUp); return true; }
  if (n == "OnKeyPress") { ld.Event(p, OnKeyPress); return true; }
  return TControl::ReadProperty(p, ld);
}

void TWinControl::WndProc(TMessage& m) {
  switch (m.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
      if (TCustomForm* f = ParentForm()) {
        desktop::Input e;
        e.kind = (m.Msg == WM_CHAR) ? desktop::InputKind::Char
                 : (m.Msg == WM_KEYUP || m.Msg == WM_SYSKEYUP) ? desktop::InputKind::KeyUp
                                                               : desktop::InputKind::KeyDown;
        e.key = static_cast<int>(m.WParam);
        e.shift = GetKeyState(VK_SHIFT) < 0;
        e.ctrl = GetKeyState(VK_CONTROL) < 0;
        e.alt = (m.LParam & (1 << 29)) != 0 || GetKeyState(VK_MENU) < 0;
        if (m.Msg == WM_CHAR) e.text = std::string(1, static_cast<char>(m.WParam));
        e.element = element_;
        f->KeyInput(e, this);
      }
      return;
    default:
      TControl::WndProc(m);
  }
}

void TWinControl::ScaleBy(int m, int d) {
  TControl::ScaleBy(m, d);
  for (TControl* c : controls_) c->ScaleBy(m, d);
}

void TWinControl::FontChanged(const char* what) {
  TControl::FontChanged(what);
  for (TControl* c : controls_) c->ParentFontChanged();
}

void TWinControl::SetColor(TColor c) {
  TControl::SetColor(c);
  for (TControl* ch : controls_) ch->ParentColorChanged();
}

void TWinControl::SetEnabled(bool v) {
  TControl::SetEnabled(v);
  if (hwnd_ && !dynamic_cast<TCustomForm*>(this)) EnableWindow(hwnd_, v);
}

void TWinControl::SetBounds(int l, int t, int w, int h) {
  const int ol = left_, ot = top_, ow = width_, oh = height_;
  const int cw = GetClientWidth(), ch = GetClientHeight();
  setBoundsRaw(l, t, w, h);
  // The children follow first; then the parent places this control, which may resize it again.
  int dw = GetClientWidth() - cw, dh = GetClientHeight() - ch;
  if ((dw || dh) && !loading_) {
    for (TControl* c : std::vector<TControl*>(controls_)) c->ParentResized(dw, dh);
    AlignControls();
  }
  if (left_ != ol || top_ != ot || width_ != ow || height_ != oh) realignInParent();
}

void TWinControl::AlignControls(TControl* changed) {
  // Placing a child resizes it, which asks its parent to align again: once is enough.
  if (aligning_) return;
  aligning_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{aligning_};
  int l = 0, t = 0, r = GetClientWidth(), b = GetClientHeight();
  auto place = [&](TAlign a) {
    // Controls of one side stack in the order of their position towards that side (as the
    // library does); among equals the control that changed comes first, then creation order.
    std::vector<TControl*> side;
    for (TControl* c : controls_)
      if (c->align_ == a && c->visible_) side.push_back(c);
    auto key = [a](const TControl* c) {
      switch (a) {
        case alTop: return c->top_;
        case alBottom: return -(c->top_ + c->height_);
        case alLeft: return c->left_;
        case alRight: return -(c->left_ + c->width_);
        default: return 0;
      }
    };
    std::stable_sort(side.begin(), side.end(), [&](const TControl* x, const TControl* y) {
      int kx = key(x), ky = key(y);
      return kx < ky || (kx == ky && x == changed && y != changed);
    });
    for (TControl* c : side) {
      switch (a) {
        // Through SetBounds, so that the children of a resized control follow their anchors.
        case alTop:
          c->SetBounds(l, t, r - l, c->height_);
          t += c->height_;
          break;
        case alBottom:
          c->SetBounds(l, b - c->height_, r - l, c->height_);
          b -= c->height_;
          break;
        case alLeft:
          c->SetBounds(l, t, c->width_, b - t);
          l += c->width_;
          break;
        case alRight:
          c->SetBounds(r - c->width_, t, c->width_, b - t);
          r -= c->width_;
          break;
        case alClient:
          c->SetBounds(l, t, r - l, b - t);
          break;
        default:
          break;
      }
      if (auto* w = c->AsWinControl()) w->AlignControls();
    }
  };
  place(alTop);
  place(alBottom);
  place(alLeft);
  place(alRight);
  place(alClient);
}

void TWinControl::PublishAll() {
  TControl::PublishAll();
  PublishInt("TabOrder", GetTabOrder());
  PublishBool("TabStop", tabStop_);
  for (TControl* c : controls_) c->createElement();
}

bool TWinControl::DialogChar(char c) {
  for (TControl* ch : std::vector<TControl*>(controls_)) {
    if (!ch->GetVisible() || !ch->GetEnabled()) continue;
    if (ch->DialogChar(c)) return true;
  }
  return false;
}

bool TWinControl::WantsKey(WORD) const { return false; }
void TWinControl::KeyDownDefault(WORD&, TShiftState) {}
void TWinControl::KeyPressDefault(char&) {}

void TWinControl::DoKeyDown(WORD& key, TShiftState shift) {
  if (OnKeyDown) OnKeyDown(this, key, shift);
}
void TWinControl::DoKeyUp(WORD& key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}
void TWinControl::DoKeyPress(char& key) {
  if (OnKeyPress) OnKeyPress(this, key);
}

bool TControl::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Left") { SetLeft(ld.Int(p)); return true; }
  if (n == "Top") { SetTop(ld.Int(p)); return true; }
  if (n == "Width") { SetWidth(ld.Int(p)); return true; }
  if (n == "Height") { SetHeight(ld.Int(p)); return true; }
  if (n == "Visible") { SetVisible(ld.Bool(p)); return true; }
  if (n == "Enabled") { SetEnabled(ld.Bool(p)); return true; }
  if (n == "Caption" || n == "Text") { SetCaption(ld.Str(p)); return true; }
  if (n == "Hint") { SetHint(ld.Str(p)); return true; }
  if (n == "ShowHint") { SetShowHint(ld.Bool(p)); return true; }
  if (n == "ParentShowHint" || n == "ParentBiDiMode" || n == "ParentCtl3D" || n == "Ctl3D" ||
      n == "DragMode" || n == "DragCursor" || n == "DragKind" || n == "BiDiMode") {
    return true;  // designer settings without effect here
  }
  if (n == "Color") { SetColor(ld.Color(p)); return true; }
  if (n == "ParentColor") { SetParentColor(ld.Bool(p)); return true; }
  if (n == "ParentFont") { SetParentFont(ld.Bool(p)); return true; }
  if (n == "HelpContext") { SetHelpContext(ld.Int(p)); return true; }
  if (n == "Cursor") {
    SetCursor(ld.Enum<TCursor>(p, {{"crDefault", crDefault}, {"crArrow", crArrow}, {"crHandPoint", crHandPoint},
                                   {"crHourGlass", crHourGlass}, {"crIBeam", crIBeam}, {"crCross", crCross},
                                   {"crNo", crNo}, {"crHelp", crHelp}, {"crAppStart", crAppStart}}));
    return true;
  }
  if (n == "Align") {
    SetAlign(ld.Enum<TAlign>(p, {{"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom}, {"alLeft", alLeft},
                                 {"alRight", alRight}, {"alClient", alClient}}));
    return true;
  }
  if (n == "Anchors") {
    SetAnchors(ld.Set<TAnchorKind>(p, {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}}));
    return true;
  }
  if (n == "Font.Name") { Font->SetName(ld.Str(p)); return true; }
  if (n == "Font.Size") { Font->SetSize(ld.Int(p)); return true; }
  if (n == "Font.Height") { Font->SetHeight(ld.Int(p)); return true; }
  if (n == "Font.Style") { Font->SetStyle(ld.FontStyles(p)); return true; }
  if (n == "Font.Color") { Font->SetColor(ld.Color(p)); return true; }
  if (n == "Font.Charset") { Font->SetCharset(0); return true; }
  if (n == "Font.Pitch") return true;
  if (n == "OnClick") { ld.Event(p, OnClick); return true; }
  if (n == "OnDblClick") { ld.Event(p, OnDblClick); return true; }
  return TComponent::ReadProperty(p, ld);
}

}  // namespace vcl
