#include "vcl/stdctrls.h"

#include <algorithm>

#include "desktop/desktop.h"
#include "vcl/form_loader.h"
#include "vcl/forms.h"
#include "win32/user32.h"

namespace vcl {

namespace {
// Check boxes and radio buttons put their text left or right of the box, never centred.
TAlignment readBoxSide(const dfm::Property& p, FormLoader& ld) {
  return ld.Enum<TAlignment>(p, {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}});
}

void focusFor(TWinControl* c) { c->FocusFromUser(); }
}  // namespace

// ---- TLabel ----

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  width_ = 32;
  height_ = 13;
}

void TLabel::SetAutoSize(bool v) { autoSize_ = v; PublishBool("AutoSize", v); }
void TLabel::SetAlignment(TAlignment v) { alignment_ = v; PublishInt("Alignment", v); }
void TLabel::SetTransparent(bool v) { transparent_ = v; PublishBool("Transparent", v); }
void TLabel::SetWordWrap(bool v) { wordWrap_ = v; PublishBool("WordWrap", v); }

bool TLabel::DialogChar(char c) {
  if (focusControl_ && showAccelChar_ && IsAccel(c, text_) && focusControl_->CanFocus()) {
    focusControl_->SetFocus();
    return true;
  }
  return false;
}

void TLabel::PublishAll() {
  TControl::PublishAll();
  PublishBool("AutoSize", autoSize_);
  PublishInt("Alignment", alignment_);
  PublishBool("Transparent", transparent_);
  PublishBool("WordWrap", wordWrap_);
  PublishBool("ShowAccelChar", showAccelChar_);
  PublishInt("Layout", layout_);
  PublishText("FocusControl", focusControl_ ? focusControl_->GetName().str() : "");
}

