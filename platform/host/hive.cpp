#include "host/hive.h"

#include <strings.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <mutex>

#include "host/files.h"
#include "host/root.h"

namespace host::reg {
namespace {

std::string rtrim(const std::string& s) {
  std::size_t e = s.find_last_not_of(" \t\r");
  return e == std::string::npos ? "" : s.substr(0, e + 1);
}

std::string ltrim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t");
  return b == std::string::npos ? "" : s.substr(b);
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One section of a .reg file, as parsed.
struct Section {
  int line = 0;
  bool remove = false;
  Root root = Root::LocalMachine;
  std::vector<std::string> path;  // below the hive's root
  struct Entry {
    int line = 0;
    bool remove = false;
    Value value;
  };
  std::vector<Entry> entries;
};

class Parser {
 public:
  Parser(const std::string& text, const std::string& label, bool allowDeletes)
      : text_(text), label_(label), allowDeletes_(allowDeletes) {}

  std::vector<Section> run() {
    std::vector<Section> out;
    bool header = false;
    std::string line;
    while (nextLine(line)) {
      std::string t = ltrim(rtrim(line));
      if (!header) {
        if (t.empty()) continue;
        if (t != "REGEDIT4") fail("missing the REGEDIT4 header");
        header = true;
        continue;
      }
      if (t.empty() || t[0] == ';') continue;
      if (t[0] == '[') {
        out.push_back(parseSection(t));
      } else if (t[0] == '"' || t[0] == '@') {
        if (out.empty()) fail("value outside of any key");
        if (out.back().remove) fail("value under a key that is being deleted");
        out.back().entries.push_back(parseValue(t));
      } else {
        fail("unrecognised line");
      }
    }
    if (!header) {
      lineNo_ = lineNo_ == 0 ? 1 : lineNo_;
      fail("missing the REGEDIT4 header");
    }
    return out;
  }

 private:
  bool nextLine(std::string& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t nl = text_.find('\n', pos_);
    line = text_.substr(pos_, nl == std::string::npos ? std::string::npos : nl - pos_);
    pos_ = nl == std::string::npos ? text_.size() : nl + 1;
    ++lineNo_;
    return true;
  }

  [[noreturn]] void fail(const std::string& what) {
    throw HiveError(label_ + ":" + std::to_string(lineNo_) + ": " + what, label_, lineNo_);
  }

  Section parseSection(const std::string& t) {
    Section s;
    s.line = lineNo_;
    if (t.back() != ']') fail("unterminated key name (no closing ']')");
    std::string inner = t.substr(1, t.size() - 2);
    if (!inner.empty() && inner[0] == '-') {
      if (!allowDeletes_) fail("key deletion in a hive file");
      s.remove = true;
      inner.erase(0, 1);
    }
    std::vector<std::string> parts = splitPath(inner);
    if (parts.empty()) fail("empty key name");
    if (sameName(parts[0], "HKEY_LOCAL_MACHINE")) {
      s.root = Root::LocalMachine;
    } else if (sameName(parts[0], "HKEY_CURRENT_USER")) {
      s.root = Root::CurrentUser;
    } else if (sameName(parts[0], "HKEY_CLASSES_ROOT")) {
      s.root = Root::LocalMachine;
      s.path = {"Software", "Classes"};
    } else {
      fail("unknown root key '" + parts[0] + "'");
    }
    s.path.insert(s.path.end(), parts.begin() + 1, parts.end());
    if (s.remove && s.path.empty()) fail("a root key cannot be deleted");
    if (std::string problem = keyPathProblem(s.path); !problem.empty()) fail(problem);
    return s;
  }

  // A quoted text starting at t[i] == '"'; leaves i after the closing quote.
  std::string quoted(const std::string& t, std::size_t& i, const char* what) {
    std::string out;
    ++i;
    while (i < t.size()) {
      char c = t[i++];
      if (c == '"') return out;
      if (c == '\\') {
        if (i >= t.size()) break;
        char e = t[i++];
        if (e != '\\' && e != '"') fail(std::string("unknown escape '\\") + e + "' in " + what);
        out += e;
      } else {
        out += c;
      }
    }
    fail(std::string("unterminated ") + what);
  }

