#include "vcl/comctrls.h"

#include <algorithm>

#include "desktop/desktop.h"
#include "vcl/form_loader.h"
#include "vcl/forms.h"
#include "win32/user32.h"

namespace vcl {

// ---- TImageList ----

namespace {
Bitmap32 scaled(const Bitmap32& b, int w, int h) {
  if (b.width == w && b.height == h) return b;
  Bitmap32 r(w, h);
  if (b.empty()) return r;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) r.pixel(x, y) = b.pixel(x * b.width / w, y * b.height / h);
  return r;
}
const Bitmap32 kEmpty;
}  // namespace

int TImageList::addPixels(const Bitmap32& b) {
  images_.push_back(scaled(b, width_, height_));
  return static_cast<int>(images_.size()) - 1;
}

int TImageList::AddIcon(const TIcon* icon) {
  if (!icon || icon->Empty()) throw EInvalidGraphic("Invalid image: the icon is empty");
  return addPixels(icon->ImageForSize(width_));
}

int TImageList::Add(const TBitmap* image, const TBitmap* mask) {
  if (!image || image->Empty()) throw EInvalidGraphic("Invalid image: the bitmap is empty");
  Bitmap32 b = image->Current();
  if (mask && !mask->Empty()) {
    Bitmap32 m = scaled(mask->Current(), b.width, b.height);
    for (std::size_t i = 0; i < b.argb.size(); ++i)
      if ((m.argb[i] & 0xFFFFFF) != 0) b.argb[i] &= 0x00FFFFFF;  // white in the mask: transparent
  }
  return addPixels(b);
}

int TImageList::AddPicture(const std::string& embeddedName) {
  std::unique_ptr<TGraphic> g = LoadPicture(embeddedName);
  if (auto* icon = dynamic_cast<TIcon*>(g.get())) return addPixels(icon->ImageForSize(width_));
  if (auto* bmp = dynamic_cast<TBitmap*>(g.get())) {
    bmp->Transparent = true;  // bitmaps in an image list are masked by their corner colour
    return addPixels(bmp->Current());
  }
  return addPixels(g->Current());
}

void TImageList::Delete(int index) {
  if (index < 0 || index >= GetCount()) throw EInvalidOperation("Image index out of bounds");
  images_.erase(images_.begin() + index);
}

const Bitmap32& TImageList::Image(int index) const {
  if (index < 0 || index >= GetCount()) return kEmpty;
  return images_[static_cast<std::size_t>(index)];
}

bool TImageList::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "Width") { SetWidth(ld.Int(p)); return true; }
  if (n == "Height") { SetHeight(ld.Int(p)); return true; }
  if (n == "Images.Files") {
    for (const std::string& f : ld.List(p)) {
      try {
        AddPicture(f);
      } catch (const Exception& e) {
        ld.Fail(p.line, e.Message().str());
      }
    }
    return true;
  }
  if (n == "Left" || n == "Top" || n == "BkColor" || n == "Masked" || n == "DrawingStyle")
    return true;
  return TComponent::ReadProperty(p, ld);
}

// ---- list view columns ----

void TListColumn::SetCaption(const AnsiString& s) {
  caption_ = s;
  owner_->ColumnsChanged();
}
void TListColumn::SetWidth(int w) {
  width_ = w;
  owner_->ColumnsChanged();
}
void TListColumn::SetAlignment(TAlignment a) {
  alignment_ = a;
  owner_->ColumnsChanged();
}

TListColumn* TListColumns::Add() {
  cols_.push_back(std::make_unique<TListColumn>(owner_, Count()));
  owner_->ColumnsChanged();
  return cols_.back().get();
}

void TListColumns::Clear() {
  cols_.clear();
  owner_->ColumnsChanged();
}

// ---- list items ----

TListItem::TListItem(TListView* owner)
    : owner_(owner), SubItems(new TControlStrings([this] { owner_->RowsChanged(); })) {}

