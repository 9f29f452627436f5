// The form loader: turns a parsed form resource (vcl::dfm::Node) into the form's components.
//
// Component classes are found by name in the class registry (every control class of the
// library is registered; programs may add their own). Each class reads the properties it
// knows in ReadProperty; an unknown class, an unknown property, a value of the wrong kind, an
// event naming a handler the form class did not register, a duplicate name, a reference to a
// missing component and a picture that is missing or does not decode are each an EFormError
// "<file>:<line>: <what>".
#pragma once

#include <any>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "vcl/classes.h"
#include "vcl/controls.h"
#include "vcl/form_resource.h"

namespace vcl {

class TCustomForm;
class TPicture;

using ComponentFactory = TComponent* (*)(TComponent* owner);
// Registers (or replaces) a component class for form resources.
void RegisterComponentClass(const std::string& className, ComponentFactory factory);
ComponentFactory FindComponentClass(const std::string& className);
template <class T>
TComponent* NewComponentOf(TComponent* owner) { return new T(owner); }

class FormLoader {
 public:
  FormLoader(TCustomForm* form, std::string fileName) : form_(form), file_(std::move(fileName)) {}

  const std::string& FileName() const { return file_; }
  TCustomForm* Form() const { return form_; }

  [[noreturn]] void Fail(int line, const std::string& what) const;

  // Value readers: each fails naming the property when the value has another kind.
  int Int(const dfm::Property& p) const;
  bool Bool(const dfm::Property& p) const;
  AnsiString Str(const dfm::Property& p) const;
  const std::string& Ident(const dfm::Property& p) const;
  const std::vector<std::string>& SetItems(const dfm::Property& p) const;
  const std::vector<std::string>& List(const dfm::Property& p) const;
  TColor Color(const dfm::Property& p) const;
  TFontStyles FontStyles(const dfm::Property& p) const;
  // taLeftJustify, taRightJustify or taCenter.
  TAlignment Alignment(const dfm::Property& p) const;
  // A list value (Lines.Strings, Items.Strings) into `target` in place of what it held, as one
  // update.
  void Strings(const dfm::Property& p, TStrings& target) const;
  template <class E>
  E Enum(const dfm::Property& p, std::initializer_list<std::pair<const char*, E>> names) const {
    const std::string& id = Ident(p);
    for (const auto& n : names)
      if (id == n.first) return n.second;
    Fail(p.line, "invalid value '" + id + "' for property '" + p.name + "'");
  }
  template <class E>
  TSet<E> Set(const dfm::Property& p, std::initializer_list<std::pair<const char*, E>> names) const {
    TSet<E> s;
    for (const std::string& id : SetItems(p)) {
      bool found = false;
      for (const auto& n : names)
        if (id == n.first) { s << n.second; found = true; }
      if (!found) Fail(p.line, "invalid value '" + id + "' in set property '" + p.name + "'");
    }
    return s;
  }

  // Binds an event to the handler that the form class registered under the value's name.
  template <class Ev>
  void Event(const dfm::Property& p, Ev& target) const {
    const std::any* h = findHandler(p);
    const Ev* fn = std::any_cast<Ev>(h);
    if (!fn) Fail(p.line, "handler '" + Ident(p) + "' does not fit event '" + p.name + "'");
    target = *fn;
  }

  // A property naming another component of the form (ActiveControl, FocusControl,
  // SmallImages): resolved when the whole resource is read.
  void Reference(const dfm::Property& p, std::function<void(TComponent*)> apply);
  // Picture.File / Glyph.File / Icon.File: loads the embedded picture now.
  void Picture(const dfm::Property& p, TPicture& pic) const;

  // Components of the form as they are created (for Loaded and the reference fix-ups).
  void Created(TComponent* c) { created_.push_back(c); }
  void Finish();

 private:
  const std::any* findHandler(const dfm::Property& p) const;
  struct Fixup {
    std::string name;
    int line;
    std::function<void(TComponent*)> apply;
  };
  TCustomForm* form_;
  std::string file_;
  std::vector<Fixup> fixups_;
  std::vector<TComponent*> created_;
};

// Loads `fileName` (an embedded form resource, e.g. "mainfrm.dfm") into `form`: the form's own
// properties, then every component. Throws EFormError.
void LoadFormResource(TCustomForm* form, const std::string& fileName);
// The same from text already in memory (tests).
void LoadFormText(TCustomForm* form, const std::string& text, const std::string& fileName);
void LoadFormTree(TCustomForm* form, const dfm::Node& root, const std::string& fileName);

}  // namespace vcl
