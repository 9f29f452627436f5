// Common controls: list view, page control with tab sheets, status bar, image list.
#pragma once

#include <memory>
#include <vector>

#include "vcl/controls.h"
#include "vcl/graphics.h"
#include "vcl/stdctrls.h"

namespace vcl {

// Icons and bitmaps of one size, referred to by index (list-view row pictures).
class TImageList : public TComponent {
  VCL_SELF(TImageList);

 public:
  explicit TImageList(TComponent* AOwner) : TComponent(AOwner) {}
  AnsiString ClassName() const override { return "TImageList"; }
  static const char* StaticClassName() { return "TImageList"; }
  int GetCount() const { return static_cast<int>(images_.size()); }
  int GetWidth() const { return width_; }
  void SetWidth(int v) { width_ = v; }
  int GetHeight() const { return height_; }
  void SetHeight(int v) { height_ = v; }
  VCL_READONLY(Count, GetCount);
  VCL_PROPERTY(Width, GetWidth, SetWidth);
  VCL_PROPERTY(Height, GetHeight, SetHeight);

  // Each returns the new image's index.
  int AddIcon(const TIcon* icon);
  int Add(const TBitmap* image, const TBitmap* mask);
  int AddPicture(const std::string& embeddedName);  // any picture file, e.g. "entry.ico"
  void Clear() { images_.clear(); }
  void Delete(int index);
  // The image scaled to the list's size (empty when out of range).
  const Bitmap32& Image(int index) const;

  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;

 private:
  int addPixels(const Bitmap32& b);
  int width_ = 16, height_ = 16;
  std::vector<Bitmap32> images_;
};

class TListView;
class TListItems;

class TListColumn {
  VCL_SELF(TListColumn);

 public:
  TListColumn(TListView* owner, int index) : owner_(owner), index_(index) {}
  const AnsiString& GetCaption() const { return caption_; }
  void SetCaption(const AnsiString& s);
  int GetWidth() const { return width_; }
  void SetWidth(int w);
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment a);
  int GetIndex() const { return index_; }
  VCL_PROPERTY(Caption, GetCaption, SetCaption);
  VCL_PROPERTY(Width, GetWidth, SetWidth);
  VCL_PROPERTY(Alignment, GetAlignment, SetAlignment);
  VCL_READONLY(Index, GetIndex);

 private:
  friend class TListColumns;
  TListView* owner_;
  int index_;
  AnsiString caption_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
};

class TListColumns {
 public:
  explicit TListColumns(TListView* owner) : owner_(owner) {}
  TListColumn* Add();
  void Clear();
  int Count() const { return static_cast<int>(cols_.size()); }
  TListColumn* Items(int i) const { return cols_.at(static_cast<std::size_t>(i)).get(); }
  TListColumn* operator[](int i) const { return Items(i); }

 private:
  TListView* owner_;
  std::vector<std::unique_ptr<TListColumn>> cols_;
};

class TListItem : public TObject {
  VCL_SELF(TListItem);

 public:
  TListItem(TListView* owner);
  ~TListItem() override;
  AnsiString ClassName() const override { return "TListItem"; }

  const AnsiString& GetCaption() const { return caption_; }
  void SetCaption(const AnsiString& s);
  int GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(int i);
  void* GetData() const { return data_; }
  void SetData(void* d) { data_ = d; }
  bool GetSelected() const { return selected_; }
  void SetSelected(bool v);
  bool GetFocused() const;
  void SetFocused(bool v);
  int GetIndex() const;
  TListView* GetListView() const { return owner_; }
  VCL_PROPERTY(Caption, GetCaption, SetCaption);
  VCL_PROPERTY(ImageIndex, GetImageIndex, SetImageIndex);
  VCL_PROPERTY(Data, GetData, SetData);
  VCL_PROPERTY(Selected, GetSelected, SetSelected);
  VCL_PROPERTY(Focused, GetFocused, SetFocused);
  VCL_READONLY(Index, GetIndex);
  VCL_READONLY(ListView, GetListView);

 private:
  TListView* owner_;

 public:
  TStrings* const SubItems;
  void Delete();
  void MakeVisible(bool partialOK) { (void)partialOK; }

 private:
  friend class TListView;
  friend class TListItems;
  AnsiString caption_;
  int imageIndex_ = -1;
  void* data_ = nullptr;
  bool selected_ = false;
};

class TListItems {
 public:
  explicit TListItems(TListView* owner) : owner_(owner) {}
  ~TListItems();
  // Adds a row at the end; OnInsert runs as it is inserted (before it has a caption).
  TListItem* Add();
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int Count() const { return static_cast<int>(items_.size()); }
  TListItem* Item(int i) const { return items_.at(static_cast<std::size_t>(i)); }
  TListItem* operator[](int i) const { return Item(i); }
  int IndexOf(const TListItem* it) const;
  void BeginUpdate();
  void EndUpdate();
  std::vector<TListItem*>& Raw() { return items_; }