TListItem::~TListItem() { delete SubItems; }

void TListItem::SetCaption(const AnsiString& s) {
  if (s == caption_) return;
  caption_ = s;
  owner_->RowsChanged();
  owner_->AutoSort();
}

void TListItem::SetImageIndex(int i) {
  imageIndex_ = i;
  owner_->RowsChanged();
}

void TListItem::SetSelected(bool v) {
  if (v == selected_) return;
  if (v && !owner_->GetMultiSelect())
    for (TListItem* o : owner_->Items->Raw()) o->selected_ = false;
  selected_ = v;
  owner_->RowsChanged();
}

bool TListItem::GetFocused() const { return owner_->GetItemFocused() == this; }

void TListItem::SetFocused(bool v) {
  if (v) owner_->SetItemFocused(this);
  else if (GetFocused()) owner_->SetItemFocused(nullptr);
}

int TListItem::GetIndex() const { return owner_->Items->IndexOf(this); }

void TListItem::Delete() { owner_->Items->Delete(GetIndex()); }

TListItems::~TListItems() {
  for (TListItem* it : items_) delete it;
}

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int index) {
  if (index < 0 || index > Count()) throw EInvalidOperation("List index out of bounds (" + IntToStr(index) + ")");
  auto* it = new TListItem(owner_);
  items_.insert(items_.begin() + index, it);
  owner_->RowsChanged();
  if (owner_->OnInsert) owner_->OnInsert(owner_, it);
  return it;
}

void TListItems::Delete(int index) {
  if (index < 0 || index >= Count()) throw EInvalidOperation("List index out of bounds (" + IntToStr(index) + ")");
  TListItem* it = items_[static_cast<std::size_t>(index)];
  if (owner_->OnDeletion) owner_->OnDeletion(owner_, it);
  items_.erase(items_.begin() + index);
  owner_->ItemGone(it);
  delete it;
  owner_->RowsChanged();
}

void TListItems::Clear() {
  BeginUpdate();
  while (Count() > 0) Delete(Count() - 1);
  EndUpdate();
}

int TListItems::IndexOf(const TListItem* it) const {
  auto p = std::find(items_.begin(), items_.end(), it);
  return p == items_.end() ? -1 : static_cast<int>(p - items_.begin());
}

void TListItems::BeginUpdate() { ++owner_->updating_; }

void TListItems::EndUpdate() {
  if (owner_->updating_ > 0 && --owner_->updating_ == 0 && owner_->dirty_) owner_->RowsChanged();
}

// ---- TListView ----

TListView::TListView(TComponent* AOwner)
    : TButtonControl(AOwner), Columns(new TListColumns(this)), Items(new TListItems(this)) {
  width_ = 250;
  height_ = 150;
  color_ = clWindow;
  parentColor_ = false;
}

TListView::~TListView() {
  delete Items;
  delete Columns;
}

void TListView::RowsChanged() {
  if (updating_ > 0 || !element_) {
    dirty_ = updating_ > 0;
    return;
  }
  dirty_ = false;
  desktop::StringList rows, images;
  rows.reserve(static_cast<std::size_t>(Items->Count()));
  int sel = -1, foc = -1, i = 0;
  desktop::StringList selected;
  for (TListItem* it : Items->Raw()) {
    std::string r = it->caption_.str();
    for (int s = 0; s < it->SubItems->GetCount(); ++s) r += "\t" + it->SubItems->Get(s).str();
    rows.push_back(std::move(r));
    images.push_back(std::to_string(it->imageIndex_));
    if (it->selected_) {
      if (sel < 0) sel = i;
      selected.push_back(std::to_string(i));
    }
    if (it == focused_) foc = i;
    ++i;
  }
  Publish("Rows", desktop::Value(std::move(rows)));
  Publish("RowImages", desktop::Value(std::move(images)));
  Publish("SelectedRows", desktop::Value(std::move(selected)));
  PublishInt("ItemIndex", sel);
  PublishInt("ItemFocused", foc);
}

