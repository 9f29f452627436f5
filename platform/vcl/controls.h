// Controls: the visual base classes of the class library.
// TControl holds position, size, visibility, font, colour, text and the message entry point;
// TWinControl owns a window (an HWND of the window class named after the VCL class, e.g.
// "TButton") and takes the keyboard focus; TGraphicControl draws on its parent and has no window.
//
// Every control is an element of the desktop: the class library publishes each visual
// property under its own name (see PROPERTIES.md), and the desktop posts the user's input back
// to the element's window, where the control turns it into its events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/classes.h"
#include "win32/types.h"

namespace desktop { class Value; struct Input; }

namespace vcl {

namespace dfm { struct Property; struct Value; }
class FormLoader;
class TWinControl;
class TForm;
class TCustomForm;
class TPicture;

// The library's private window messages start here.
constexpr unsigned CM_BASE = 0xB000;

// Colours: 0x00BBGGRR, or a system colour 0x80000000 | COLOR_xxx index.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;
constexpr TColor clSysBase = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSysBase | 0, clBackground = clSysBase | 1, clActiveCaption = clSysBase | 2,
                 clInactiveCaption = clSysBase | 3, clMenu = clSysBase | 4, clWindow = clSysBase | 5,
                 clWindowFrame = clSysBase | 6, clMenuText = clSysBase | 7, clWindowText = clSysBase | 8,
                 clCaptionText = clSysBase | 9, clActiveBorder = clSysBase | 10, clInactiveBorder = clSysBase | 11,
                 clAppWorkSpace = clSysBase | 12, clHighlight = clSysBase | 13, clHighlightText = clSysBase | 14,
                 clBtnFace = clSysBase | 15, clBtnShadow = clSysBase | 16, clGrayText = clSysBase | 17,
                 clBtnText = clSysBase | 18, clInactiveCaptionText = clSysBase | 19, clBtnHighlight = clSysBase | 20,
                 cl3DDkShadow = clSysBase | 21, cl3DLight = clSysBase | 22, clInfoText = clSysBase | 23,
                 clInfoBk = clSysBase | 24;
// "clRed" -> clRed; also "$00BBGGRR" and decimal. False when unknown.
bool IdentToColor(const std::string& ident, TColor& out);
std::string ColorToString(TColor c);  // "clRed", or "$00BBGGRR" for unnamed colours
// The RGB value a colour shows as (system colours resolved to the classic Windows scheme).
std::uint32_t ColorToRGB(TColor c);

// A small set of enumeration values, stored as bits (sets of the form resource: [fsBold]).
template <class E>
class TSet {
 public:
  TSet() = default;
  TSet(std::initializer_list<E> es) { for (E e : es) *this << e; }
  TSet& operator<<(E e) { bits_ |= 1u << static_cast<unsigned>(e); return *this; }
  TSet& operator>>(E e) { bits_ &= ~(1u << static_cast<unsigned>(e)); return *this; }
  bool Contains(E e) const { return (bits_ >> static_cast<unsigned>(e)) & 1u; }
  bool Empty() const { return bits_ == 0; }
  unsigned Bits() const { return bits_; }
  static TSet FromBits(unsigned b) { TSet s; s.bits_ = b; return s; }
  friend bool operator==(TSet a, TSet b) { return a.bits_ == b.bits_; }
  friend bool operator!=(TSet a, TSet b) { return a.bits_ != b.bits_; }
  TSet operator+(TSet o) const { return FromBits(bits_ | o.bits_); }
  TSet operator-(TSet o) const { return FromBits(bits_ & ~o.bits_); }

 private:
  unsigned bits_ = 0;
};

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeAll = -22,
                  crHourGlass = -11, crHandPoint = -21, crNo = -18, crAppStart = -19, crHelp = -20;

// The message record of window procedures.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};
using TWndMethod = std::function<void(TMessage& Message)>;
// Binds a member window procedure: WindowProc = MakeWndMethod(this, &TFormMain::RasEventWndProc).
template <class T>
TWndMethod MakeWndMethod(T* obj, void (T::*fn)(TMessage&)) {
  return [obj, fn](TMessage& m) { (obj->*fn)(m); };
}

class TControl;

class TFont : public TPersistent {
  VCL_SELF(TFont);