bool TLabel::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "AutoSize") { SetAutoSize(ld.Bool(p)); return true; }
  if (n == "Alignment") { SetAlignment(ld.Alignment(p)); return true; }
  if (n == "Transparent") { SetTransparent(ld.Bool(p)); return true; }
  if (n == "WordWrap") { SetWordWrap(ld.Bool(p)); return true; }
  if (n == "ShowAccelChar") { SetShowAccelChar(ld.Bool(p)); return true; }
  if (n == "Layout") {
    SetLayout(ld.Enum<TTextLayout>(p, {{"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}}));
    return true;
  }
  if (n == "FocusControl") {
    ld.Reference(p, [this, &ld, line = p.line](TComponent* c) {
      auto* w = dynamic_cast<TWinControl*>(c);
      if (!w) ld.Fail(line, "FocusControl must name a windowed control");
      SetFocusControl(w);
    });
    return true;
  }
  return TGraphicControl::ReadProperty(p, ld);
}

// ---- buttons ----

void TButtonControl::HandleInput(const desktop::Input& e) {
  using K = desktop::InputKind;
  if (e.kind == K::Click || e.kind == K::DoubleClick) focusFor(this);
  TWinControl::HandleInput(e);
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
  width_ = 75;
  height_ = 25;
}

void TButton::Click() {
  if (TCustomForm* f = ParentForm()) f->SetModalResult(modalResult_);
  TControl::Click();
}

bool TButton::DialogChar(char c) {
  if (IsAccel(c, text_) && CanFocus()) {
    Click();
    return true;
  }
  return false;
}

void TButton::PublishAll() {
  TWinControl::PublishAll();
  PublishBool("Default", default_);
  PublishBool("Cancel", cancel_);
  PublishInt("ModalResult", modalResult_);
}

bool TButton::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Default") { SetDefault(ld.Bool(p)); return true; }
  if (n == "Cancel") { SetCancel(ld.Bool(p)); return true; }
  if (n == "ModalResult") {
    if (p.value.kind == dfm::Value::Kind::Integer) SetModalResult(ld.Int(p));
    else
      SetModalResult(ld.Enum<int>(p, {{"mrNone", mrNone}, {"mrOk", mrOk}, {"mrCancel", mrCancel}, {"mrAbort", mrAbort},
                                      {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore}, {"mrYes", mrYes}, {"mrNo", mrNo},
                                      {"mrAll", mrAll}}));
    return true;
  }
  return TButtonControl::ReadProperty(p, ld);
}

TBitBtn::TBitBtn(TComponent* AOwner) : TButton(AOwner), Glyph(new TPicture) {}
TBitBtn::~TBitBtn() { delete Glyph; }

void TBitBtn::SetKind(TBitBtnKind k) {
  if (k == kind_) return;
  kind_ = k;
  PublishInt("Kind", k);
  if (k == bkCustom) return;
  static const char* captions[] = {"", "OK", "Cancel", "&Help", "&Yes", "&No", "&Close", "Abort", "&Retry", "&Ignore", "&All"};
  static const int results[] = {mrNone, mrOk, mrCancel, mrNone, mrYes, mrNo, mrNone, mrAbort, mrRetry, mrIgnore, mrAll};
  SetDefault(k == bkOK || k == bkYes);
  SetCancel(k == bkCancel || k == bkNo);
  if (!loading_ || text_.IsEmpty()) SetCaption(captions[k]);
  SetModalResult(results[k]);
}

void TBitBtn::Click() {
  if (kind_ == bkClose) {
    if (TCustomForm* f = ParentForm()) {
      f->Close();
      return;
    }
  }
  TButton::Click();
}

void TBitBtn::GlyphChanged() { PublishPicture("Glyph", Glyph); }

void TBitBtn::PublishAll() {
  TButton::PublishAll();
  PublishInt("Kind", kind_);
  PublishInt("NumGlyphs", numGlyphs_);
  PublishInt("Layout", layout_);
  GlyphChanged();
}

bool TBitBtn::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Kind") {
    SetKind(ld.Enum<TBitBtnKind>(p, {{"bkCustom", bkCustom}, {"bkOK", bkOK}, {"bkCancel", bkCancel}, {"bkHelp", bkHelp},
                                     {"bkYes", bkYes}, {"bkNo", bkNo}, {"bkClose", bkClose}, {"bkAbort", bkAbort},
                                     {"bkRetry", bkRetry}, {"bkIgnore", bkIgnore}, {"bkAll", bkAll}}));
    return true;
  }
  if (n == "Glyph.File") { ld.Picture(p, *Glyph); GlyphChanged(); return true; }
  if (n == "NumGlyphs") { SetNumGlyphs(ld.Int(p)); return true; }
  if (n == "Layout") {
    SetLayout(ld.Enum<TButtonLayout>(p, {{"blGlyphLeft", blGlyphLeft}, {"blGlyphRight", blGlyphRight},
                                         {"blGlyphTop", blGlyphTop}, {"blGlyphBottom", blGlyphBottom}}));
    return true;
  }
  if (n == "Margin" || n == "Spacing" || n == "Style") return true;
  return TButton::ReadProperty(p, ld);
}

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner), Glyph(new TPicture) {
  width_ = 23;
  height_ = 22;
}
TSpeedButton::~TSpeedButton() { delete Glyph; }

void TSpeedButton::GlyphChanged() { PublishPicture("Glyph", Glyph); }

bool TSpeedButton::DialogChar(char c) {
  if (IsAccel(c, text_) && Showing() && EnabledChain()) {
    Click();
    return true;
  }
  return false;
}

void TSpeedButton::PublishAll() {
  TGraphicControl::PublishAll();
  PublishBool("Flat", flat_);
  PublishBool("Down", down_);
  PublishInt("NumGlyphs", numGlyphs_);
  GlyphChanged();
}

bool TSpeedButton::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Flat") { SetFlat(ld.Bool(p)); return true; }
  if (n == "Down") { SetDown(ld.Bool(p)); return true; }
  if (n == "GroupIndex") { SetGroupIndex(ld.Int(p)); return true; }
  if (n == "NumGlyphs") { SetNumGlyphs(ld.Int(p)); return true; }
  if (n == "Glyph.File") { ld.Picture(p, *Glyph); GlyphChanged(); return true; }
  if (n == "AllowAllUp" || n == "Layout" || n == "Margin" || n == "Spacing" || n == "Transparent") return true;
  return TGraphicControl::ReadProperty(p, ld);
}

// ---- edits ----

TCustomEdit::TCustomEdit(TComponent* AOwner) : TButtonControl(AOwner) {}

