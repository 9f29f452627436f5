// Standard controls: labels, buttons (plain, bitmap and speed buttons), edits, memos, check
// boxes, radio buttons, combo and list boxes, group boxes.
//
// Program-made changes follow the library: setting Checked runs OnClick when the state
// changes (a radio button only when it becomes checked); setting ItemIndex runs no OnChange
// and no OnClick; setting an edit's Text runs OnChange when the text changes.
#pragma once

#include "vcl/controls.h"
#include "vcl/graphics.h"

namespace vcl {

// A string list that tells its control about every change.
class TControlStrings : public TStringList {
 public:
  explicit TControlStrings(std::function<void()> changed) : changed_(std::move(changed)) {}

 protected:
  void Changed() override {
    TStrings::Changed();
    if (updating_ == 0 && changed_) changed_();
  }

 private:
  std::function<void()> changed_;
};

enum TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
  VCL_SELF(TLabel);

 public:
  explicit TLabel(TComponent* AOwner);
  AnsiString ClassName() const override { return "TLabel"; }
  static const char* StaticClassName() { return "TLabel"; }

  bool GetAutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  bool GetTransparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool GetWordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  TWinControl* GetFocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* c) { focusControl_ = c; PublishText("FocusControl", c ? c->GetName().str() : ""); }
  bool GetShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool v) { showAccelChar_ = v; PublishBool("ShowAccelChar", v); }
  TTextLayout GetLayout() const { return layout_; }
  void SetLayout(TTextLayout v) { layout_ = v; PublishInt("Layout", v); }

  VCL_PROPERTY(AutoSize, GetAutoSize, SetAutoSize);
  VCL_PROPERTY(Alignment, GetAlignment, SetAlignment);
  VCL_PROPERTY(Transparent, GetTransparent, SetTransparent);
  VCL_PROPERTY(WordWrap, GetWordWrap, SetWordWrap);
  VCL_PROPERTY(FocusControl, GetFocusControl, SetFocusControl);
  VCL_PROPERTY(ShowAccelChar, GetShowAccelChar, SetShowAccelChar);
  VCL_PROPERTY(Layout, GetLayout, SetLayout);

  bool DialogChar(char c) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  bool autoSize_ = true;
  TAlignment alignment_ = taLeftJustify;
  bool transparent_ = false;
  bool wordWrap_ = false;
  TWinControl* focusControl_ = nullptr;
  bool showAccelChar_ = true;
  TTextLayout layout_ = tlTop;
};

// Base of the windowed controls that take the focus when clicked.
class TButtonControl : public TWinControl {
 public:
  explicit TButtonControl(TComponent* AOwner) : TWinControl(AOwner) { tabStop_ = true; }
  void HandleInput(const desktop::Input& e) override;
};

class TButton : public TButtonControl {
  VCL_SELF(TButton);

 public:
  explicit TButton(TComponent* AOwner);
  AnsiString ClassName() const override { return "TButton"; }
  static const char* StaticClassName() { return "TButton"; }

  bool GetDefault() const { return default_; }
  void SetDefault(bool v) { default_ = v; PublishBool("Default", v); }
  bool GetCancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; PublishBool("Cancel", v); }
  int GetModalResult() const { return modalResult_; }
  void SetModalResult(int v) { modalResult_ = v; PublishInt("ModalResult", v); }
  VCL_PROPERTY(Default, GetDefault, SetDefault);
  VCL_PROPERTY(Cancel, GetCancel, SetCancel);
  VCL_PROPERTY(ModalResult, GetModalResult, SetModalResult);

  // Sets the form's ModalResult to the button's (0 included), then runs OnClick.
  void Click() override;
  bool DialogChar(char c) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  bool default_ = false;
  bool cancel_ = false;
  int modalResult_ = 0;
};

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

class TBitBtn : public TButton {
  VCL_SELF(TBitBtn);

 public:
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;
  AnsiString ClassName() const override { return "TBitBtn"; }
  static const char* StaticClassName() { return "TBitBtn"; }

  TBitBtnKind GetKind() const { return kind_; }
  // A kind other than bkCustom sets Default, Cancel, ModalResult and (when empty) the caption.
  void SetKind(TBitBtnKind k);
  int GetNumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int n) { numGlyphs_ = n; PublishInt("NumGlyphs", n); }
  TButtonLayout GetLayout() const { return layout_; }
  void SetLayout(TButtonLayout v) { layout_ = v; PublishInt("Layout", v); }
  VCL_PROPERTY(Kind, GetKind, SetKind);
  VCL_PROPERTY(NumGlyphs, GetNumGlyphs, SetNumGlyphs);
  VCL_PROPERTY(Layout, GetLayout, SetLayout);
  TPicture* const Glyph;
  // Republishes the glyph after the program changed it.
  void GlyphChanged();

  void Click() override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  TBitBtnKind kind_ = bkCustom;
  int numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
};

class TSpeedButton : public TGraphicControl {
  VCL_SELF(TSpeedButton);

