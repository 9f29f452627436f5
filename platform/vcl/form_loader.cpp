#include "vcl/form_loader.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "vcl/comctrls.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/report.h"
#include "vcl/resources.h"
#include "vcl/stdctrls.h"

namespace vcl {

namespace {

using Registry = std::unordered_map<std::string, ComponentFactory>;

Registry& registry() {
  static Registry r = [] {
    Registry m;
    m["TLabel"] = &NewComponentOf<TLabel>;
    m["TButton"] = &NewComponentOf<TButton>;
    m["TBitBtn"] = &NewComponentOf<TBitBtn>;
    m["TSpeedButton"] = &NewComponentOf<TSpeedButton>;
    m["TEdit"] = &NewComponentOf<TEdit>;
    m["TMemo"] = &NewComponentOf<TMemo>;
    m["TCheckBox"] = &NewComponentOf<TCheckBox>;
    m["TRadioButton"] = &NewComponentOf<TRadioButton>;
    m["TComboBox"] = &NewComponentOf<TComboBox>;
    m["TListBox"] = &NewComponentOf<TListBox>;
    m["TGroupBox"] = &NewComponentOf<TGroupBox>;
    m["TPanel"] = &NewComponentOf<TPanel>;
    m["TBevel"] = &NewComponentOf<TBevel>;
    m["TImage"] = &NewComponentOf<TImage>;
    m["TTimer"] = &NewComponentOf<TTimer>;
    m["TListView"] = &NewComponentOf<TListView>;
    m["TPageControl"] = &NewComponentOf<TPageControl>;
    m["TTabSheet"] = &NewComponentOf<TTabSheet>;
    m["TStatusBar"] = &NewComponentOf<TStatusBar>;
    m["TImageList"] = &NewComponentOf<TImageList>;
    for (const auto& c : ReportComponentClasses()) m[c.first] = c.second;
    return m;
  }();
  return r;
}

const char* kindName(dfm::Value::Kind k) {
  switch (k) {
    case dfm::Value::Kind::Integer: return "an integer";
    case dfm::Value::Kind::String: return "a string";
    case dfm::Value::Kind::Ident: return "an identifier";
    case dfm::Value::Kind::Set: return "a set";
    case dfm::Value::Kind::List: return "a string list";
    case dfm::Value::Kind::Collection: return "a collection";
  }
  return "a value";
}

// A resource is parsed for each load until its form is made a second time; from then on its
// tree is kept. Most forms are made once a run (every form of a program's start), and their
// trees, larger than the components made from them, would be memory held for nothing; a form
// made again and again (a dialog opened each time it is needed) is parsed twice in all.
struct ParsedResources {
  std::unordered_map<std::string, dfm::Node> kept;
  std::unordered_set<std::string> loaded;  // parsed once and dropped
};

ParsedResources& parsedResources() {
  static ParsedResources r;
  return r;
}

dfm::Node parseResource(const std::string& fileName) {
  const EmbeddedFile* f = FindEmbeddedFile(fileName);
  if (!f) throw EFormError(fileName + ": form resource not found");
  std::string text(reinterpret_cast<const char*>(f->data), f->size);
  return dfm::parse(text, fileName);
}

}  // namespace

void RegisterComponentClass(const std::string& className, ComponentFactory factory) { registry()[className] = factory; }

ComponentFactory FindComponentClass(const std::string& className) {
  auto it = registry().find(className);
  return it == registry().end() ? nullptr : it->second;
}

void FormLoader::Fail(int line, const std::string& what) const {
  throw EFormError(file_ + ":" + std::to_string(line) + ": " + what);
}

namespace {
void expect(const FormLoader& ld, const dfm::Property& p, dfm::Value::Kind k) {
  if (p.value.kind != k)
    ld.Fail(p.line, "property '" + p.name + "' needs " + kindName(k) + ", not " + kindName(p.value.kind));
}
}  // namespace

int FormLoader::Int(const dfm::Property& p) const {
  expect(*this, p, dfm::Value::Kind::Integer);
  if (p.value.integer < INT32_MIN || p.value.integer > INT32_MAX) Fail(p.line, "value of '" + p.name + "' out of range");
  return static_cast<int>(p.value.integer);
}

bool FormLoader::Bool(const dfm::Property& p) const {
  expect(*this, p, dfm::Value::Kind::Ident);
  if (p.value.text == "True") return true;
  if (p.value.text == "False") return false;
  Fail(p.line, "property '" + p.name + "' needs True or False, not " + p.value.text);
}

AnsiString FormLoader::Str(const dfm::Property& p) const {
  expect(*this, p, dfm::Value::Kind::String);
  return AnsiString(p.value.text);
}

const std::string& FormLoader::Ident(const dfm::Property& p) const {
  expect(*this, p, dfm::Value::Kind::Ident);
  return p.value.text;
}

const std::vector<std::string>& FormLoader::SetItems(const dfm::Property& p) const {
  expect(*this, p, dfm::Value::Kind::Set);
  return p.value.items;
}

const std::vector<std::string>& FormLoader::List(const dfm::Property& p) const {
  expect(*this, p, dfm::Value::Kind::List);
  return p.value.items;
}

TColor FormLoader::Color(const dfm::Property& p) const {
  if (p.value.kind == dfm::Value::Kind::Integer) return static_cast<TColor>(p.value.integer);
  TColor c = 0;
  if (!IdentToColor(Ident(p), c)) Fail(p.line, "invalid colour '" + p.value.text + "' for property '" + p.name + "'");
  return c;
}

TFontStyles FormLoader::FontStyles(const dfm::Property& p) const {
  return Set<TFontStyle>(p, {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}});
}