void TCustomEdit::Change() {
  modified_ = true;
  if (OnChange && !loading_) OnChange(this);
}

void TCustomEdit::publishSelection() {
  PublishInt("SelStart", selStart_);
  PublishInt("SelLength", selLength_);
}

void TCustomEdit::SetCaption(const AnsiString& s) {
  AnsiString v = s;
  if (charCase_ == ecUpperCase) v = v.UpperCase();
  else if (charCase_ == ecLowerCase) v = v.LowerCase();
  if (v == text_) return;
  text_ = v;
  selStart_ = std::min(selStart_, text_.Length());
  selLength_ = 0;
  PublishText("Text", text_.str());
  publishSelection();
  Change();
}

void TCustomEdit::SetSelStart(int v) {
  selStart_ = std::max(0, std::min(v, text_.Length()));
  selLength_ = 0;
  publishSelection();
}

void TCustomEdit::SetSelLength(int v) {
  selLength_ = std::max(0, std::min(v, text_.Length() - selStart_));
  publishSelection();
}

AnsiString TCustomEdit::GetSelText() const { return text_.SubString(selStart_ + 1, selLength_); }

void TCustomEdit::SetSelText(const AnsiString& s) {
  std::string t = text_.str();
  t.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), s.str());
  int caret = selStart_ + s.Length();
  SetCaption(AnsiString(t));
  selStart_ = std::min(caret, text_.Length());
  selLength_ = 0;
  publishSelection();
}

void TCustomEdit::SelectAll() {
  selStart_ = 0;
  selLength_ = text_.Length();
  publishSelection();
}

void TCustomEdit::HandleInput(const desktop::Input& e) {
  if (e.kind == desktop::InputKind::SetText) {
    focusFor(this);
    if (readOnly_) return;
    std::string t = e.text;
    if (maxLength_ > 0 && static_cast<int>(t.size()) > maxLength_) t.resize(static_cast<std::size_t>(maxLength_));
    SetCaption(AnsiString(t));
    selStart_ = text_.Length();
    selLength_ = 0;
    publishSelection();
    return;
  }
  TButtonControl::HandleInput(e);
}

void TCustomEdit::KeyPressDefault(char& key) {
  if (readOnly_) return;
  unsigned char k = static_cast<unsigned char>(key);
  if (k == 8) {  // backspace
    if (selLength_ == 0 && selStart_ > 0) {
      --selStart_;
      selLength_ = 1;
    }
    if (selLength_ > 0) SetSelText("");
    return;
  }
  if (k < ' ') return;
  if (maxLength_ > 0 && text_.Length() - selLength_ >= maxLength_) {
    MessageBeep(0);
    return;
  }
  char c = key;
  if (charCase_ == ecUpperCase && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (charCase_ == ecLowerCase && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  SetSelText(AnsiString(std::string(1, c)));
}

void TCustomEdit::PublishAll() {
  TButtonControl::PublishAll();
  PublishText("Text", text_.str());
  PublishInt("MaxLength", maxLength_);
  PublishText("PasswordChar", passwordChar_ ? std::string(1, passwordChar_) : "");
  PublishBool("ReadOnly", readOnly_);
  publishSelection();
}

bool TCustomEdit::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "MaxLength") { SetMaxLength(ld.Int(p)); return true; }
  if (n == "PasswordChar") {
    AnsiString s = ld.Str(p);
    SetPasswordChar(s.IsEmpty() ? 0 : s[1]);
    return true;
  }
  if (n == "ReadOnly") { SetReadOnly(ld.Bool(p)); return true; }
  if (n == "AutoSelect") { SetAutoSelect(ld.Bool(p)); return true; }
  if (n == "CharCase") {
    SetCharCase(ld.Enum<TEditCharCase>(p, {{"ecNormal", ecNormal}, {"ecUpperCase", ecUpperCase}, {"ecLowerCase", ecLowerCase}}));
    return true;
  }
  if (n == "AutoSize" || n == "BorderStyle" || n == "HideSelection" || n == "OEMConvert") return true;
  if (n == "OnChange") { ld.Event(p, OnChange); return true; }
  return TButtonControl::ReadProperty(p, ld);
}

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), Lines(new TControlStrings([this] { linesChanged(); })) {
  width_ = 185;
  height_ = 89;
  color_ = clWindow;
  parentColor_ = false;
}
TMemo::~TMemo() { delete Lines; }