  Section::Entry parseValue(const std::string& t) {
    Section::Entry e;
    e.line = lineNo_;
    std::size_t i = 0;
    if (t[0] == '@') {
      i = 1;
    } else {
      e.value.name = quoted(t, i, "value name");
      if (std::string problem = valueNameProblem(e.value.name); !problem.empty()) fail(problem);
    }
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    if (i >= t.size() || t[i] != '=') fail("expected '=' after the value name");
    ++i;
    std::string data = ltrim(t.substr(i));
    if (data == "-") {
      if (!allowDeletes_) fail("value deletion in a hive file");
      e.remove = true;
      return e;
    }
    if (!data.empty() && data[0] == '"') {
      std::size_t j = 0;
      std::string s = quoted(data, j, "string");
      if (!rtrim(data.substr(j)).empty()) fail("unexpected text after the string");
      e.value.type = kSz;
      e.value.data = szData(s);
      return e;
    }
    if (data.compare(0, 6, "dword:") == 0) {
      std::string digits = data.substr(6);
      if (digits.empty() || digits.size() > 8) fail("bad dword value (expected 1 to 8 hex digits)");
      std::uint32_t v = 0;
      for (char c : digits) {
        int d = hexDigit(c);
        if (d < 0) fail("bad dword value (expected 1 to 8 hex digits)");
        v = (v << 4) | static_cast<std::uint32_t>(d);
      }
      e.value.type = kDword;
      e.value.data = dwordData(v);
      return e;
    }
    if (data.compare(0, 3, "hex") == 0) {
      std::size_t k = 3;
      std::uint32_t type = kBinary;
      if (k < data.size() && data[k] == '(') {
        std::size_t close = data.find(')', k);
        if (close == std::string::npos || close == k + 1 || close - k - 1 > 8) fail("bad hex(type) prefix");
        type = 0;
        for (std::size_t q = k + 1; q < close; ++q) {
          int d = hexDigit(data[q]);
          if (d < 0) fail("bad hex(type) prefix");
          type = (type << 4) | static_cast<std::uint32_t>(d);
        }
        k = close + 1;
      }
      if (k >= data.size() || data[k] != ':') fail("expected ':' after hex");
      std::string bytes = rtrim(data.substr(k + 1));
      // A trailing backslash continues the byte list on the next line.
      while (!bytes.empty() && bytes.back() == '\\') {
        bytes.pop_back();
        std::string more;
        if (!nextLine(more)) fail("hex data continues past the end of the file");
        bytes += ltrim(rtrim(more));
      }
      e.value.type = type;
      std::size_t p = 0;
      while (p < bytes.size()) {
        std::size_t comma = bytes.find(',', p);
        std::string tok = ltrim(rtrim(bytes.substr(p, comma == std::string::npos ? std::string::npos : comma - p)));
        if (tok.empty() || tok.size() > 2 || hexDigit(tok[0]) < 0 || (tok.size() == 2 && hexDigit(tok[1]) < 0))
          fail("bad hex byte '" + tok + "'");
        int v = hexDigit(tok[0]);
        if (tok.size() == 2) v = v * 16 + hexDigit(tok[1]);
        e.value.data += static_cast<char>(v);
        if (comma == std::string::npos) break;
        p = comma + 1;
        if (p >= bytes.size()) fail("hex data ends with a comma");
      }
      return e;
    }
    fail("unknown value data (expected \"text\", dword: or hex:)");
  }

