#include "vcl/classes.h"

#include <algorithm>

namespace vcl {

// ---- TComponent ----

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  DestroyComponents();
  if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
  if (name.IsEmpty()) return nullptr;
  for (TComponent* c : components_)
    if (SameText(c->name_, name)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* c) {
  if (c->owner_) c->owner_->RemoveComponent(c);
  c->owner_ = this;
  components_.push_back(c);
}

void TComponent::RemoveComponent(TComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) components_.erase(it);
  c->owner_ = nullptr;
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* c = components_.back();
    components_.pop_back();
    c->owner_ = nullptr;
    Free(c);
  }
}

void Free(TComponent* c) {
  if (!c) return;
  c->BeforeDestruction();
  delete c;
}

// ---- TStrings ----

TStrings::TStrings() = default;

void TStrings::Changed() {
  if (updating_ == 0 && OnChange) OnChange(this);
}

void TStrings::EndUpdate() {
  if (updating_ > 0 && --updating_ == 0) Changed();
}

int TStrings::Add(const AnsiString& s) {
  items_.push_back({s, nullptr});
  Changed();
  return GetCount() - 1;
}

int TStrings::AddObject(const AnsiString& s, TObject* o) {
  int i = Add(s);
  if (i >= 0 && i < GetCount()) items_[static_cast<std::size_t>(i)].o = o;
  return i;
}

void TStrings::Insert(int index, const AnsiString& s) {
  if (index < 0 || index > GetCount()) throw EInvalidOperation("List index out of bounds (" + IntToStr(index) + ")");
  items_.insert(items_.begin() + index, Item{s, nullptr});
  Changed();
}

void TStrings::InsertObject(int index, const AnsiString& s, TObject* o) {
  Insert(index, s);
  items_[static_cast<std::size_t>(index)].o = o;
}

void TStrings::Delete(int index) {
  if (index < 0 || index >= GetCount()) throw EInvalidOperation("List index out of bounds (" + IntToStr(index) + ")");
  items_.erase(items_.begin() + index);
  Changed();
}

void TStrings::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed();
}

void TStrings::Exchange(int a, int b) {
  if (a < 0 || a >= GetCount() || b < 0 || b >= GetCount()) throw EInvalidOperation("List index out of bounds");
  std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
  Changed();
}

void TStrings::Move(int from, int to) {
  if (from == to) return;
  Item it = items_.at(static_cast<std::size_t>(from));
  items_.erase(items_.begin() + from);
  if (to < 0 || to > GetCount()) throw EInvalidOperation("List index out of bounds");
  items_.insert(items_.begin() + to, it);
  Changed();
}

int TStrings::IndexOf(const AnsiString& s) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (CompareText(items_[i].s, s) == 0) return static_cast<int>(i);
  return -1;
}

int TStrings::IndexOfObject(TObject* o) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].o == o) return static_cast<int>(i);
  return -1;
}

void TStrings::Assign(const TStrings& other) {
  if (&other == this) return;
  BeginUpdate();
  Clear();
  AddStrings(other);
  EndUpdate();
}

void TStrings::AddStrings(const TStrings& other) {
  BeginUpdate();
  for (const Item& it : std::vector<Item>(other.items_)) AddObject(it.s, it.o);
  EndUpdate();
}

const AnsiString& TStrings::Get(int index) const {
  if (index < 0 || index >= GetCount()) throw EInvalidOperation("List index out of bounds (" + IntToStr(index) + ")");
  return items_[static_cast<std::size_t>(index)].s;
}

void TStrings::Put(int index, const AnsiString& s) {
  if (index < 0 || index >= GetCount()) throw EInvalidOperation("List index out of bounds (" + IntToStr(index) + ")");
  items_[static_cast<std::size_t>(index)].s = s;
  Changed();
}

TObject* TStrings::GetObject(int index) const {
  if (index < 0 || index >= GetCount()) throw EInvalidOperation("List index out of bounds (" + IntToStr(index) + ")");
  return items_[static_cast<std::size_t>(index)].o;
}

void TStrings::PutObject(int index, TObject* o) {
  if (index < 0 || index >= GetCount()) throw EInvalidOperation("List index out of bounds (" + IntToStr(index) + ")");
  items_[static_cast<std::size_t>(index)].o = o;
}

AnsiString TStrings::GetText() const {
  std::string r;
  for (const Item& it : items_) {
    r += it.s.str();
    r += "\r\n";
  }
  return AnsiString(std::move(r));
}

