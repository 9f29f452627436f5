// Panels, bevels, images and timers.
#pragma once

#include "vcl/controls.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"

namespace vcl {

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TCustomControl {
  VCL_SELF(TPanel);

 public:
  explicit TPanel(TComponent* AOwner);
  AnsiString ClassName() const override { return "TPanel"; }
  static const char* StaticClassName() { return "TPanel"; }
  TPanelBevel GetBevelInner() const { return bevelInner_; }
  void SetBevelInner(TPanelBevel v) { bevelInner_ = v; PublishInt("BevelInner", v); }
  TPanelBevel GetBevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TPanelBevel v) { bevelOuter_ = v; PublishInt("BevelOuter", v); }
  int GetBevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int v) { bevelWidth_ = v; PublishInt("BevelWidth", v); }
  TFormBorderStyle GetBorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle v) { borderStyle_ = v; PublishInt("BorderStyle", v); }
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment v) { alignment_ = v; PublishInt("Alignment", v); }
  VCL_PROPERTY(BevelInner, GetBevelInner, SetBevelInner);
  VCL_PROPERTY(BevelOuter, GetBevelOuter, SetBevelOuter);
  VCL_PROPERTY(BevelWidth, GetBevelWidth, SetBevelWidth);
  VCL_PROPERTY(BorderStyle, GetBorderStyle, SetBorderStyle);
  VCL_PROPERTY(Alignment, GetAlignment, SetAlignment);

  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  TPanelBevel bevelInner_ = bvNone, bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  TFormBorderStyle borderStyle_ = bsNone;
  TAlignment alignment_ = taCenter;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
  VCL_SELF(TBevel);

 public:
  explicit TBevel(TComponent* AOwner) : TGraphicControl(AOwner) { width_ = 50; height_ = 50; }
  AnsiString ClassName() const override { return "TBevel"; }
  static const char* StaticClassName() { return "TBevel"; }
  TBevelShape GetShape() const { return shape_; }
  void SetShape(TBevelShape v) { shape_ = v; PublishInt("Shape", v); }
  TBevelStyle GetStyle() const { return style_; }
  void SetStyle(TBevelStyle v) { style_ = v; PublishInt("Style", v); }
  VCL_PROPERTY(Shape, GetShape, SetShape);
  VCL_PROPERTY(Style, GetStyle, SetStyle);
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

class TImage : public TGraphicControl {
  VCL_SELF(TImage);

 public:
  explicit TImage(TComponent* AOwner);
  ~TImage() override;
  AnsiString ClassName() const override { return "TImage"; }
  static const char* StaticClassName() { return "TImage"; }
  TPicture* const Picture;
  bool GetStretch() const { return stretch_; }
  void SetStretch(bool v) { stretch_ = v; PublishBool("Stretch", v); }
  bool GetCenter() const { return center_; }
  void SetCenter(bool v) { center_ = v; PublishBool("Center", v); }
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool GetProportional() const { return proportional_; }
  void SetProportional(bool v) { proportional_ = v; PublishBool("Proportional", v); }
  bool GetAutoSize() const { return autoSize_; }
  void SetAutoSize(bool v) { autoSize_ = v; }
  VCL_PROPERTY(Stretch, GetStretch, SetStretch);
  VCL_PROPERTY(Center, GetCenter, SetCenter);
  VCL_PROPERTY(Transparent, GetTransparent, SetTransparent);
  VCL_PROPERTY(Proportional, GetProportional, SetProportional);
  VCL_PROPERTY(AutoSize, GetAutoSize, SetAutoSize);

  // Republishes the picture and (re)starts a GIF animation after the program changed it.
  void PictureChanged();
  // Moves an animated GIF on by one frame (the animation timer calls it).
  void AnimationTick();

  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;
  void SetVisible(bool v) override;

 private:
  void stopAnimation();
  void scheduleAnimation();
  bool stretch_ = false, center_ = false, transparent_ = false, proportional_ = false, autoSize_ = false;
  UINT_PTR animTimer_ = 0;
};

class TTimer : public TComponent {
  VCL_SELF(TTimer);

 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  AnsiString ClassName() const override { return "TTimer"; }
  static const char* StaticClassName() { return "TTimer"; }

  bool GetEnabled() const { return enabled_; }
  void SetEnabled(bool v);
  unsigned GetInterval() const { return interval_; }
  void SetInterval(unsigned v);
  TNotifyEvent GetOnTimer() const { return onTimer_; }
  void SetOnTimer(TNotifyEvent e);
  VCL_PROPERTY(Enabled, GetEnabled, SetEnabled);
  VCL_PROPERTY(Interval, GetInterval, SetInterval);
  VCL_PROPERTY(OnTimer, GetOnTimer, SetOnTimer);

  void Timer();  // runs OnTimer
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  HWND Handle() const { return hwnd_; }

 private:
  void update();
  bool enabled_ = true;
  unsigned interval_ = 1000;
  TNotifyEvent onTimer_;
  HWND hwnd_ = nullptr;
  UINT_PTR id_ = 0;
  bool running_ = false;
};

}  // namespace vcl