void TMemo::linesChanged() {
  if (syncing_) return;
  syncing_ = true;
  std::string t = Lines->GetText().str();
  if (t.size() >= 2) t.resize(t.size() - 2);
  TCustomEdit::SetCaption(AnsiString(t));
  syncing_ = false;
}

void TMemo::SetCaption(const AnsiString& s) {
  TCustomEdit::SetCaption(s);
  if (syncing_) return;
  syncing_ = true;
  Lines->SetText(text_);
  syncing_ = false;
}

bool TMemo::WantsKey(WORD key) const { return key == VK_RETURN && wantReturns_; }

void TMemo::KeyPressDefault(char& key) {
  if (key == '\r' && wantReturns_ && !readOnly_) {
    SetSelText("\r\n");
    return;
  }
  TCustomEdit::KeyPressDefault(key);
}

void TMemo::PublishAll() {
  TCustomEdit::PublishAll();
  PublishBool("WordWrap", wordWrap_);
}

bool TMemo::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Lines.Strings") { ld.Strings(p, *Lines); return true; }
  if (n == "WantReturns") { SetWantReturns(ld.Bool(p)); return true; }
  if (n == "WordWrap") { SetWordWrap(ld.Bool(p)); return true; }
  if (n == "ScrollBars" || n == "WantTabs" || n == "Alignment") return true;
  return TCustomEdit::ReadProperty(p, ld);
}

// ---- check boxes and radio buttons ----

TCheckBox::TCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
  width_ = 97;
  height_ = 17;
}

void TCheckBox::SetState(TCheckBoxState s) {
  if (s == state_) return;
  state_ = s;
  PublishBool("Checked", s == cbChecked);
  PublishInt("State", s);
  if (!loading_) Click();
}

void TCheckBox::HandleInput(const desktop::Input& e) {
  using K = desktop::InputKind;
  if (e.kind == K::Click) {
    focusFor(this);
    SetChecked(!GetChecked());
    return;
  }
  if (e.kind == K::Check) {
    focusFor(this);
    SetChecked(e.checked);
    return;
  }
  TButtonControl::HandleInput(e);
}

void TCheckBox::KeyPressDefault(char& key) {
  if (key == ' ') SetChecked(!GetChecked());
}

bool TCheckBox::DialogChar(char c) {
  if (IsAccel(c, text_) && CanFocus()) {
    focusFor(this);
    SetChecked(!GetChecked());
    return true;
  }
  return false;
}

void TCheckBox::PublishAll() {
  TButtonControl::PublishAll();
  PublishBool("Checked", GetChecked());
  PublishInt("State", state_);
  PublishInt("Alignment", alignment_);
}

bool TCheckBox::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Checked") { SetChecked(ld.Bool(p)); return true; }
  if (n == "State") {
    SetState(ld.Enum<TCheckBoxState>(p, {{"cbUnchecked", cbUnchecked}, {"cbChecked", cbChecked}, {"cbGrayed", cbGrayed}}));
    return true;
  }
  if (n == "AllowGrayed") { SetAllowGrayed(ld.Bool(p)); return true; }
  if (n == "Alignment") { SetAlignment(readBoxSide(p, ld)); return true; }
  if (n == "WordWrap") return true;
  return TButtonControl::ReadProperty(p, ld);
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
  width_ = 113;
  height_ = 17;
  tabStop_ = false;
}

void TRadioButton::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  SetTabStop(v);
  PublishBool("Checked", v);
  if (!v) return;
  if (parent_)
    for (TControl* c : std::vector<TControl*>(parent_->ControlList()))
      if (auto* r = dynamic_cast<TRadioButton*>(c))
        if (r != this) r->SetChecked(false);
  if (!loading_) Click();
}

void TRadioButton::HandleInput(const desktop::Input& e) {
  using K = desktop::InputKind;
  if (e.kind == K::Click || (e.kind == K::Check && e.checked)) {
    focusFor(this);
    SetChecked(true);
    return;
  }
  TButtonControl::HandleInput(e);
}