 public:
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;
  AnsiString ClassName() const override { return "TSpeedButton"; }
  static const char* StaticClassName() { return "TSpeedButton"; }

  bool GetFlat() const { return flat_; }
  void SetFlat(bool v) { flat_ = v; PublishBool("Flat", v); }
  bool GetDown() const { return down_; }
  void SetDown(bool v) { down_ = v; PublishBool("Down", v); }
  int GetGroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v) { groupIndex_ = v; }
  int GetNumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int n) { numGlyphs_ = n; PublishInt("NumGlyphs", n); }
  VCL_PROPERTY(Flat, GetFlat, SetFlat);
  VCL_PROPERTY(Down, GetDown, SetDown);
  VCL_PROPERTY(GroupIndex, GetGroupIndex, SetGroupIndex);
  VCL_PROPERTY(NumGlyphs, GetNumGlyphs, SetNumGlyphs);
  TPicture* const Glyph;
  void GlyphChanged();

  bool DialogChar(char c) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  bool flat_ = false;
  bool down_ = false;
  int groupIndex_ = 0;
  int numGlyphs_ = 1;
};

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TCustomEdit : public TButtonControl {
  VCL_SELF(TCustomEdit);

 public:
  explicit TCustomEdit(TComponent* AOwner);
  AnsiString ClassName() const override { return "TCustomEdit"; }

  int GetMaxLength() const { return maxLength_; }
  void SetMaxLength(int v) { maxLength_ = v < 0 ? 0 : v; PublishInt("MaxLength", maxLength_); }
  char GetPasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char c) { passwordChar_ = c; PublishText("PasswordChar", c ? std::string(1, c) : ""); }
  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; PublishBool("ReadOnly", v); }
  int GetSelStart() const { return selStart_; }
  void SetSelStart(int v);
  int GetSelLength() const { return selLength_; }
  void SetSelLength(int v);
  AnsiString GetSelText() const;
  void SetSelText(const AnsiString& s);
  bool GetModified() const { return modified_; }
  void SetModified(bool v) { modified_ = v; }
  TEditCharCase GetCharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase v) { charCase_ = v; }
  bool GetAutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool v) { autoSelect_ = v; }
  VCL_PROPERTY(MaxLength, GetMaxLength, SetMaxLength);
  VCL_PROPERTY(PasswordChar, GetPasswordChar, SetPasswordChar);
  VCL_PROPERTY(ReadOnly, GetReadOnly, SetReadOnly);
  VCL_PROPERTY(SelStart, GetSelStart, SetSelStart);
  VCL_PROPERTY(SelLength, GetSelLength, SetSelLength);
  VCL_PROPERTY(SelText, GetSelText, SetSelText);
  VCL_PROPERTY(Modified, GetModified, SetModified);
  VCL_PROPERTY(CharCase, GetCharCase, SetCharCase);
  VCL_PROPERTY(AutoSelect, GetAutoSelect, SetAutoSelect);

  void SelectAll();
  void Clear() { SetCaption(""); }
  TNotifyEvent OnChange;

  void SetCaption(const AnsiString& s) override;
  void HandleInput(const desktop::Input& e) override;
  void KeyPressDefault(char& key) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 protected:
  virtual void Change();
  void publishSelection();
  int maxLength_ = 0;
  char passwordChar_ = 0;
  bool readOnly_ = false;
  int selStart_ = 0;
  int selLength_ = 0;
  bool modified_ = false;
  bool autoSelect_ = true;
  TEditCharCase charCase_ = ecNormal;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) { width_ = 121; height_ = 21; color_ = clWindow; parentColor_ = false; }
  AnsiString ClassName() const override { return "TEdit"; }
  static const char* StaticClassName() { return "TEdit"; }
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TCustomEdit {
  VCL_SELF(TMemo);

 public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;
  AnsiString ClassName() const override { return "TMemo"; }
  static const char* StaticClassName() { return "TMemo"; }
  TStrings* const Lines;
  bool GetWantReturns() const { return wantReturns_; }
  void SetWantReturns(bool v) { wantReturns_ = v; }
  bool GetWordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v) { wordWrap_ = v; PublishBool("WordWrap", v); }
  VCL_PROPERTY(WantReturns, GetWantReturns, SetWantReturns);
  VCL_PROPERTY(WordWrap, GetWordWrap, SetWordWrap);

  void SetCaption(const AnsiString& s) override;
  bool WantsKey(WORD key) const override;
  void KeyPressDefault(char& key) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  void linesChanged();
  bool wantReturns_ = true;
  bool wordWrap_ = true;
  bool syncing_ = false;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TButtonControl {
  VCL_SELF(TCheckBox);

 public:
  explicit TCheckBox(TComponent* AOwner);
  AnsiString ClassName() const override { return "TCheckBox"; }
  static const char* StaticClassName() { return "TCheckBox"; }

  bool GetChecked() const { return state_ == cbChecked; }
  void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  TCheckBoxState GetState() const { return state_; }
  // A change of state runs OnClick, from the program too (not while the form loads).
  void SetState(TCheckBoxState s);
  bool GetAllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool v) { allowGrayed_ = v; }
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment a) { alignment_ = a; PublishInt("Alignment", a); }
  VCL_PROPERTY(Checked, GetChecked, SetChecked);
  VCL_PROPERTY(State, GetState, SetState);
  VCL_PROPERTY(AllowGrayed, GetAllowGrayed, SetAllowGrayed);
  VCL_PROPERTY(Alignment, GetAlignment, SetAlignment);

  void HandleInput(const desktop::Input& e) override;
  void KeyPressDefault(char& key) override;
  bool DialogChar(char c) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
  TAlignment alignment_ = taRightJustify;
};