void TListView::ColumnsChanged() {
  if (!element_) return;
  desktop::StringList cols;
  for (int i = 0; i < Columns->Count(); ++i) {
    TListColumn* c = Columns->Items(i);
    cols.push_back(c->GetCaption().str() + "\t" + std::to_string(c->GetWidth()) + "\t" + std::to_string(c->GetAlignment()));
  }
  Publish("Columns", desktop::Value(std::move(cols)));
}

void TListView::ItemGone(TListItem* it) {
  if (focused_ == it) focused_ = nullptr;
}

TListItem* TListView::GetSelected() const {
  for (TListItem* it : Items->Raw())
    if (it->selected_) return it;
  return nullptr;
}

void TListView::SetSelected(TListItem* sel) {
  for (TListItem* it : Items->Raw()) it->selected_ = (it == sel);
  RowsChanged();
}

int TListView::GetSelCount() const {
  int n = 0;
  for (TListItem* it : Items->Raw()) n += it->selected_ ? 1 : 0;
  return n;
}

void TListView::SetItemFocused(TListItem* it) {
  focused_ = it;
  RowsChanged();
}

void TListView::SetSmallImages(TImageList* l) {
  smallImages_ = l;
  PublishText("SmallImages", l ? l->GetName().str() : "");
  if (!element_) return;
  desktop::StringList none;
  (void)none;
  if (l)
    for (int i = 0; i < l->GetCount(); ++i) {
      const Bitmap32& b = l->Image(i);
      auto d = std::make_shared<desktop::Bitmap>();
      d->width = b.width;
      d->height = b.height;
      d->argb = b.argb;
      Publish(("SmallImages." + std::to_string(i)).c_str(), desktop::Value(desktop::BitmapPtr(std::move(d))));
    }
  PublishInt("SmallImages.Count", l ? l->GetCount() : 0);
}

void TListView::SetSortType(TSortType t) {
  sortType_ = t;
  AutoSort();
}

void TListView::AutoSort() {
  if (sortType_ == stNone || sorting_ || loading_) return;
  AlphaSort();
}

bool TListView::CustomSort(const std::function<int(TListItem*, TListItem*, LPARAM)>& fn, LPARAM data) {
  sorting_ = true;
  std::stable_sort(Items->Raw().begin(), Items->Raw().end(), [&](TListItem* a, TListItem* b) { return fn(a, b, data) < 0; });
  sorting_ = false;
  RowsChanged();
  return true;
}

bool TListView::CustomSort(TLVCompare fn, LPARAM data) {
  if (fn)
    return CustomSort([fn](TListItem* a, TListItem* b, LPARAM d) {
      return fn(reinterpret_cast<LPARAM>(a), reinterpret_cast<LPARAM>(b), d);
    }, data);
  return AlphaSort();
}

bool TListView::AlphaSort() {
  return CustomSort([this](TListItem* a, TListItem* b, LPARAM d) {
    int c = 0;
    if (OnCompare) OnCompare(this, a, b, static_cast<int>(d), c);
    else c = CompareText(a->caption_, b->caption_);
    return c;
  }, 0);
}

TListItem* TListView::FindCaption(int start, const AnsiString& value, bool partial, bool inclusive, bool wrap) const {
  int n = Items->Count();
  if (n == 0) return nullptr;
  int i = inclusive ? start : start + 1;
  for (int k = 0; k < n; ++k, ++i) {
    if (i >= n) {
      if (!wrap) return nullptr;
      i = 0;
    }
    TListItem* it = Items->Item(i);
    const std::string& c = it->caption_.str();
    if (partial ? CompareText(AnsiString(c.substr(0, value.str().size())), value) == 0 : CompareText(it->caption_, value) == 0)
      return it;
  }
  return nullptr;
}