void TRadioButton::KeyPressDefault(char& key) {
  if (key == ' ') SetChecked(true);
}

bool TRadioButton::DialogChar(char c) {
  if (IsAccel(c, text_) && CanFocus()) {
    focusFor(this);
    SetChecked(true);
    return true;
  }
  return false;
}

void TRadioButton::PublishAll() {
  TButtonControl::PublishAll();
  PublishBool("Checked", checked_);
  PublishInt("Alignment", alignment_);
}

bool TRadioButton::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Checked") { SetChecked(ld.Bool(p)); return true; }
  if (n == "Alignment") { SetAlignment(readBoxSide(p, ld)); return true; }
  if (n == "WordWrap") return true;
  return TButtonControl::ReadProperty(p, ld);
}

// ---- combo and list boxes ----

TComboBox::TComboBox(TComponent* AOwner)
    : TButtonControl(AOwner), Items(new TControlStrings([this] { itemsChanged(); })) {
  width_ = 145;
  height_ = 21;
  color_ = clWindow;
  parentColor_ = false;
}
TComboBox::~TComboBox() { delete Items; }

void TComboBox::itemsChanged() {
  if (itemIndex_ >= Items->GetCount()) itemIndex_ = -1;
  if (Items->GetCount() == 0) {
    itemIndex_ = -1;
    if (style_ == csDropDownList) text_ = "";
  }
  if (element_) {
    Publish("Items", StringsValue(*Items));
    PublishInt("ItemIndex", itemIndex_);
    PublishText("Text", text_.str());
  }
}

void TComboBox::SetItemIndex(int i) {
  if (i < -1 || i >= Items->GetCount()) i = -1;
  itemIndex_ = i;
  text_ = i >= 0 ? Items->Get(i) : AnsiString();
  PublishInt("ItemIndex", i);
  PublishText("Text", text_.str());
}

void TComboBox::SetCaption(const AnsiString& s) {
  if (style_ == csDropDownList) {
    int i = Items->IndexOf(s);
    if (i >= 0) SetItemIndex(i);
    return;
  }
  bool changed = s != text_;
  text_ = s;
  itemIndex_ = -1;
  for (int i = 0; i < Items->GetCount(); ++i)
    if (Items->Get(i) == s) {
      itemIndex_ = i;
      break;
    }
  PublishText("Text", s.str());
  PublishInt("ItemIndex", itemIndex_);
  if (changed && OnChange && !loading_) OnChange(this);
}

void TComboBox::userSelect(int index) {
  if (index < 0 || index >= Items->GetCount()) return;
  itemIndex_ = index;
  text_ = Items->Get(index);
  PublishInt("ItemIndex", index);
  PublishText("Text", text_.str());
  Click();
  if (OnSelect) OnSelect(this);
  if (OnChange) OnChange(this);
}

void TComboBox::HandleInput(const desktop::Input& e) {
  using K = desktop::InputKind;
  if (e.kind == K::Select) {
    focusFor(this);
    userSelect(e.index);
    return;
  }
  if (e.kind == K::SetText && style_ != csDropDownList) {
    focusFor(this);
    std::string t = e.text;
    if (maxLength_ > 0 && static_cast<int>(t.size()) > maxLength_) t.resize(static_cast<std::size_t>(maxLength_));
    SetCaption(AnsiString(t));
    return;
  }
  if (e.kind == K::Click) {
    focusFor(this);
    if (e.index >= 0) userSelect(e.index);
    return;
  }
  TButtonControl::HandleInput(e);
}

void TComboBox::KeyDownDefault(WORD& key, TShiftState) {
  if (key == VK_DOWN && itemIndex_ + 1 < Items->GetCount()) userSelect(itemIndex_ + 1);
  else if (key == VK_UP && itemIndex_ > 0) userSelect(itemIndex_ - 1);
}

void TComboBox::KeyPressDefault(char& key) {
  if (style_ == csDropDownList || static_cast<unsigned char>(key) < ' ') return;
  if (maxLength_ > 0 && text_.Length() >= maxLength_) return;
  SetCaption(text_ + AnsiString(std::string(1, key)));
}