class TRadioButton : public TButtonControl {
  VCL_SELF(TRadioButton);

 public:
  explicit TRadioButton(TComponent* AOwner);
  AnsiString ClassName() const override { return "TRadioButton"; }
  static const char* StaticClassName() { return "TRadioButton"; }

  bool GetChecked() const { return checked_; }
  // Checking unchecks the other radio buttons of the same parent and runs OnClick; the
  // button's TabStop follows its state, as the library keeps it.
  void SetChecked(bool v);
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment a) { alignment_ = a; PublishInt("Alignment", a); }
  VCL_PROPERTY(Checked, GetChecked, SetChecked);
  VCL_PROPERTY(Alignment, GetAlignment, SetAlignment);

  void HandleInput(const desktop::Input& e) override;
  void KeyPressDefault(char& key) override;
  bool DialogChar(char c) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  bool checked_ = false;
  TAlignment alignment_ = taRightJustify;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TComboBox : public TButtonControl {
  VCL_SELF(TComboBox);

 public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;
  AnsiString ClassName() const override { return "TComboBox"; }
  static const char* StaticClassName() { return "TComboBox"; }

  TStrings* const Items;
  int GetItemIndex() const { return itemIndex_; }
  // From the program: selects the item (its text shows), runs no event.
  void SetItemIndex(int i);
  TComboBoxStyle GetStyle() const { return style_; }
  void SetStyle(TComboBoxStyle s) { style_ = s; PublishInt("Style", s); }
  int GetDropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int v) { dropDownCount_ = v; }
  bool GetSorted() const { return static_cast<TStringList*>(Items)->GetSorted(); }
  void SetSorted(bool v) { static_cast<TStringList*>(Items)->SetSorted(v); }
  int GetMaxLength() const { return maxLength_; }
  void SetMaxLength(int v) { maxLength_ = v; }
  VCL_PROPERTY(ItemIndex, GetItemIndex, SetItemIndex);
  VCL_PROPERTY(Style, GetStyle, SetStyle);
  VCL_PROPERTY(DropDownCount, GetDropDownCount, SetDropDownCount);
  VCL_PROPERTY(Sorted, GetSorted, SetSorted);
  VCL_PROPERTY(MaxLength, GetMaxLength, SetMaxLength);
  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  void Clear() { Items->Clear(); SetCaption(""); }

  void SetCaption(const AnsiString& s) override;
  void HandleInput(const desktop::Input& e) override;
  void KeyDownDefault(WORD& key, TShiftState shift) override;
  void KeyPressDefault(char& key) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  void itemsChanged();
  void userSelect(int index);
  int itemIndex_ = -1;
  TComboBoxStyle style_ = csDropDown;
  int dropDownCount_ = 8;
  int maxLength_ = 0;
};

class TListBox : public TButtonControl {
  VCL_SELF(TListBox);

 public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;
  AnsiString ClassName() const override { return "TListBox"; }
  static const char* StaticClassName() { return "TListBox"; }

  TStrings* const Items;
  int GetItemIndex() const { return itemIndex_; }
  void SetItemIndex(int i);  // no event
  bool GetSorted() const { return static_cast<TStringList*>(Items)->GetSorted(); }
  void SetSorted(bool v) { static_cast<TStringList*>(Items)->SetSorted(v); }
  int GetTopIndex() const { return topIndex_; }
  void SetTopIndex(int v) { topIndex_ = v; PublishInt("TopIndex", v); }
  VCL_PROPERTY(ItemIndex, GetItemIndex, SetItemIndex);
  VCL_PROPERTY(Sorted, GetSorted, SetSorted);
  VCL_PROPERTY(TopIndex, GetTopIndex, SetTopIndex);
  void Clear() { Items->Clear(); }

  void HandleInput(const desktop::Input& e) override;
  void KeyDownDefault(WORD& key, TShiftState shift) override;
  bool WantsKey(WORD key) const override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  void itemsChanged();
  int itemIndex_ = -1;
  int topIndex_ = 0;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* AOwner) : TWinControl(AOwner) { width_ = 185; height_ = 105; }
  AnsiString ClassName() const override { return "TGroupBox"; }
  static const char* StaticClassName() { return "TGroupBox"; }
  bool DialogChar(char c) override;
};

}  // namespace vcl
