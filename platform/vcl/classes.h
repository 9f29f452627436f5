// The class library's base classes: TObject, TComponent (Name, Owner, owned components),
// TStrings/TStringList and TList, and the common event types.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/property.h"
#include "vcl/sysutils.h"
#include "win32/types.h"

namespace vcl {

namespace dfm { struct Property; }
class FormLoader;
class TObject;
class TComponent;
class TControl;

// Shift state of a key or mouse event.
enum TShiftStateFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
class TShiftState {
 public:
  TShiftState() = default;
  TShiftState(TShiftStateFlag f) : bits_(f) {}  // NOLINT
  static TShiftState FromBits(unsigned b) { TShiftState s; s.bits_ = b; return s; }
  bool Contains(TShiftStateFlag f) const { return (bits_ & f) != 0; }
  TShiftState& operator<<(TShiftStateFlag f) { bits_ |= f; return *this; }
  TShiftState& operator>>(TShiftStateFlag f) { bits_ &= ~static_cast<unsigned>(f); return *this; }
  bool Empty() const { return bits_ == 0; }
  unsigned Bits() const { return bits_; }
  friend bool operator==(TShiftState a, TShiftState b) { return a.bits_ == b.bits_; }
  friend bool operator!=(TShiftState a, TShiftState b) { return a.bits_ != b.bits_; }

 private:
  unsigned bits_ = 0;
};
inline TShiftState operator|(TShiftStateFlag a, TShiftStateFlag b) { return TShiftState::FromBits(unsigned(a) | unsigned(b)); }

// Events carry the sender first, as in the library. Handlers are plain callables; a form
// binds its member functions by name (see TForm::RegisterHandler).
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

class TObject {
 public:
  virtual ~TObject() = default;
  // The library's class name: "TButton", or the form class of a form resource.
  virtual AnsiString ClassName() const { return "TObject"; }
};

class TPersistent : public TObject {
 public:
  AnsiString ClassName() const override { return "TPersistent"; }
};

// A component is owned by at most one owner, which destroys it. Names are unique among the
// components of one owner (the loader checks this for forms).
class TComponent : public TPersistent {
  VCL_SELF(TComponent);

 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  AnsiString ClassName() const override { return "TComponent"; }

  TComponent* GetOwner() const { return owner_; }
  // The component as a control, else null: dynamic_cast without its cost (a deep class walks
  // its bases comparing type names), for the loader's passes over every component.
  virtual TControl* AsControl() { return nullptr; }
  const AnsiString& GetName() const { return name_; }
  virtual void SetName(const AnsiString& n) { name_ = n; }
  int GetComponentCount() const { return static_cast<int>(components_.size()); }
  int GetTag() const { return tag_; }
  void SetTag(int t) { tag_ = t; }

  VCL_PROPERTY(Name, GetName, SetName);
  VCL_PROPERTY(Tag, GetTag, SetTag);
  VCL_READONLY(Owner, GetOwner);
  VCL_READONLY(ComponentCount, GetComponentCount);
  TComponent* Components(int i) const { return components_.at(static_cast<std::size_t>(i)); }
  // Owned component by name (not recursive), or null; names compare without regard to case.
  TComponent* FindComponent(const AnsiString& name) const;

  void InsertComponent(TComponent* c);
  void RemoveComponent(TComponent* c);

  // Sets one property from a form resource; false when the class has no such property.
  virtual bool ReadProperty(const dfm::Property& p, FormLoader& ld);
  // Called once the whole resource is read.
  virtual void Loaded() {}

  // Runs before destruction while the object is still whole: forms run OnDestroy here.
  virtual void BeforeDestruction() {}
  // Destroys the owned components, last created first, as the library does.
  void DestroyComponents();

 private:
  TComponent* owner_ = nullptr;
  AnsiString name_;
  int tag_ = 0;
  std::vector<TComponent*> components_;
  bool destroying_ = false;
};

// Destroys a component (null is allowed) after its BeforeDestruction.
void Free(TComponent* c);

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList;

// An ordered list of strings, each with an attached object pointer. IndexOf and the sorted
// order compare without regard to case (the library's CompareText rule: a to z fold).
class TStrings : public TPersistent {
  VCL_SELF(TStrings);