void TListView::userSelect(int index, bool click, bool dbl) {
  FocusFromUser();
  TListItem* it = (index >= 0 && index < Items->Count()) ? Items->Item(index) : nullptr;
  if (it || index < 0) {
    TListItem* old = GetSelected();
    if (old != it) {
      SetSelected(it);
      if (old && OnSelectItem) OnSelectItem(this, old, false);
      if (it && OnSelectItem) OnSelectItem(this, it, true);
      if (it && OnChange) OnChange(this, it, ctState);
    }
    if (it) SetItemFocused(it);
  }
  if (dbl) DblClick();
  else if (click) Click();
}

void TListView::HandleInput(const desktop::Input& e) {
  using K = desktop::InputKind;
  switch (e.kind) {
    case K::Click: userSelect(e.index, true, false); return;
    case K::DoubleClick: userSelect(e.index, false, true); return;
    case K::Select: userSelect(e.index, false, false); return;
    case K::ColumnClick:
      if (columnClick_ && e.index >= 0 && e.index < Columns->Count() && OnColumnClick) OnColumnClick(this, Columns->Items(e.index));
      return;
    default: TButtonControl::HandleInput(e);
  }
}

bool TListView::WantsKey(WORD key) const {
  return key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END || key == VK_PRIOR || key == VK_NEXT;
}

void TListView::KeyDownDefault(WORD& key, TShiftState) {
  int n = Items->Count();
  if (n == 0) return;
  int cur = focused_ ? Items->IndexOf(focused_) : -1;
  int next = cur;
  switch (key) {
    case VK_DOWN: next = cur < 0 ? 0 : std::min(cur + 1, n - 1); break;
    case VK_UP: next = cur < 0 ? 0 : std::max(cur - 1, 0); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = n - 1; break;
    default: return;
  }
  TListItem* it = Items->Item(next);
  TListItem* old = GetSelected();
  SetItemFocused(it);
  if (old != it) {
    SetSelected(it);
    if (old && OnSelectItem) OnSelectItem(this, old, false);
    if (OnSelectItem) OnSelectItem(this, it, true);
    if (OnChange) OnChange(this, it, ctState);
  }
}

void TListView::PublishAll() {
  TButtonControl::PublishAll();
  PublishInt("ViewStyle", viewStyle_);
  PublishBool("ReadOnly", readOnly_);
  PublishBool("RowSelect", rowSelect_);
  PublishBool("HideSelection", hideSelection_);
  PublishBool("ColumnClick", columnClick_);
  ColumnsChanged();
  RowsChanged();
  SetSmallImages(smallImages_);
}

