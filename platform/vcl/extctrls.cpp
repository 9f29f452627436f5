#include "vcl/extctrls.h"

#include <unordered_map>

#include "desktop/desktop.h"
#include "vcl/form_loader.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace vcl {

// ---- TPanel ----

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  width_ = 185;
  height_ = 41;
}

void TPanel::PublishAll() {
  TCustomControl::PublishAll();
  PublishInt("BevelInner", bevelInner_);
  PublishInt("BevelOuter", bevelOuter_);
  PublishInt("BevelWidth", bevelWidth_);
  PublishInt("BorderStyle", borderStyle_);
  PublishInt("Alignment", alignment_);
}

bool TPanel::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  auto bevel = [&] {
    return ld.Enum<TPanelBevel>(p, {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}});
  };
  if (n == "BevelInner") { SetBevelInner(bevel()); return true; }
  if (n == "BevelOuter") { SetBevelOuter(bevel()); return true; }
  if (n == "BevelWidth") { SetBevelWidth(ld.Int(p)); return true; }
  if (n == "BorderStyle") { SetBorderStyle(ld.Enum<TFormBorderStyle>(p, {{"bsNone", bsNone}, {"bsSingle", bsSingle}})); return true; }
  if (n == "Alignment") { SetAlignment(ld.Alignment(p)); return true; }
  if (n == "BorderWidth" || n == "FullRepaint" || n == "Locked") return true;
  return TCustomControl::ReadProperty(p, ld);
}

// ---- TBevel ----

void TBevel::PublishAll() {
  TGraphicControl::PublishAll();
  PublishInt("Shape", shape_);
  PublishInt("Style", style_);
}

bool TBevel::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Shape") {
    SetShape(ld.Enum<TBevelShape>(p, {{"bsBox", bsBox}, {"bsFrame", bsFrame}, {"bsTopLine", bsTopLine},
                                      {"bsBottomLine", bsBottomLine}, {"bsLeftLine", bsLeftLine},
                                      {"bsRightLine", bsRightLine}, {"bsSpacer", bsSpacer}}));
    return true;
  }
  if (n == "Style") {
    SetStyle(ld.Enum<TBevelStyle>(p, {{"bsLowered", bsLowered}, {"bsRaised", bsRaised}}));
    return true;
  }
  return TGraphicControl::ReadProperty(p, ld);
}

// ---- TImage ----

namespace {
std::unordered_map<UINT_PTR, TImage*>& animations() {
  static std::unordered_map<UINT_PTR, TImage*> m;
  return m;
}
void CALLBACK animationProc(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = animations().find(id);
  if (it != animations().end()) it->second->AnimationTick();
}
}  // namespace

TImage::TImage(TComponent* AOwner) : TGraphicControl(AOwner), Picture(new TPicture) {
  width_ = 105;
  height_ = 105;
}

TImage::~TImage() {
  stopAnimation();
  delete Picture;
}

void TImage::SetTransparent(bool v) {
  transparent_ = v;
  if (Picture->Graphic()) Picture->Graphic()->Transparent = v;
  PublishBool("Transparent", v);
  PublishPicture("Picture", Picture);
}

void TImage::stopAnimation() {
  if (!animTimer_) return;
  KillTimer(nullptr, animTimer_);
  animations().erase(animTimer_);
  animTimer_ = 0;
}

void TImage::scheduleAnimation() {
  stopAnimation();
  TGIFImage* gif = Picture->GIF();
  // An animation runs while the image is shown (its element is there) and its frames decoded.
  if (!gif || !visible_ || !ElementId() || !gif->Decoded() || !gif->Animate()) return;
  int delay = gif->delayMs(gif->CurrentFrame());
  animTimer_ = SetTimer(nullptr, 0, static_cast<UINT>(delay > 0 ? delay : 100), animationProc);
  if (animTimer_) animations()[animTimer_] = this;
}

void TImage::AnimationTick() {
  TGIFImage* gif = Picture->GIF();
  if (!gif) {
    stopAnimation();
    return;
  }
  int next = gif->AdvanceFrame();
  PublishPicture("Picture", Picture);
  PublishInt("Picture.Frame", gif->CurrentFrame());
  if (next <= 0) stopAnimation();
  else scheduleAnimation();
}