 public:
  TStrings();
  TStrings(const TStrings&) = delete;
  TStrings& operator=(const TStrings&) = delete;
  AnsiString ClassName() const override { return "TStrings"; }

  virtual int Add(const AnsiString& s);
  int AddObject(const AnsiString& s, TObject* o);
  virtual void Insert(int index, const AnsiString& s);
  void InsertObject(int index, const AnsiString& s, TObject* o);
  virtual void Delete(int index);
  virtual void Clear();
  void Exchange(int a, int b);
  void Move(int from, int to);
  virtual int IndexOf(const AnsiString& s) const;
  int IndexOfObject(TObject* o) const;
  void Assign(const TStrings& other);
  void AddStrings(const TStrings& other);
  void BeginUpdate() { ++updating_; }
  void EndUpdate();

  int GetCount() const { return static_cast<int>(items_.size()); }
  const AnsiString& Get(int index) const;
  void Put(int index, const AnsiString& s);
  TObject* GetObject(int index) const;
  void PutObject(int index, TObject* o);
  AnsiString GetText() const;  // each string followed by CR LF
  void SetText(const AnsiString& t);  // splits at CR LF, LF or CR
  AnsiString GetCommaText() const;
  void SetCommaText(const AnsiString& t);

  VCL_READONLY(Count, GetCount);
  VCL_PROPERTY(Text, GetText, SetText);
  VCL_PROPERTY(CommaText, GetCommaText, SetCommaText);

  const AnsiString& operator[](int index) const { return Get(index); }
  // Strings[i] reads; Strings(i, s) writes (C++ has no indexed properties).
  const AnsiString& Strings(int index) const { return Get(index); }
  void Strings(int index, const AnsiString& s) { Put(index, s); }
  TObject* Objects(int index) const { return GetObject(index); }
  void Objects(int index, TObject* o) { PutObject(index, o); }

  std::vector<AnsiString> ToVector() const;
  std::function<void(TObject*)> OnChange;

 protected:
  struct Item {
    AnsiString s;
    TObject* o = nullptr;
  };
  // Called after every change, outside BeginUpdate/EndUpdate. Controls publish their items here.
  virtual void Changed();
  std::vector<Item> items_;
  int updating_ = 0;
};

class TStringList : public TStrings {
  VCL_SELF(TStringList);

 public:
  TStringList() = default;
  AnsiString ClassName() const override { return "TStringList"; }
  int Add(const AnsiString& s) override;
  void Insert(int index, const AnsiString& s) override;
  int IndexOf(const AnsiString& s) const override;
  // Sorted lists: the index where s is or would go; true when found.
  bool Find(const AnsiString& s, int& index) const;
  void Sort();
  void CustomSort(const std::function<int(TStringList*, int, int)>& cmp);

  bool GetSorted() const { return sorted_; }
  void SetSorted(bool v);
  TDuplicates GetDuplicates() const { return dup_; }
  void SetDuplicates(TDuplicates d) { dup_ = d; }
  bool GetCaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool v) { caseSensitive_ = v; if (sorted_) Sort(); }
  VCL_PROPERTY(Sorted, GetSorted, SetSorted);
  VCL_PROPERTY(Duplicates, GetDuplicates, SetDuplicates);
  VCL_PROPERTY(CaseSensitive, GetCaseSensitive, SetCaseSensitive);

 private:
  int compare(const AnsiString& a, const AnsiString& b) const;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  TDuplicates dup_ = dupIgnore;
};

// A list of untyped pointers.
class TList : public TObject {
 public:
  AnsiString ClassName() const override { return "TList"; }
  int Add(void* p) { items_.push_back(p); return Count() - 1; }
  void Insert(int i, void* p);
  void Delete(int i);
  int Remove(void* p);
  int IndexOf(void* p) const;
  void Clear() { items_.clear(); }
  int Count() const { return static_cast<int>(items_.size()); }
  void* Items(int i) const;
  void* operator[](int i) const { return Items(i); }
  void Sort(const std::function<int(void*, void*)>& cmp);

 private:
  std::vector<void*> items_;
};

}  // namespace vcl