  const std::string& text_;
  std::string label_;
  bool allowDeletes_;
  std::size_t pos_ = 0;
  int lineNo_ = 0;
};

void apply(Key& hiveRoot, const Section& s) {
  if (s.remove) {
    std::vector<std::string> parent(s.path.begin(), s.path.end() - 1);
    if (Key* p = hiveRoot.findPath(parent)) p->removeChild(s.path.back());
    return;
  }
  Key& k = hiveRoot.createPath(s.path);
  for (const auto& e : s.entries) {
    if (e.remove)
      k.removeValue(e.value.name);
    else
      k.set(e.value.name, e.value.type, e.value.data);
  }
}

std::string escaped(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A REG_SZ can be written as "text" when it is text plus exactly one terminating zero and
// holds no line breaks; anything else is written as hex(1) so that it survives unchanged.
bool plainString(const std::string& data) {
  if (data.empty() || data.back() != '\0') return false;
  for (std::size_t i = 0; i + 1 < data.size(); ++i)
    if (data[i] == '\0' || data[i] == '\n' || data[i] == '\r') return false;
  return true;
}

void writeValue(std::string& out, const Value& v) {
  std::string line = v.name.empty() ? "@=" : escaped(v.name) + "=";
  if (v.type == kSz && plainString(v.data)) {
    out += line + escaped(v.data.substr(0, v.data.size() - 1)) + "\n";
    return;
  }
  if (v.type == kDword && v.data.size() == 4) {
    char buf[16];
    std::uint32_t n = static_cast<unsigned char>(v.data[0]) | static_cast<unsigned char>(v.data[1]) << 8 |
                      static_cast<unsigned char>(v.data[2]) << 16 |
                      static_cast<std::uint32_t>(static_cast<unsigned char>(v.data[3])) << 24;
    std::snprintf(buf, sizeof buf, "%08x", n);
    out += line + "dword:" + buf + "\n";
    return;
  }
  char buf[32];
  if (v.type == kBinary)
    line += "hex:";
  else {
    std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
    line += buf;
  }
  for (std::size_t i = 0; i < v.data.size(); ++i) {
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(v.data[i]));
    if (i > 0 && line.size() + 3 > 77) {
      out += line + ",\\\n";
      line = std::string("  ") + buf;
    } else {
      if (i > 0) line += ",";
      line += buf;
    }
  }
  out += line + "\n";
}

[[noreturn]] void refuseTree(const std::string& problem) {
  throw std::invalid_argument("registry: " + problem + ": the hive is left unchanged");
}

// Writes every key depth-first in insertion order, with a stack of its own rather than
// recursion, so that no tree can exhaust the call stack; a key deeper or named otherwise than
// the registry allows is refused.
void writeTree(std::string& out, const Key& hiveRoot, const std::string& rootPath) {
  struct Frame {
    const Key* key;
    std::size_t next;        // the next subkey to visit
    std::size_t pathLength;  // the length of this key's path in `path`
  };
  std::string path = rootPath;
  std::vector<Frame> stack;
  auto enter = [&](const Key& k, bool isRoot) {
    if (!isRoot) {
      if (stack.size() > kMaxKeyDepth) refuseTree(keyPathProblem(std::vector<std::string>(stack.size())));
      if (!storableName(k.name) || k.name.size() > kMaxKeyNameLength) refuseTree(keyPathProblem({k.name}));
      path += "\\" + k.name;
    }
    for (const Value& v : k.values)
      if (std::string problem = valueNameProblem(v.name); !problem.empty()) refuseTree(problem);
    if (!isRoot || !k.values.empty()) {
      out += "[" + path + "]\n";
      for (const Value& v : k.values) writeValue(out, v);
      out += "\n";
    }
    stack.push_back(Frame{&k, 0, path.size()});
  };
  enter(hiveRoot, true);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.key->subkeys.size()) {
      stack.pop_back();
      if (!stack.empty()) path.resize(stack.back().pathLength);
      continue;
    }
    const Key& child = top.key->subkeys[top.next++];
    enter(child, false);
  }
}

}  // namespace

const char* rootName(Root root) { return root == Root::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER"; }
const char* hiveFileName(Root root) { return root == Root::LocalMachine ? "HKLM.reg" : "HKCU.reg"; }

bool storableName(const std::string& name) {
  return name.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

std::string keyPathProblem(const std::vector<std::string>& path) {
  if (path.size() > kMaxKeyDepth)
    return "the key lies " + std::to_string(path.size()) + " levels deep (at most " + std::to_string(kMaxKeyDepth) +
           " are allowed)";
  for (const auto& p : path) {
    if (!storableName(p)) return "a key name cannot hold a line break or a zero byte";
    if (p.size() > kMaxKeyNameLength)
      return "the key name '" + p.substr(0, 32) + "...' is " + std::to_string(p.size()) + " characters long (at most " +
             std::to_string(kMaxKeyNameLength) + " are allowed)";
  }
  return "";
}

std::string valueNameProblem(const std::string& name) {
  if (!storableName(name)) return "a value name cannot hold a line break or a zero byte";
  if (name.size() > kMaxValueNameLength)
    return "the value name '" + name.substr(0, 32) + "...' is " + std::to_string(name.size()) +
           " characters long (at most " + std::to_string(kMaxValueNameLength) + " are allowed)";
  return "";
}

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t p = 0;
  while (p <= path.size()) {
    std::size_t bs = path.find('\\', p);
    if (bs == std::string::npos) bs = path.size();
    if (bs > p) parts.push_back(path.substr(p, bs - p));
    p = bs + 1;
  }
  return parts;
}

std::string joinPath(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += '\\';
    out += p;
  }
  return out;
}

std::string normalizePath(const std::string& path) { return joinPath(splitPath(path)); }

std::string szData(const std::string& text) { return text + std::string(1, '\0'); }