void TComboBox::PublishAll() {
  TButtonControl::PublishAll();
  Publish("Items", StringsValue(*Items));
  PublishInt("ItemIndex", itemIndex_);
  PublishText("Text", text_.str());
  PublishInt("Style", style_);
}

bool TComboBox::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Items.Strings") { ld.Strings(p, *Items); return true; }
  if (n == "ItemIndex") { SetItemIndex(ld.Int(p)); return true; }
  if (n == "Style") {
    SetStyle(ld.Enum<TComboBoxStyle>(p, {{"csDropDown", csDropDown}, {"csSimple", csSimple}, {"csDropDownList", csDropDownList},
                                         {"csOwnerDrawFixed", csOwnerDrawFixed}, {"csOwnerDrawVariable", csOwnerDrawVariable}}));
    return true;
  }
  if (n == "Text") { text_ = ld.Str(p); PublishText("Text", text_.str()); return true; }
  if (n == "DropDownCount") { SetDropDownCount(ld.Int(p)); return true; }
  if (n == "Sorted") { SetSorted(ld.Bool(p)); return true; }
  if (n == "MaxLength") { SetMaxLength(ld.Int(p)); return true; }
  if (n == "ItemHeight" || n == "CharCase" || n == "AutoComplete" || n == "AutoDropDown") return true;
  if (n == "OnChange") { ld.Event(p, OnChange); return true; }
  if (n == "OnSelect") { ld.Event(p, OnSelect); return true; }
  return TButtonControl::ReadProperty(p, ld);
}

TListBox::TListBox(TComponent* AOwner) : TButtonControl(AOwner), Items(new TControlStrings([this] { itemsChanged(); })) {
  width_ = 121;
  height_ = 97;
  color_ = clWindow;
  parentColor_ = false;
}
TListBox::~TListBox() { delete Items; }

void TListBox::itemsChanged() {
  if (itemIndex_ >= Items->GetCount()) itemIndex_ = -1;
  if (element_) {
    Publish("Items", StringsValue(*Items));
    PublishInt("ItemIndex", itemIndex_);
  }
}

void TListBox::SetItemIndex(int i) {
  if (i < -1 || i >= Items->GetCount()) i = -1;
  itemIndex_ = i;
  PublishInt("ItemIndex", i);
}

void TListBox::HandleInput(const desktop::Input& e) {
  using K = desktop::InputKind;
  if (e.kind == K::Select || e.kind == K::Click || e.kind == K::DoubleClick) {
    focusFor(this);
    if (e.index >= 0 && e.index < Items->GetCount()) SetItemIndex(e.index);
    if (e.kind == K::DoubleClick) DblClick();
    else Click();
    return;
  }
  TButtonControl::HandleInput(e);
}

bool TListBox::WantsKey(WORD key) const { return key == VK_UP || key == VK_DOWN; }

void TListBox::KeyDownDefault(WORD& key, TShiftState) {
  int i = itemIndex_;
  if (key == VK_DOWN && i + 1 < Items->GetCount()) ++i;
  else if (key == VK_UP && i > 0) --i;
  else return;
  SetItemIndex(i);
  Click();
}

void TListBox::PublishAll() {
  TButtonControl::PublishAll();
  Publish("Items", StringsValue(*Items));
  PublishInt("ItemIndex", itemIndex_);
}

bool TListBox::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Items.Strings") { ld.Strings(p, *Items); return true; }
  if (n == "ItemIndex") { SetItemIndex(ld.Int(p)); return true; }
  if (n == "Sorted") { SetSorted(ld.Bool(p)); return true; }
  if (n == "ItemHeight" || n == "MultiSelect" || n == "ExtendedSelect" || n == "IntegralHeight" || n == "Style" ||
      n == "Columns" || n == "BorderStyle")
    return true;
  return TButtonControl::ReadProperty(p, ld);
}

bool TGroupBox::DialogChar(char c) {
  if (IsAccel(c, text_) && CanFocus()) {
    if (TCustomForm* f = ParentForm()) {
      for (TWinControl* w : TabList())
        if (w->GetTabStop() && w->CanFocus()) {
          f->FocusControl(w);
          return true;
        }
    }
    return true;
  }
  return TWinControl::DialogChar(c);
}

}  // namespace vcl