 public:
  TFont();
  AnsiString ClassName() const override { return "TFont"; }
  void Assign(const TFont& f);

  const AnsiString& GetName() const { return name_; }
  void SetName(const AnsiString& v);
  int GetSize() const { return size_; }
  void SetSize(int v);
  // Height in pixels: negative for a character height, as the library stores it.
  int GetHeight() const;
  void SetHeight(int v);
  TFontStyles GetStyle() const { return style_; }
  void SetStyle(TFontStyles v);
  TColor GetColor() const { return color_; }
  void SetColor(TColor v);
  int GetCharset() const { return charset_; }
  void SetCharset(int v) { charset_ = v; }

  VCL_PROPERTY(Name, GetName, SetName);
  VCL_PROPERTY(Size, GetSize, SetSize);
  VCL_PROPERTY(Height, GetHeight, SetHeight);
  VCL_PROPERTY(Style, GetStyle, SetStyle);
  VCL_PROPERTY(Color, GetColor, SetColor);
  VCL_PROPERTY(Charset, GetCharset, SetCharset);

  std::function<void(const char* what)> OnChange;  // the owning control republishes

 private:
  void changed(const char* what);
  AnsiString name_ = "MS Sans Serif";
  int size_ = 8;
  TFontStyles style_;
  TColor color_ = clWindowText;
  int charset_ = 1;
};


class TControl : public TComponent {
  VCL_SELF(TControl);

 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  AnsiString ClassName() const override { return "TControl"; }