void TImage::PictureChanged() {
  if (Picture->Graphic()) Picture->Graphic()->Transparent = transparent_;
  if (autoSize_ && Picture->Width() > 0) SetBounds(left_, top_, Picture->Width(), Picture->Height());
  PublishPicture("Picture", Picture);
  scheduleAnimation();
}

void TImage::SetVisible(bool v) {
  TGraphicControl::SetVisible(v);
  if (v) scheduleAnimation();
  else stopAnimation();
}

void TImage::PublishAll() {
  TGraphicControl::PublishAll();
  PublishBool("Stretch", stretch_);
  PublishBool("Center", center_);
  PublishBool("Transparent", transparent_);
  PublishBool("Proportional", proportional_);
  PublishPicture("Picture", Picture);
  scheduleAnimation();
}

bool TImage::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Picture.File") {
    ld.Picture(p, *Picture);
    PictureChanged();
    return true;
  }
  if (n == "Stretch") { SetStretch(ld.Bool(p)); return true; }
  if (n == "Center") { SetCenter(ld.Bool(p)); return true; }
  if (n == "Transparent") { SetTransparent(ld.Bool(p)); return true; }
  if (n == "Proportional") { SetProportional(ld.Bool(p)); return true; }
  if (n == "AutoSize") { SetAutoSize(ld.Bool(p)); return true; }
  if (n == "IncrementalDisplay") return true;
  return TGraphicControl::ReadProperty(p, ld);
}

// ---- TTimer ----

namespace {
// All timers of a thread share one hidden utility window; the timer id tells them apart.
std::unordered_map<UINT_PTR, TTimer*>& timerIds() {
  static std::unordered_map<UINT_PTR, TTimer*> m;
  return m;
}

LRESULT CALLBACK timerWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER) {
    auto it = timerIds().find(static_cast<UINT_PTR>(wParam));
    if (it != timerIds().end()) {
      TTimer* t = it->second;
      try {
        t->Timer();
      } catch (const std::exception& e) {
        Application->HandleException(t, e);
      }
    }
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND utilityWindow() {
  static HWND h = nullptr;
  if (h && IsWindow(h) && GetWindowThreadProcessId(h, nullptr) == GetCurrentThreadId()) return h;
  WNDCLASSA wc{};
  if (!GetClassInfoA(nullptr, "TPUtilWindow", &wc)) {
    wc.lpfnWndProc = timerWndProc;
    wc.lpszClassName = "TPUtilWindow";
    RegisterClassA(&wc);
  }
  h = CreateWindowExA(WS_EX_TOOLWINDOW, "TPUtilWindow", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!h) throw EOutOfResources("Not enough timers available");
  return h;
}

UINT_PTR nextTimerId() {
  static UINT_PTR id = 0;
  return ++id;
}
}  // namespace

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() {
  if (running_ && IsWindow(hwnd_)) KillTimer(hwnd_, id_);
  if (id_) timerIds().erase(id_);
}

void TTimer::update() {
  // The library's rule: a timer runs only while enabled, with an interval and a handler.
  bool want = enabled_ && interval_ > 0 && static_cast<bool>(onTimer_);
  if (running_) {
    if (IsWindow(hwnd_)) KillTimer(hwnd_, id_);
    running_ = false;
  }
  if (!want) return;
  hwnd_ = utilityWindow();
  if (!id_) {
    id_ = nextTimerId();
    timerIds()[id_] = this;
  }
  if (!SetTimer(hwnd_, id_, interval_, nullptr)) throw EOutOfResources("Not enough timers available");
  running_ = true;
}

void TTimer::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  update();
}

void TTimer::SetInterval(unsigned v) {
  if (v == interval_) return;
  interval_ = v;
  update();
}

void TTimer::SetOnTimer(TNotifyEvent e) {
  onTimer_ = std::move(e);
  update();
}

void TTimer::Timer() {
  if (onTimer_) {
    TNotifyEvent fn = onTimer_;  // the handler may replace itself
    fn(this);
  }
}

bool TTimer::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Enabled") { SetEnabled(ld.Bool(p)); return true; }
  if (n == "Interval") { SetInterval(static_cast<unsigned>(ld.Int(p))); return true; }
  if (n == "OnTimer") {
    TNotifyEvent e;
    ld.Event(p, e);
    SetOnTimer(e);
    return true;
  }
  if (n == "Left" || n == "Top") return true;  // designer position of the icon
  return TComponent::ReadProperty(p, ld);
}

}  // namespace vcl