 private:
  TListView* owner_;
  std::vector<TListItem*> items_;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
enum TSortType { stNone, stData, stText, stBoth };
enum TItemChange { ctText, ctImage, ctState };

using TLVNotifyEvent = std::function<void(TObject* Sender, TListItem* Item)>;
using TLVColumnClickEvent = std::function<void(TObject* Sender, TListColumn* Column)>;
using TLVCompareEvent = std::function<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>;
using TLVSelectItemEvent = std::function<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVChangeEvent = std::function<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
// The comparison of CustomSort: the two rows (as the library passes them, LPARAM casts of
// TListItem*) and the caller's data; negative when Item1 goes first.
using TLVCompare = int (*)(LPARAM Item1, LPARAM Item2, LPARAM Data);

class TListView : public TButtonControl {
  VCL_SELF(TListView);

 public:
  explicit TListView(TComponent* AOwner);
  ~TListView() override;
  AnsiString ClassName() const override { return "TListView"; }
  static const char* StaticClassName() { return "TListView"; }

  TListColumns* const Columns;
  TListItems* const Items;

  TViewStyle GetViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle v) { viewStyle_ = v; PublishInt("ViewStyle", v); }
  // The first selected row, or null; setting selects that row alone (no events).
  TListItem* GetSelected() const;
  void SetSelected(TListItem* it);
  TListItem* GetItemFocused() const { return focused_; }
  void SetItemFocused(TListItem* it);
  TImageList* GetSmallImages() const { return smallImages_; }
  void SetSmallImages(TImageList* l);
  TImageList* GetLargeImages() const { return largeImages_; }
  void SetLargeImages(TImageList* l) { largeImages_ = l; PublishText("LargeImages", l ? l->GetName().str() : ""); }
  TSortType GetSortType() const { return sortType_; }
  void SetSortType(TSortType t);
  bool GetReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; PublishBool("ReadOnly", v); }
  bool GetRowSelect() const { return rowSelect_; }
  void SetRowSelect(bool v) { rowSelect_ = v; PublishBool("RowSelect", v); }
  bool GetHideSelection() const { return hideSelection_; }
  void SetHideSelection(bool v) { hideSelection_ = v; PublishBool("HideSelection", v); }
  bool GetMultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool v) { multiSelect_ = v; }
  bool GetColumnClick() const { return columnClick_; }
  void SetColumnClick(bool v) { columnClick_ = v; PublishBool("ColumnClick", v); }
  int GetSelCount() const;
  VCL_PROPERTY(ViewStyle, GetViewStyle, SetViewStyle);
  VCL_PROPERTY(Selected, GetSelected, SetSelected);
  VCL_PROPERTY(ItemFocused, GetItemFocused, SetItemFocused);
  VCL_PROPERTY(SmallImages, GetSmallImages, SetSmallImages);
  VCL_PROPERTY(LargeImages, GetLargeImages, SetLargeImages);
  VCL_PROPERTY(SortType, GetSortType, SetSortType);
  VCL_PROPERTY(ReadOnly, GetReadOnly, SetReadOnly);
  VCL_PROPERTY(RowSelect, GetRowSelect, SetRowSelect);
  VCL_PROPERTY(HideSelection, GetHideSelection, SetHideSelection);
  VCL_PROPERTY(MultiSelect, GetMultiSelect, SetMultiSelect);
  VCL_PROPERTY(ColumnClick, GetColumnClick, SetColumnClick);
  VCL_READONLY(SelCount, GetSelCount);

  // Sorts the rows (stable): with `fn`, or with OnCompare when fn is null.
  bool CustomSort(TLVCompare fn, LPARAM data);
  bool CustomSort(const std::function<int(TListItem*, TListItem*, LPARAM)>& fn, LPARAM data);
  // Sorts with OnCompare, or by caption (CompareText) without one.
  bool AlphaSort();
  TListItem* FindCaption(int startIndex, const AnsiString& value, bool partial, bool inclusive, bool wrap) const;
  void Clear() { Items->Clear(); }

  TLVNotifyEvent OnInsert, OnDeletion;
  TLVColumnClickEvent OnColumnClick;
  TLVCompareEvent OnCompare;
  TLVSelectItemEvent OnSelectItem;
  TLVChangeEvent OnChange;

  void HandleInput(const desktop::Input& e) override;
  bool WantsKey(WORD key) const override;
  void KeyDownDefault(WORD& key, TShiftState shift) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

  // For the rows and columns: republish (batched inside Items->BeginUpdate/EndUpdate).
  void RowsChanged();
  void ColumnsChanged();
  void ItemGone(TListItem* it);
  void AutoSort();

 private:
  void userSelect(int index, bool click, bool dbl);
  TViewStyle viewStyle_ = vsIcon;
  TListItem* focused_ = nullptr;
  TImageList* smallImages_ = nullptr;
  TImageList* largeImages_ = nullptr;
  TSortType sortType_ = stNone;
  bool readOnly_ = false, rowSelect_ = false, hideSelection_ = true, multiSelect_ = false, columnClick_ = true;
  int updating_ = 0;
  bool dirty_ = false;
  bool sorting_ = false;
  friend class TListItems;
};

class TPageControl;

