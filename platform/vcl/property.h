// Published properties of the class library's components.
// A property is a small member object that reads through the component's getter and writes
// through its setter, so that `Label1->Caption = "x"` both stores the text and tells the
// display, and `Form->Width += 50` reads, adds and writes back, as the library's properties do.
//
//   class TThing : public TComponent {
//     VCL_SELF(TThing);
//     int GetSize() const;  void SetSize(int v);
//    public:
//     VCL_PROPERTY(Size, GetSize, SetSize);   // in the class body, after the accessors
//   };
//
// Properties cannot be copied or rebound; assigning one property to another copies the value.
#pragma once

#include <type_traits>
#include <utility>

#include "vcl/sysutils.h"

namespace vcl {

// The value-typed face of a property: what expressions see, whatever component owns it.
template <class V>
class PropertyValue {
 public:
  using value_type = V;
  virtual V get() const = 0;
  operator V() const { return get(); }  // NOLINT: properties convert implicitly, as in the library

  // Pointer-valued properties (Selected, ActivePage, Items) dereference like the pointer.
  template <class U = V, class = std::enable_if_t<std::is_pointer<U>::value>>
  U operator->() const { return get(); }

  friend bool operator==(const PropertyValue& a, const V& b) { return a.get() == b; }
  friend bool operator==(const V& b, const PropertyValue& a) { return a.get() == b; }
  friend bool operator==(const PropertyValue& a, const PropertyValue& b) { return a.get() == b.get(); }
  friend bool operator!=(const PropertyValue& a, const V& b) { return !(a.get() == b); }
  friend bool operator!=(const V& b, const PropertyValue& a) { return !(a.get() == b); }
  friend bool operator!=(const PropertyValue& a, const PropertyValue& b) { return !(a.get() == b.get()); }
  friend V operator+(const PropertyValue& a, const V& b) { return a.get() + b; }
  friend V operator+(const V& a, const PropertyValue& b) { return a + b.get(); }
  friend V operator+(const PropertyValue& a, const PropertyValue& b) { return a.get() + b.get(); }

 protected:
  PropertyValue() = default;
  ~PropertyValue() = default;
};

// Text properties also answer the string's own questions.
template <>
class PropertyValue<AnsiString> {
 public:
  using value_type = AnsiString;
  virtual AnsiString get() const = 0;
  operator AnsiString() const { return get(); }  // NOLINT
  operator std::string() const { return get().str(); }  // NOLINT

  // Valid until the next c_str() of this property, like the library's temporary strings.
  const char* c_str() const { cache_ = get(); return cache_.c_str(); }
  int Length() const { return get().Length(); }
  bool IsEmpty() const { return get().IsEmpty(); }
  AnsiString Trim() const { return get().Trim(); }
  AnsiString UpperCase() const { return get().UpperCase(); }
  AnsiString LowerCase() const { return get().LowerCase(); }
  AnsiString SubString(int start, int count) const { return get().SubString(start, count); }
  int Pos(const AnsiString& s) const { return get().Pos(s); }
  int ToInt() const { return get().ToInt(); }
  int ToIntDef(int d) const { return get().ToIntDef(d); }
  char operator[](int i) const { return get()[i]; }

  friend bool operator==(const PropertyValue& a, const AnsiString& b) { return a.get() == b; }
  friend bool operator==(const AnsiString& b, const PropertyValue& a) { return a.get() == b; }
  friend bool operator==(const PropertyValue& a, const char* b) { return a.get() == b; }
  friend bool operator==(const char* b, const PropertyValue& a) { return a.get() == b; }
  friend bool operator==(const PropertyValue& a, const PropertyValue& b) { return a.get() == b.get(); }
  friend bool operator!=(const PropertyValue& a, const AnsiString& b) { return !(a.get() == b); }
  friend bool operator!=(const AnsiString& b, const PropertyValue& a) { return !(a.get() == b); }
  friend bool operator!=(const PropertyValue& a, const char* b) { return !(a.get() == b); }
  friend bool operator!=(const char* b, const PropertyValue& a) { return !(a.get() == b); }
  friend bool operator!=(const PropertyValue& a, const PropertyValue& b) { return !(a.get() == b.get()); }
  friend AnsiString operator+(const PropertyValue& a, const AnsiString& b) { return a.get() + b; }
  friend AnsiString operator+(const AnsiString& a, const PropertyValue& b) { return a + b.get(); }
  friend AnsiString operator+(const PropertyValue& a, const char* b) { return a.get() + b; }
  friend AnsiString operator+(const char* a, const PropertyValue& b) { return a + b.get(); }
  friend AnsiString operator+(const PropertyValue& a, const PropertyValue& b) { return a.get() + b.get(); }