bool TListView::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "ViewStyle") {
    SetViewStyle(ld.Enum<TViewStyle>(p, {{"vsIcon", vsIcon}, {"vsSmallIcon", vsSmallIcon}, {"vsList", vsList}, {"vsReport", vsReport}}));
    return true;
  }
  if (n == "Columns") {
    if (p.value.kind != dfm::Value::Kind::Collection) ld.Fail(p.line, "property 'Columns' needs a collection");
    for (const auto& item : p.value.collection) {
      TListColumn* c = Columns->Add();
      for (const dfm::Property& cp : item) {
        if (cp.name == "Caption") c->SetCaption(ld.Str(cp));
        else if (cp.name == "Width") c->SetWidth(ld.Int(cp));
        else if (cp.name == "Alignment")
          c->SetAlignment(ld.Alignment(cp));
        else if (cp.name == "AutoSize" || cp.name == "MinWidth" || cp.name == "MaxWidth" || cp.name == "ImageIndex") {
        } else
          ld.Fail(cp.line, "unknown property '" + cp.name + "' of a list view column");
      }
    }
    return true;
  }
  if (n == "ReadOnly") { SetReadOnly(ld.Bool(p)); return true; }
  if (n == "RowSelect") { SetRowSelect(ld.Bool(p)); return true; }
  if (n == "HideSelection") { SetHideSelection(ld.Bool(p)); return true; }
  if (n == "MultiSelect") { SetMultiSelect(ld.Bool(p)); return true; }
  if (n == "ColumnClick") { SetColumnClick(ld.Bool(p)); return true; }
  if (n == "SortType") {
    SetSortType(ld.Enum<TSortType>(p, {{"stNone", stNone}, {"stData", stData}, {"stText", stText}, {"stBoth", stBoth}}));
    return true;
  }
  if (n == "SmallImages" || n == "LargeImages") {
    bool small = n == "SmallImages";
    ld.Reference(p, [this, &ld, small, line = p.line](TComponent* c) {
      auto* l = dynamic_cast<TImageList*>(c);
      if (!l) ld.Fail(line, "an image list is needed");
      if (small) SetSmallImages(l);
      else SetLargeImages(l);
    });
    return true;
  }
  if (n == "GridLines" || n == "BorderStyle" || n == "FlatScrollBars" || n == "FullDrag" || n == "HotTrack" ||
      n == "IconOptions.AutoArrange" || n == "ShowColumnHeaders" || n == "Checkboxes" || n == "AllocBy")
    return true;
  if (n == "OnInsert") { ld.Event(p, OnInsert); return true; }
  if (n == "OnDeletion") { ld.Event(p, OnDeletion); return true; }
  if (n == "OnColumnClick") { ld.Event(p, OnColumnClick); return true; }
  if (n == "OnCompare") { ld.Event(p, OnCompare); return true; }
  if (n == "OnSelectItem") { ld.Event(p, OnSelectItem); return true; }
  if (n == "OnChange") { ld.Event(p, OnChange); return true; }
  return TButtonControl::ReadProperty(p, ld);
}

// ---- page control ----

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) { visible_ = false; }

TTabSheet::~TTabSheet() {
  if (auto* pc = GetPageControl()) pc->RemovePage(this);
}

TPageControl* TTabSheet::GetPageControl() const { return dynamic_cast<TPageControl*>(parent_); }

void TTabSheet::SetPageControl(TPageControl* p) { SetParent(p); }

void TTabSheet::SetParent(TWinControl* p) {
  if (auto* old = GetPageControl()) old->RemovePage(this);
  TWinControl::SetParent(p);
  if (auto* pc = GetPageControl()) {
    pc->AddPage(this);
    setBoundsRaw(0, 0, pc->GetWidth(), pc->GetHeight());
    align_ = alClient;
  }
}

void TTabSheet::SetTabVisible(bool v) {
  tabVisible_ = v;
  PublishBool("TabVisible", v);
  if (auto* pc = GetPageControl()) pc->TabsChanged();
}

int TTabSheet::GetPageIndex() const {
  auto* pc = GetPageControl();
  if (!pc) return -1;
  for (int i = 0; i < pc->PageCount(); ++i)
    if (pc->Pages(i) == this) return i;
  return -1;
}

void TTabSheet::SetPageIndex(int i) {
  if (auto* pc = GetPageControl()) pc->MovePage(this, i);
}

void TTabSheet::SetCaption(const AnsiString& s) {
  TControl::SetCaption(s);
  if (auto* pc = GetPageControl()) pc->TabsChanged();
}

void TTabSheet::PublishAll() {
  TWinControl::PublishAll();
  PublishBool("TabVisible", tabVisible_);
  PublishInt("PageIndex", GetPageIndex());
}

bool TTabSheet::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "TabVisible") { SetTabVisible(ld.Bool(p)); return true; }
  if (n == "PageIndex") { SetPageIndex(ld.Int(p)); return true; }
  if (n == "ImageIndex") { SetImageIndex(ld.Int(p)); return true; }
  if (n == "Highlighted") return true;
  if (n == "PageControl") return true;  // the enclosing page control is the parent
  return TWinControl::ReadProperty(p, ld);
}

TPageControl::TPageControl(TComponent* AOwner) : TButtonControl(AOwner) {
  width_ = 289;
  height_ = 193;
}