class TTabSheet : public TWinControl {
  VCL_SELF(TTabSheet);

 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  AnsiString ClassName() const override { return "TTabSheet"; }
  static const char* StaticClassName() { return "TTabSheet"; }
  TPageControl* GetPageControl() const;
  void SetPageControl(TPageControl* p);
  bool GetTabVisible() const { return tabVisible_; }
  void SetTabVisible(bool v);
  int GetPageIndex() const;
  void SetPageIndex(int i);
  int GetImageIndex() const { return imageIndex_; }
  void SetImageIndex(int i) { imageIndex_ = i; }
  VCL_PROPERTY(PageControl, GetPageControl, SetPageControl);
  VCL_PROPERTY(TabVisible, GetTabVisible, SetTabVisible);
  VCL_PROPERTY(PageIndex, GetPageIndex, SetPageIndex);
  VCL_PROPERTY(ImageIndex, GetImageIndex, SetImageIndex);
  void SetParent(TWinControl* p) override;
  void SetCaption(const AnsiString& s) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  bool tabVisible_ = true;
  int imageIndex_ = -1;
};

using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;

class TPageControl : public TButtonControl {
  VCL_SELF(TPageControl);

 public:
  explicit TPageControl(TComponent* AOwner);
  AnsiString ClassName() const override { return "TPageControl"; }
  static const char* StaticClassName() { return "TPageControl"; }

  int PageCount() const { return static_cast<int>(pages_.size()); }
  TTabSheet* Pages(int i) const { return pages_.at(static_cast<std::size_t>(i)); }
  TTabSheet* GetActivePage() const { return active_; }
  // From the program: shows that page, runs no OnChange.
  void SetActivePage(TTabSheet* p);
  int GetActivePageIndex() const;
  void SetActivePageIndex(int i);
  // The index among the visible tabs (-1 when the active page's tab is hidden).
  int GetTabIndex() const;
  void SetTabIndex(int i);
  VCL_PROPERTY(ActivePage, GetActivePage, SetActivePage);
  VCL_PROPERTY(ActivePageIndex, GetActivePageIndex, SetActivePageIndex);
  VCL_PROPERTY(TabIndex, GetTabIndex, SetTabIndex);
  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;
  // Shows the next (or previous) page, optionally only pages with a visible tab.
  void SelectNextPage(bool forward, bool checkTabVisible = true);
  TTabSheet* FindNextPage(TTabSheet* cur, bool forward, bool checkTabVisible) const;

  void HandleInput(const desktop::Input& e) override;
  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;
  void Loaded() override;

  void AddPage(TTabSheet* t);
  void RemovePage(TTabSheet* t);
  void MovePage(TTabSheet* t, int index);
  void TabsChanged();

 private:
  std::vector<TTabSheet*> pages_;
  TTabSheet* active_ = nullptr;
};

class TStatusBar;

class TStatusPanel {
  VCL_SELF(TStatusPanel);

 public:
  TStatusPanel(TStatusBar* owner) : owner_(owner) {}
  const AnsiString& GetText() const { return text_; }
  void SetText(const AnsiString& s);
  int GetWidth() const { return width_; }
  void SetWidth(int w);
  TAlignment GetAlignment() const { return alignment_; }
  void SetAlignment(TAlignment a) { alignment_ = a; }
  VCL_PROPERTY(Text, GetText, SetText);
  VCL_PROPERTY(Width, GetWidth, SetWidth);
  VCL_PROPERTY(Alignment, GetAlignment, SetAlignment);

 private:
  TStatusBar* owner_;
  AnsiString text_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
};

class TStatusPanels {
 public:
  explicit TStatusPanels(TStatusBar* owner) : owner_(owner) {}
  TStatusPanel* Add();
  void Clear();
  int Count() const { return static_cast<int>(panels_.size()); }
  TStatusPanel* Items(int i) const { return panels_.at(static_cast<std::size_t>(i)).get(); }
  TStatusPanel* operator[](int i) const { return Items(i); }

 private:
  TStatusBar* owner_;
  std::vector<std::unique_ptr<TStatusPanel>> panels_;
};

class TStatusBar : public TWinControl {
  VCL_SELF(TStatusBar);

 public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;
  AnsiString ClassName() const override { return "TStatusBar"; }
  static const char* StaticClassName() { return "TStatusBar"; }
  TStatusPanels* const Panels;
  bool GetSimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool v) { simplePanel_ = v; PublishBool("SimplePanel", v); }
  const AnsiString& GetSimpleText() const { return simpleText_; }
  void SetSimpleText(const AnsiString& s);
  bool GetSizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool v) { sizeGrip_ = v; PublishBool("SizeGrip", v); }
  VCL_PROPERTY(SimplePanel, GetSimplePanel, SetSimplePanel);
  VCL_PROPERTY(SimpleText, GetSimpleText, SetSimpleText);
  VCL_PROPERTY(SizeGrip, GetSizeGrip, SetSizeGrip);
  void PanelsChanged();

  bool ReadProperty(const dfm::Property& p, FormLoader& ld) override;
  void PublishAll() override;

 private:
  bool simplePanel_ = false;
  AnsiString simpleText_;
  bool sizeGrip_ = true;
};

}  // namespace vcl