std::string dwordData(std::uint32_t v) {
  std::string d(4, '\0');
  for (int i = 0; i < 4; ++i) d[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return d;
}

std::string multiSzData(const std::vector<std::string>& items) {
  std::string d;
  for (const auto& s : items) d += s + std::string(1, '\0');
  return d + std::string(1, '\0');
}

namespace {

// The index form of a name: ASCII letters in lower case, as sameName compares.
std::string folded(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The position of `name` in `items` through `index`; a linear search when the index does not
// cover the list (it was changed from outside).
template <class T>
std::size_t position(const std::vector<T>& items, const std::unordered_map<std::string, std::size_t>& index,
                     const std::string& name) {
  if (index.size() == items.size()) {
    auto it = index.find(folded(name));
    if (it == index.end()) return items.size();
    if (it->second < items.size() && sameName(items[it->second].name, name)) return it->second;
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    if (sameName(items[i].name, name)) return i;
  return items.size();
}

template <class T>
void reindex(const std::vector<T>& items, std::unordered_map<std::string, std::size_t>& index) {
  index.clear();
  index.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) index.emplace(folded(items[i].name), i);
}

// Makes the index cover the list again before it is extended.
template <class T>
void catchUp(const std::vector<T>& items, std::unordered_map<std::string, std::size_t>& index) {
  if (index.size() != items.size()) reindex(items, index);
}

}  // namespace

Key* Key::find(const std::string& c) {
  std::size_t i = position(subkeys, keyIndex_, c);
  return i < subkeys.size() ? &subkeys[i] : nullptr;
}
const Key* Key::find(const std::string& c) const {
  std::size_t i = position(subkeys, keyIndex_, c);
  return i < subkeys.size() ? &subkeys[i] : nullptr;
}

Key& Key::child(const std::string& c, bool* created) {
  if (Key* k = find(c)) {
    if (created) *created = false;
    return *k;
  }
  if (created) *created = true;
  catchUp(subkeys, keyIndex_);
  keyIndex_.emplace(folded(c), subkeys.size());
  subkeys.emplace_back(c);
  return subkeys.back();
}

bool Key::removeChild(const std::string& c) {
  std::size_t i = position(subkeys, keyIndex_, c);
  if (i >= subkeys.size()) return false;
  subkeys.erase(subkeys.begin() + static_cast<std::ptrdiff_t>(i));
  reindex(subkeys, keyIndex_);
  return true;
}

Key* Key::findPath(const std::vector<std::string>& path) {
  Key* k = this;
  for (const auto& p : path) {
    k = k->find(p);
    if (!k) return nullptr;
  }
  return k;
}
const Key* Key::findPath(const std::vector<std::string>& path) const { return const_cast<Key*>(this)->findPath(path); }

Key& Key::createPath(const std::vector<std::string>& path, bool* created) {
  Key* k = this;
  bool any = false;
  for (const auto& p : path) {
    bool c = false;
    k = &k->child(p, &c);
    any = any || c;
  }
  if (created) *created = any;
  return *k;
}

Value* Key::value(const std::string& n) {
  std::size_t i = position(values, valueIndex_, n);
  return i < values.size() ? &values[i] : nullptr;
}
const Value* Key::value(const std::string& n) const {
  std::size_t i = position(values, valueIndex_, n);
  return i < values.size() ? &values[i] : nullptr;
}

void Key::set(const std::string& n, std::uint32_t type, std::string data) {
  if (Value* v = value(n)) {
    v->type = type;
    v->data = std::move(data);
    return;
  }
  catchUp(values, valueIndex_);
  valueIndex_.emplace(folded(n), values.size());
  values.push_back(Value{n, type, std::move(data)});
}

bool Key::removeValue(const std::string& n) {
  std::size_t i = position(values, valueIndex_, n);
  if (i >= values.size()) return false;
  values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
  reindex(values, valueIndex_);
  return true;
}

std::string toRegText(const Key& hiveRoot, Root root) {
  std::string out = "REGEDIT4\n\n";
  writeTree(out, hiveRoot, rootName(root));
  return out;
}

Key parseRegText(const std::string& text, Root root, const std::string& label) {
  std::vector<Section> sections = Parser(text, label, false).run();
  Key tree(rootName(root));
  for (const Section& s : sections) {
    if (s.root != root)
      throw HiveError(label + ":" + std::to_string(s.line) + ": key of " + rootName(s.root) + " in the hive of " +
                          rootName(root),
                      label, s.line);
    apply(tree, s);
  }
  return tree;
}

int importRegText(const std::string& text, const std::string& label, const std::filesystem::path& hostRoot) {
  std::vector<Section> sections = Parser(text, label, true).run();
  for (Root r : {Root::LocalMachine, Root::CurrentUser}) {
    bool any = false;
    for (const Section& s : sections) any = any || s.root == r;
    if (!any) continue;
    Hive h(hivePath(hostRoot, r), r);
    h.modify([&](Key& tree) {
      for (const Section& s : sections)
        if (s.root == r) apply(tree, s);
      return true;
    });
  }
  return static_cast<int>(sections.size());
}

// ---------------------------------------------------------------------------------------------

struct Hive::Impl {
  std::filesystem::path file;
  Root root;
  std::mutex mu;
  bool loaded = false;
  FileStamp stamp;
  Key tree;
  bool corrupt = false;
  FileStamp corruptStamp;
  std::string corruptWhat;
  int corruptLine = 0;

  // Copies a corrupt file's bytes aside (once: an identical earlier copy is reused) and
  // returns the copy's path, or a note on why that failed.
  std::string keepAside(const std::string& bytes) {
    std::error_code ec;
    std::string prefix = file.filename().string() + ".corrupt-";
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec)) {
      std::string name = entry.path().filename().string();
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      std::string other;
      try {
        if (readFileIfExists(entry.path(), other) && other == bytes) return entry.path().string();
      } catch (const FileError&) {
      }
    }
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    ::gmtime_r(&t, &tm);
    char stampText[32];
    std::strftime(stampText, sizeof stampText, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path aside = file.parent_path() / (prefix + stampText);
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
      aside = file.parent_path() / (prefix + stampText + "-" + std::to_string(n));
    try {
      atomicWrite(aside, bytes, 0600);
    } catch (const FileError& e) {
      return std::string("(could not be copied aside: ") + e.what() + ")";
    }
    return aside.string();
  }

  // Brings `tree` up to date with the file; mu held.
  void refresh() {
    FileStamp now = stampOf(file);  // before reading: a later change then shows as a new stamp
    if (loaded && now == stamp) return;
    if (corrupt && now == corruptStamp) throw HiveError(corruptWhat, file, corruptLine);
    std::string text;
    loaded = false;
    if (!readFileIfExists(file, text)) {
      tree = Key(rootName(root));
    } else {
      try {
        tree = parseRegText(text, root, file.filename().string());
      } catch (const HiveError& e) {
        corrupt = true;
        corruptStamp = now;
        corruptLine = e.line();
        corruptWhat = std::string(e.what()) + "; the file is left as it is, a copy is at " + keepAside(text);
        throw HiveError(corruptWhat, file, corruptLine);
      }
    }
    corrupt = false;
    loaded = true;
    stamp = now;
  }
};

Hive::Hive(std::filesystem::path file, Root root) : impl_(std::make_unique<Impl>()) {
  impl_->file = std::move(file);
  impl_->root = root;
}

Hive::~Hive() = default;

const std::filesystem::path& Hive::file() const { return impl_->file; }
Root Hive::root() const { return impl_->root; }

void Hive::read(const std::function<void(const Key&)>& fn) {
  std::lock_guard<std::mutex> g(impl_->mu);
  impl_->refresh();
  fn(impl_->tree);
}

void Hive::modify(const std::function<bool(Key&)>& fn) {
  std::lock_guard<std::mutex> g(impl_->mu);
  std::error_code ec;
  std::filesystem::create_directories(impl_->file.parent_path(), ec);
  FileLock lock(lockPathFor(impl_->file));
  impl_->refresh();
  try {
    if (!fn(impl_->tree)) return;
    atomicWrite(impl_->file, toRegText(impl_->tree, impl_->root));
    impl_->stamp = stampOf(impl_->file);
  } catch (...) {
    impl_->loaded = false;  // the tree may hold changes that never reached the file
    throw;
  }
}

std::filesystem::path hivePath(const std::filesystem::path& hostRoot, Root root) {
  return hostRoot / "registry" / hiveFileName(root);
}

namespace {
struct CurrentHives {
  std::mutex mu;
  std::filesystem::path root;
  std::shared_ptr<Hive> hives[2];
};
CurrentHives& currentHives() {
  static CurrentHives c;
  return c;
}
void forgetHives() {
  CurrentHives& c = currentHives();
  std::lock_guard<std::mutex> g(c.mu);
  c.root.clear();
  c.hives[0].reset();
  c.hives[1].reset();
}
}  // namespace

std::shared_ptr<Hive> hive(Root root) {
  std::filesystem::path hostRoot = host::rootPath();
  CurrentHives& c = currentHives();
  std::lock_guard<std::mutex> g(c.mu);
  static bool hooked = (host::onRootReset(&forgetHives), true);
  (void)hooked;
  if (c.root != hostRoot) {
    c.root = hostRoot;
    c.hives[0].reset();
    c.hives[1].reset();
  }
  auto& h = c.hives[root == Root::LocalMachine ? 0 : 1];
  if (!h) h = std::make_shared<Hive>(hivePath(hostRoot, root), root);
  return h;
}

}  // namespace host::reg