void TPageControl::AddPage(TTabSheet* t) {
  if (std::find(pages_.begin(), pages_.end(), t) == pages_.end()) pages_.push_back(t);
  if (!active_ && !loading_) SetActivePage(t);
  TabsChanged();
}

void TPageControl::RemovePage(TTabSheet* t) {
  pages_.erase(std::remove(pages_.begin(), pages_.end(), t), pages_.end());
  if (active_ == t) active_ = nullptr;
  TabsChanged();
}

void TPageControl::MovePage(TTabSheet* t, int index) {
  auto it = std::find(pages_.begin(), pages_.end(), t);
  if (it == pages_.end()) return;
  pages_.erase(it);
  index = std::max(0, std::min(index, PageCount()));
  pages_.insert(pages_.begin() + index, t);
  TabsChanged();
}

void TPageControl::TabsChanged() {
  if (!element_) return;
  desktop::StringList tabs;
  for (TTabSheet* p : pages_)
    if (p->GetTabVisible()) tabs.push_back(p->GetCaption().str());
  Publish("Tabs", desktop::Value(std::move(tabs)));
  PublishInt("ActivePageIndex", GetActivePageIndex());
  PublishInt("TabIndex", GetTabIndex());
  PublishText("ActivePage", active_ ? active_->GetName().str() : "");
}

void TPageControl::SetActivePage(TTabSheet* p) {
  if (p && p->GetPageControl() != this) throw EInvalidOperation("Tab sheet belongs to another page control");
  if (p == active_) return;
  TTabSheet* old = active_;
  active_ = p;
  if (p) p->SetVisible(true);
  if (old) old->SetVisible(false);
  TabsChanged();
}

int TPageControl::GetActivePageIndex() const {
  for (int i = 0; i < PageCount(); ++i)
    if (pages_[static_cast<std::size_t>(i)] == active_) return i;
  return -1;
}

void TPageControl::SetActivePageIndex(int i) {
  SetActivePage(i >= 0 && i < PageCount() ? pages_[static_cast<std::size_t>(i)] : nullptr);
}

int TPageControl::GetTabIndex() const {
  int k = 0;
  for (TTabSheet* p : pages_) {
    if (!p->GetTabVisible()) continue;
    if (p == active_) return k;
    ++k;
  }
  return -1;
}

void TPageControl::SetTabIndex(int i) {
  int k = 0;
  for (TTabSheet* p : pages_) {
    if (!p->GetTabVisible()) continue;
    if (k++ == i) {
      SetActivePage(p);
      return;
    }
  }
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* cur, bool forward, bool checkTabVisible) const {
  int n = PageCount();
  if (n == 0) return nullptr;
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (pages_[static_cast<std::size_t>(i)] == cur) start = i;
  if (start < 0) start = forward ? n - 1 : 0;
  int i = start;
  for (int k = 0; k < n; ++k) {
    i = forward ? (i + 1) % n : (i - 1 + n) % n;
    TTabSheet* p = pages_[static_cast<std::size_t>(i)];
    if (!checkTabVisible || p->GetTabVisible()) return p;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool forward, bool checkTabVisible) {
  TTabSheet* p = FindNextPage(active_, forward, checkTabVisible);
  if (p && p != active_) {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return;
    SetActivePage(p);
    if (OnChange) OnChange(this);
  }
}

void TPageControl::HandleInput(const desktop::Input& e) {
  if (e.kind == desktop::InputKind::Select) {
    FocusFromUser();
    int k = 0;
    for (TTabSheet* p : pages_) {
      if (!p->GetTabVisible()) continue;
      if (k++ != e.index) continue;
      if (p == active_) return;
      bool allow = true;
      if (OnChanging) OnChanging(this, allow);
      if (!allow) return;
      SetActivePage(p);
      if (OnChange) OnChange(this);
      return;
    }
    return;
  }
  TButtonControl::HandleInput(e);
}

void TPageControl::PublishAll() {
  TButtonControl::PublishAll();
  TabsChanged();
}

void TPageControl::Loaded() {
  if (!active_ && !pages_.empty()) SetActivePage(pages_.front());
  for (TTabSheet* p : pages_) p->SetVisible(p == active_);
}

bool TPageControl::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "ActivePage") {
    ld.Reference(p, [this, &ld, line = p.line](TComponent* c) {
      auto* t = dynamic_cast<TTabSheet*>(c);
      if (!t || t->GetPageControl() != this) ld.Fail(line, "ActivePage must name a tab sheet of this page control");
      SetActivePage(t);
    });
    return true;
  }
  if (n == "TabIndex") return true;  // follows ActivePage
  if (n == "MultiLine" || n == "TabPosition" || n == "Style" || n == "TabHeight" || n == "TabWidth" || n == "HotTrack" ||
      n == "Images" || n == "RaggedRight" || n == "ScrollOpposite")
    return true;
  if (n == "OnChange") { ld.Event(p, OnChange); return true; }
  if (n == "OnChanging") { ld.Event(p, OnChanging); return true; }
  return TButtonControl::ReadProperty(p, ld);
}