void TStrings::SetText(const AnsiString& t) {
  BeginUpdate();
  Clear();
  const std::string& s = t.str();
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t j = s.find_first_of("\r\n", i);
    if (j == std::string::npos) {
      Add(AnsiString(s.substr(i)));
      break;
    }
    Add(AnsiString(s.substr(i, j - i)));
    if (s[j] == '\r' && j + 1 < s.size() && s[j + 1] == '\n') ++j;
    i = j + 1;
  }
  EndUpdate();
}

AnsiString TStrings::GetCommaText() const {
  std::string r;
  bool first = true;
  for (const Item& it : items_) {
    if (!first) r += ',';
    first = false;
    const std::string& s = it.s.str();
    bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos ||
                 std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; });
    if (!quote) {
      r += s;
      continue;
    }
    r += '"';
    for (char c : s) {
      if (c == '"') r += '"';
      r += c;
    }
    r += '"';
  }
  return AnsiString(std::move(r));
}

void TStrings::SetCommaText(const AnsiString& t) {
  BeginUpdate();
  Clear();
  const std::string& s = t.str();
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
  };
  skipBlanks();
  while (i < s.size()) {
    std::string item;
    if (s[i] == '"') {
      ++i;
      while (i < s.size()) {
        if (s[i] == '"') {
          if (i + 1 < s.size() && s[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += s[i++];
      }
    } else {
      while (i < s.size() && s[i] != ',' && static_cast<unsigned char>(s[i]) > ' ') item += s[i++];
    }
    Add(AnsiString(item));
    skipBlanks();
    if (i < s.size() && s[i] == ',') {
      ++i;
      skipBlanks();
      if (i >= s.size()) Add(AnsiString());
    }
  }
  EndUpdate();
}

std::vector<AnsiString> TStrings::ToVector() const {
  std::vector<AnsiString> v;
  v.reserve(items_.size());
  for (const Item& it : items_) v.push_back(it.s);
  return v;
}

// ---- TStringList ----

int TStringList::compare(const AnsiString& a, const AnsiString& b) const {
  if (caseSensitive_) return a.str().compare(b.str());
  return CompareText(a, b);
}

bool TStringList::Find(const AnsiString& s, int& index) const {
  int lo = 0, hi = GetCount() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = compare(items_[static_cast<std::size_t>(mid)].s, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (dup_ != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

int TStringList::Add(const AnsiString& s) {
  if (!sorted_) return TStrings::Add(s);
  int index = 0;
  if (Find(s, index)) {
    if (dup_ == dupIgnore) return index;
    if (dup_ == dupError) throw EInvalidOperation("String list does not allow duplicates");
  }
  items_.insert(items_.begin() + index, Item{s, nullptr});
  Changed();
  return index;
}

void TStringList::Insert(int index, const AnsiString& s) {
  if (sorted_) throw EInvalidOperation("Operation not allowed on sorted list");
  TStrings::Insert(index, s);
}

int TStringList::IndexOf(const AnsiString& s) const {
  if (!sorted_) {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (compare(items_[i].s, s) == 0) return static_cast<int>(i);
    return -1;
  }
  int index = 0;
  return Find(s, index) ? index : -1;
}

void TStringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) { return compare(a.s, b.s) < 0; });
  Changed();
}

void TStringList::CustomSort(const std::function<int(TStringList*, int, int)>& cmp) {
  // The comparison sees indexes into the list, so sort a permutation and apply it.
  std::vector<int> order(items_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cmp(this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (int i : order) sorted.push_back(items_[static_cast<std::size_t>(i)]);
  items_.swap(sorted);
  Changed();
}

void TStringList::SetSorted(bool v) {
  if (v == sorted_) return;
  sorted_ = v;
  if (v) Sort();
}

// ---- TList ----

void TList::Insert(int i, void* p) {
  if (i < 0 || i > Count()) throw EInvalidOperation("List index out of bounds (" + IntToStr(i) + ")");
  items_.insert(items_.begin() + i, p);
}

void TList::Delete(int i) {
  if (i < 0 || i >= Count()) throw EInvalidOperation("List index out of bounds (" + IntToStr(i) + ")");
  items_.erase(items_.begin() + i);
}

int TList::Remove(void* p) {
  int i = IndexOf(p);
  if (i >= 0) Delete(i);
  return i;
}

int TList::IndexOf(void* p) const {
  auto it = std::find(items_.begin(), items_.end(), p);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void* TList::Items(int i) const {
  if (i < 0 || i >= Count()) throw EInvalidOperation("List index out of bounds (" + IntToStr(i) + ")");
  return items_[static_cast<std::size_t>(i)];
}

void TList::Sort(const std::function<int(void*, void*)>& cmp) {
  std::stable_sort(items_.begin(), items_.end(), [&](void* a, void* b) { return cmp(a, b) < 0; });
}

}  // namespace vcl