  // ---- accessors (the properties below read and write through these) ----
  TWinControl* GetParent() const { return parent_; }
  virtual void SetParent(TWinControl* p);
  int GetLeft() const { return left_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  int GetTop() const { return top_; }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  int GetWidth() const { return width_; }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  int GetHeight() const { return height_; }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual int GetClientWidth() const { return width_; }
  virtual void SetClientWidth(int v) { SetWidth(v); }
  virtual int GetClientHeight() const { return height_; }
  virtual void SetClientHeight(int v) { SetHeight(v); }
  virtual void SetBounds(int l, int t, int w, int h);
  bool GetVisible() const { return visible_; }
  virtual void SetVisible(bool v);
  bool GetEnabled() const { return enabled_; }
  virtual void SetEnabled(bool v);
  const AnsiString& GetCaption() const { return text_; }
  virtual void SetCaption(const AnsiString& s);
  const AnsiString& GetText() const { return text_; }
  void SetText(const AnsiString& s) { SetCaption(s); }
  const AnsiString& GetHint() const { return hint_; }
  void SetHint(const AnsiString& s);
  bool GetShowHint() const { return showHint_; }
  void SetShowHint(bool v);
  TColor GetColor() const { return color_; }
  virtual void SetColor(TColor c);
  TAnchors GetAnchors() const { return anchors_; }
  void SetAnchors(TAnchors a);
  TAlign GetAlign() const { return align_; }
  void SetAlign(TAlign a);
  TCursor GetCursor() const { return cursor_; }
  void SetCursor(TCursor c);
  bool GetParentFont() const { return parentFont_; }
  void SetParentFont(bool v);
  bool GetParentColor() const { return parentColor_; }
  void SetParentColor(bool v);
  int GetHelpContext() const { return helpContext_; }
  void SetHelpContext(int v) { helpContext_ = v; }

  VCL_PROPERTY(Parent, GetParent, SetParent);
  VCL_PROPERTY(Left, GetLeft, SetLeft);
  VCL_PROPERTY(Top, GetTop, SetTop);
  VCL_PROPERTY(Width, GetWidth, SetWidth);
  VCL_PROPERTY(Height, GetHeight, SetHeight);
  VCL_PROPERTY(ClientWidth, GetClientWidth, SetClientWidth);
  VCL_PROPERTY(ClientHeight, GetClientHeight, SetClientHeight);
  VCL_PROPERTY(Visible, GetVisible, SetVisible);
  VCL_PROPERTY(Enabled, GetEnabled, SetEnabled);
  VCL_PROPERTY(Caption, GetCaption, SetCaption);
  VCL_PROPERTY(Text, GetText, SetText);
  VCL_PROPERTY(Hint, GetHint, SetHint);
  VCL_PROPERTY(ShowHint, GetShowHint, SetShowHint);
  VCL_PROPERTY(Color, GetColor, SetColor);
  VCL_PROPERTY(Anchors, GetAnchors, SetAnchors);
  VCL_PROPERTY(Align, GetAlign, SetAlign);
  VCL_PROPERTY(Cursor, GetCursor, SetCursor);
  VCL_PROPERTY(ParentFont, GetParentFont, SetParentFont);
  VCL_PROPERTY(ParentColor, GetParentColor, SetParentColor);
  VCL_PROPERTY(HelpContext, GetHelpContext, SetHelpContext);
  TFont* const Font;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

  // The control's window procedure; a form may replace it and call the saved one.
  TWndMethod WindowProc;
  virtual void WndProc(TMessage& Message);
  // Sends a message straight to WindowProc, as the library's Perform does.
  LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  void BringToFront();
  void SendToBack();
  void Refresh() {}
  void Repaint() {}
  void Invalidate() {}
  void Update() {}
  // Scales position, size and font by m/d (the library's ScaleBy), children included.
  virtual void ScaleBy(int m, int d);
  // True when this control and every parent up to the form are visible.
  bool Showing() const;
  // True when this control and every parent are enabled.
  bool EnabledChain() const;
  // The form the control lies on (itself for a form), or null.
  TCustomForm* ParentForm() const;
  TControl* AsControl() override { return this; }
  // The control as a windowed control, else null: dynamic_cast without its cost, for the
  // walks over children that run for every control of a form.
  TWinControl* AsWinControl();
  const TWinControl* AsWinControl() const;

  // Runs the control's click (OnClick); buttons also set the form's ModalResult.
  virtual void Click();
  virtual void DblClick();

  // ---- desktop ----
  // Element id on the desktop (0 before the control has a parent or, for forms, a window).
  std::uint64_t ElementId() const { return element_; }
  // The window that receives this element's input: its own, else its parent's.
  virtual HWND InputWindow() const;
  // Handles one input record the desktop posted for this element.
  virtual void HandleInput(const desktop::Input& e);

  // ---- form resources ----
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  bool Loading() const { return loading_; }
  void SetLoading(bool v) { loading_ = v; }

  // ---- for subclasses and the library ----
  void Publish(const char* prop, desktop::Value v) const;
  void PublishText(const char* prop, const std::string& v) const;
  void PublishInt(const char* prop, long long v) const;
  void PublishBool(const char* prop, bool v) const;
  // Hands a picture to the desktop as `value` makes it (PictureValue when null); nothing
  // without an element, so the pictures of a form not shown are not decoded. A picture whose
  // pixels do not decode shows nothing, and its EInvalidGraphic is raised on the control's
  // window once the message being handled is done, as a paint error is, so that it reaches
  // Application->HandleException.
  void PublishPicture(const char* prop, const TPicture* p, desktop::Value (*value)(const TPicture*) = nullptr) const;
  // Publishes every visual property (after the element has been created).
  virtual void PublishAll();
  // The library's Alt-letter mnemonic: true when `caption` has "&c" for that letter.
  static bool IsAccel(char c, const AnsiString& caption);
  // Called by the parent when its client area changed by (dw, dh): anchors move or stretch.
  void ParentResized(int dw, int dh);
  // Alt+letter: the control acts on its mnemonic; true when it took the key.
  virtual bool DialogChar(char c);
  virtual void FontChanged(const char* what);
  virtual void ParentFontChanged();
  virtual void ParentColorChanged();

 protected:
  void createElement();
  void destroyElement();
  virtual const char* ElementKind() const;
  // Stores (l,t,w,h) and publishes them; nothing else moves.
  void setBoundsRaw(int l, int t, int w, int h);
  // Asks the parent to place this control again when it is aligned.
  void realignInParent();
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  AnsiString text_;
  AnsiString hint_;
  bool showHint_ = false;
  TColor color_ = clBtnFace;
  TAnchors anchors_{akLeft, akTop};
  TAlign align_ = alNone;
  TCursor cursor_ = crDefault;
  bool parentFont_ = true;
  bool parentColor_ = true;
  int helpContext_ = 0;
  bool loading_ = false;
  bool windowed_ = false;  // a TWinControl
  std::uint64_t element_ = 0;
  friend class TWinControl;
};

class TWinControl : public TControl {
  VCL_SELF(TWinControl);

 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  AnsiString ClassName() const override { return "TWinControl"; }