// ---- status bar ----

void TStatusPanel::SetText(const AnsiString& s) {
  text_ = s;
  owner_->PanelsChanged();
}
void TStatusPanel::SetWidth(int w) {
  width_ = w;
  owner_->PanelsChanged();
}

TStatusPanel* TStatusPanels::Add() {
  panels_.push_back(std::make_unique<TStatusPanel>(owner_));
  owner_->PanelsChanged();
  return panels_.back().get();
}

void TStatusPanels::Clear() {
  panels_.clear();
  owner_->PanelsChanged();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner), Panels(new TStatusPanels(this)) {
  height_ = 19;
  align_ = alBottom;
}

TStatusBar::~TStatusBar() { delete Panels; }

void TStatusBar::SetSimpleText(const AnsiString& s) {
  simpleText_ = s;
  PublishText("SimpleText", s.str());
}

void TStatusBar::PanelsChanged() {
  if (!element_) return;
  desktop::StringList v;
  for (int i = 0; i < Panels->Count(); ++i) v.push_back(Panels->Items(i)->GetText().str() + "\t" + std::to_string(Panels->Items(i)->GetWidth()));
  Publish("Panels", desktop::Value(std::move(v)));
}

void TStatusBar::PublishAll() {
  TWinControl::PublishAll();
  PublishBool("SimplePanel", simplePanel_);
  PublishText("SimpleText", simpleText_.str());
  PublishBool("SizeGrip", sizeGrip_);
  PanelsChanged();
}

bool TStatusBar::ReadProperty(const dfm::Property& p, FormLoader& ld) {
  const std::string_view n = p.name;
  if (n == "SimplePanel") { SetSimplePanel(ld.Bool(p)); return true; }
  if (n == "SimpleText") { SetSimpleText(ld.Str(p)); return true; }
  if (n == "SizeGrip") { SetSizeGrip(ld.Bool(p)); return true; }
  if (n == "Panels") {
    if (p.value.kind != dfm::Value::Kind::Collection) ld.Fail(p.line, "property 'Panels' needs a collection");
    for (const auto& item : p.value.collection) {
      TStatusPanel* sp = Panels->Add();
      for (const dfm::Property& pp : item) {
        if (pp.name == "Text") sp->SetText(ld.Str(pp));
        else if (pp.name == "Width") sp->SetWidth(ld.Int(pp));
        else if (pp.name == "Alignment" || pp.name == "Bevel" || pp.name == "Style") {
        } else
          ld.Fail(pp.line, "unknown property '" + pp.name + "' of a status panel");
      }
    }
    return true;
  }
  if (n == "AutoHint" || n == "UseSystemFont") return true;
  return TWinControl::ReadProperty(p, ld);
}

}  // namespace vcl