 protected:
  PropertyValue() = default;
  ~PropertyValue() = default;

 private:
  mutable AnsiString cache_;
};

namespace detail {
template <class M>
struct GetterTraits;
template <class O, class R>
struct GetterTraits<R (O::*)() const> {
  using Owner = O;
  using Value = std::decay_t<R>;
};
}  // namespace detail

template <auto Get, auto Set>
class Property final : public PropertyValue<typename detail::GetterTraits<decltype(Get)>::Value> {
  using Traits = detail::GetterTraits<decltype(Get)>;

 public:
  using Owner = typename Traits::Owner;
  using V = typename Traits::Value;

  explicit Property(Owner* o) : o_(o) {}
  Property(const Property&) = delete;

  V get() const override { return (o_->*Get)(); }
  Property& operator=(const V& v) { (o_->*Set)(v); return *this; }
  Property& operator=(const Property& p) { (o_->*Set)(p.get()); return *this; }
  template <class W>
  Property& operator=(const PropertyValue<W>& p) { (o_->*Set)(V(p.get())); return *this; }
  template <class U = V, class = std::enable_if_t<std::is_same<U, AnsiString>::value>>
  Property& operator=(const char* s) { (o_->*Set)(AnsiString(s)); return *this; }

  template <class U>
  Property& operator+=(const U& u) { (o_->*Set)(static_cast<V>(get() + u)); return *this; }
  template <class U>
  Property& operator-=(const U& u) { (o_->*Set)(static_cast<V>(get() - u)); return *this; }
  Property& operator++() { (o_->*Set)(static_cast<V>(get() + 1)); return *this; }
  Property& operator--() { (o_->*Set)(static_cast<V>(get() - 1)); return *this; }
  V operator++(int) { V old = get(); (o_->*Set)(static_cast<V>(old + 1)); return old; }
  V operator--(int) { V old = get(); (o_->*Set)(static_cast<V>(old - 1)); return old; }

 private:
  Owner* o_;
};

// A property that can only be read.
template <auto Get>
class ReadOnlyProperty final : public PropertyValue<typename detail::GetterTraits<decltype(Get)>::Value> {
  using Traits = detail::GetterTraits<decltype(Get)>;

 public:
  using Owner = typename Traits::Owner;
  using V = typename Traits::Value;
  explicit ReadOnlyProperty(const Owner* o) : o_(o) {}
  ReadOnlyProperty(const ReadOnlyProperty&) = delete;
  ReadOnlyProperty& operator=(const ReadOnlyProperty&) = delete;
  V get() const override { return (o_->*Get)(); }

 private:
  const Owner* o_;
};

// Declares property `Name` read through `Getter` and written through `Setter` (member functions
// of the enclosing class, declared before it); its type is the getter's.
#define VCL_PROPERTY(Name, Getter, Setter) \
  ::vcl::Property<&VclSelf::Getter, &VclSelf::Setter> Name { this }

#define VCL_READONLY(Name, Getter) \
  ::vcl::ReadOnlyProperty<&VclSelf::Getter> Name { this }

// Every class that declares properties names itself once: VCL_SELF(TButton);
#define VCL_SELF(Class) using VclSelf = Class

}  // namespace vcl