TAlignment FormLoader::Alignment(const dfm::Property& p) const {
  return Enum<TAlignment>(p, {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}});
}

void FormLoader::Strings(const dfm::Property& p, TStrings& target) const {
  const std::vector<std::string>& items = List(p);
  target.BeginUpdate();
  target.Clear();
  for (const std::string& s : items) target.Add(AnsiString(s));
  target.EndUpdate();
}

const std::any* FormLoader::findHandler(const dfm::Property& p) const {
  const std::string& name = Ident(p);
  const std::any* h = form_->FindHandler(name);
  if (!h) Fail(p.line, "event '" + p.name + "' names handler '" + name + "', which the form class " +
                       form_->ClassName().str() + " does not have");
  return h;
}

void FormLoader::Reference(const dfm::Property& p, std::function<void(TComponent*)> apply) {
  fixups_.push_back({Ident(p), p.line, std::move(apply)});
}

void FormLoader::Picture(const dfm::Property& p, TPicture& pic) const {
  expect(*this, p, dfm::Value::Kind::String);
  try {
    pic.LoadFromFile(p.value.text);
  } catch (const Exception& e) {
    // The message names the picture; the form is named here, as the program shows it at start.
    Fail(p.line, "form " + form_->GetName().str() + ": " + e.Message().str());
  }
}

void FormLoader::Finish() {
  for (const Fixup& f : fixups_) {
    TComponent* c = form_->FindComponent(AnsiString(f.name));
    if (!c) Fail(f.line, "component '" + f.name + "' does not exist");
    f.apply(c);
  }
  // The controls among the components (null for the non-visual ones).
  std::vector<TControl*> controls;
  controls.reserve(created_.size());
  for (TComponent* c : created_) controls.push_back(c->AsControl());
  form_->FixupTabList();
  for (TControl* ctl : controls)
    if (TWinControl* w = ctl ? ctl->AsWinControl() : nullptr) w->FixupTabList();
  for (TComponent* c : created_) c->Loaded();
  for (TControl* ctl : controls)
    if (TWinControl* w = ctl ? ctl->AsWinControl() : nullptr) w->AlignControls();
  for (TControl* ctl : controls)
    if (ctl) ctl->SetLoading(false);
  form_->SetLoading(false);
  form_->Loaded();
}

namespace {

void readProps(TComponent* c, const dfm::Node& node, FormLoader& ld) {
  for (const dfm::Property& p : node.props)
    if (!c->ReadProperty(p, ld))
      ld.Fail(p.line, "unknown property '" + p.name + "' of class " + node.className);
}

void loadChildren(const dfm::Node& node, TWinControl* parent, FormLoader& ld) {
  TCustomForm* form = ld.Form();
  for (const dfm::Node& child : node.children) {
    ComponentFactory make = FindComponentClass(child.className);
    if (!make) ld.Fail(child.line, "unknown class " + child.className);
    if (child.name.empty()) ld.Fail(child.line, "component of class " + child.className + " without a name");
    if (form->FindComponent(AnsiString(child.name)) || SameText(AnsiString(child.name), form->GetName()))
      ld.Fail(child.line, "duplicate name " + child.name);
    TComponent* c = make(form);
    c->SetName(AnsiString(child.name));
    ld.Created(c);
    TControl* ctl = c->AsControl();
    if (ctl) {
      ctl->SetLoading(true);
      ctl->SetParent(parent);
    }
    readProps(c, child, ld);
    if (!child.children.empty()) {
      TWinControl* container = ctl ? ctl->AsWinControl() : nullptr;
      // Non-visual components (timers, image lists) cannot hold controls either.
      if (!container) ld.Fail(child.line, child.className + " cannot hold other components");
      loadChildren(child, container, ld);
    }
  }
}

}  // namespace

void LoadFormTree(TCustomForm* form, const dfm::Node& root, const std::string& fileName) {
  FormLoader ld(form, fileName);
  form->SetFormClassName(root.className);
  form->SetName(AnsiString(root.name));
  form->SetLoading(true);
  try {
    // Windows are made when the form is first shown or its handle is asked for (the main
    // form's at creation), so that loading costs no window-station traffic.
    readProps(form, root, ld);
    loadChildren(root, form, ld);
    ld.Finish();
  } catch (...) {
    form->SetLoading(false);
    throw;
  }
}

void LoadFormText(TCustomForm* form, const std::string& text, const std::string& fileName) {
  dfm::Node root = dfm::parse(text, fileName);
  LoadFormTree(form, root, fileName);
}

void LoadFormResource(TCustomForm* form, const std::string& fileName) {
  ParsedResources& cache = parsedResources();
  auto it = cache.kept.find(fileName);
  if (it != cache.kept.end()) return LoadFormTree(form, it->second, fileName);
  if (cache.loaded.count(fileName) == 0) {
    const dfm::Node root = parseResource(fileName);
    LoadFormTree(form, root, fileName);
    cache.loaded.insert(fileName);
    return;
  }
  LoadFormTree(form, cache.kept.emplace(fileName, parseResource(fileName)).first->second, fileName);
}

}  // namespace vcl