  // The window, created on first use.
  HWND GetHandle();
  HWND Handle() { return GetHandle(); }
  bool HandleAllocated() const { return hwnd_ != nullptr; }
  void HandleNeeded() { GetHandle(); }
  HWND InputWindow() const override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int i) const { return controls_.at(static_cast<std::size_t>(i)); }
  const std::vector<TControl*>& ControlList() const { return controls_; }
  void InsertControl(TControl* c);
  void RemoveControl(TControl* c);

  int GetTabOrder() const;
  void SetTabOrder(int v);
  bool GetTabStop() const { return tabStop_; }
  void SetTabStop(bool v);
  VCL_PROPERTY(TabOrder, GetTabOrder, SetTabOrder);
  VCL_PROPERTY(TabStop, GetTabStop, SetTabStop);

  virtual void SetFocus();
  // A click of the user moves the focus here first (when the control can take it).
  void FocusFromUser();
  bool Focused() const;
  virtual bool CanFocus() const;
  // The windowed children in tab order.
  std::vector<TWinControl*> TabList() const;
  // After loading: the tab list ordered by the TabOrder values the resource gave (the others
  // after them, in creation order), renumbered from 0, as the class library fixes it up once a
  // form is read; while loading, a TabOrder is only noted, so that an early control's value is
  // not cut to the few controls made so far.
  void FixupTabList();

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  void WndProc(TMessage& Message) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  // Offers an Alt-letter to the children in order until one takes it.
  bool DialogChar(char c) override;
  void ScaleBy(int m, int d) override;
  void FontChanged(const char* what) override;
  void SetBounds(int l, int t, int w, int h) override;
  void SetEnabled(bool v) override;
  void SetColor(TColor c) override;
  void PublishAll() override;

  // Keys reaching this control after the form's preview and dialog keys; the control's own
  // keyboard behaviour (arrows in a list, typing in an edit).
  virtual void KeyDownDefault(WORD& key, TShiftState shift);
  virtual void KeyPressDefault(char& key);
  // Runs OnKeyDown/OnKeyPress/OnKeyUp of this control.
  void DoKeyDown(WORD& key, TShiftState shift);
  void DoKeyUp(WORD& key, TShiftState shift);
  void DoKeyPress(char& key);
  // Whether this control keeps Enter/Esc/Tab/arrows for itself instead of the dialog.
  virtual bool WantsKey(WORD key) const;

  // Lays out aligned children (Align) within the client area; `changed` (a child whose
  // position, size, visibility or Align just changed) goes first among equal positions.
  void AlignControls(TControl* changed = nullptr);

 protected:
  virtual void CreateWnd();
  void DestroyWnd();
  virtual DWORD WindowStyle() const;
  // The windowed children in the order they were placed.
  std::vector<TWinControl*> windowedChildren() const;
  HWND hwnd_ = nullptr;
  std::vector<TControl*> controls_;
  int tabOrder_ = -1;
  bool tabStop_ = false;
  bool aligning_ = false;
  friend class TControl;
};

inline TWinControl* TControl::AsWinControl() { return windowed_ ? static_cast<TWinControl*>(this) : nullptr; }
inline const TWinControl* TControl::AsWinControl() const {
  return windowed_ ? static_cast<const TWinControl*>(this) : nullptr;
}

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
  AnsiString ClassName() const override { return "TGraphicControl"; }
};

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
  AnsiString ClassName() const override { return "TCustomControl"; }
};

// A string list as the desktop takes it.
desktop::Value StringsValue(const TStrings& s);
// A picture as the desktop takes it (null when empty): the current frame's pixels.
desktop::Value PictureValue(const TPicture* p);

// Finds the control that owns a window (null when the window is not a control's).
TControl* FindControl(HWND hwnd);
// The control behind a desktop element id, or null.
TControl* FindElement(std::uint64_t id);

}  // namespace vcl
