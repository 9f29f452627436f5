// The registry hives of the simulated PC: HKEY_LOCAL_MACHINE in registry/HKLM.reg and
// HKEY_CURRENT_USER in registry/HKCU.reg, both REGEDIT4 text.
//
// Key and value names compare without regard to case (ASCII letters) and keep the case they
// were created with; subkeys and values enumerate in insertion order. Value data is kept as
// the raw bytes Windows stores (a REG_SZ holds its terminating zero when the writer gave one).
//
// Every change runs under the hive file's lock on a fresh read of the file and is written
// atomically, so concurrent writers in different processes keep each other's changes. A hive
// that cannot be parsed is reported with file and line, copied aside, and never rewritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace host::reg {

// Value types (the REG_* numbers).
constexpr std::uint32_t kNone = 0, kSz = 1, kExpandSz = 2, kBinary = 3, kDword = 4, kMultiSz = 7;

enum class Root { LocalMachine, CurrentUser };
const char* rootName(Root root);      // "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"
const char* hiveFileName(Root root);  // "HKLM.reg", "HKCU.reg"

// Case rule for key and value names.
bool sameName(const std::string& a, const std::string& b);

// Whether a key or value name can be kept in the REGEDIT4 text (no line breaks, no zero byte).
bool storableName(const std::string& name);

// The registry's own limits: a key name (one part of a path) of at most 255 characters, keys at
// most 512 levels below the hive's root, value names of at most 16,383 characters.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxKeyDepth = 512;
constexpr std::size_t kMaxValueNameLength = 16383;
// Why a key path below the hive's root cannot be kept ("" when it can): a name that is not
// storable or too long, or a path too deep.
std::string keyPathProblem(const std::vector<std::string>& path);
// Why a value name cannot be kept ("" when it can).
std::string valueNameProblem(const std::string& name);

// The one key-path helper: splits "\Software\\Tavo\Perlinde\" into {"Software", "Tavo",
// "Perlinde"}: leading, trailing and doubled backslashes are dropped; case is kept.
std::vector<std::string> splitPath(const std::string& path);
// Joins parts with single backslashes, no leading one.
std::string joinPath(const std::vector<std::string>& parts);
// splitPath then joinPath.
std::string normalizePath(const std::string& path);

struct Value {
  std::string name;  // "" is the key's default value
  std::uint32_t type = kNone;
  std::string data;  // raw bytes
};

// Data encodings as Windows stores them.
std::string szData(const std::string& text);  // text plus its terminating zero
std::string dwordData(std::uint32_t v);       // 4 bytes, little-endian
std::string multiSzData(const std::vector<std::string>& items);  // each with a zero, plus one

// One key: its values and subkeys in insertion order, found by name through an index kept by the
// members that change them (read `values` and `subkeys` freely; change them only through these).
class Key {
 public:
  Key() = default;
  explicit Key(std::string n) : name(std::move(n)) {}

  std::string name;
  std::vector<Value> values;
  std::vector<Key> subkeys;

  Key* find(const std::string& child);
  const Key* find(const std::string& child) const;
  // The subkey `child`, created (appended) when missing; `created` tells which.
  Key& child(const std::string& child, bool* created = nullptr);
  bool removeChild(const std::string& child);

  // Walks `path` (already split); nullptr when some part is missing.
  Key* findPath(const std::vector<std::string>& path);
  const Key* findPath(const std::vector<std::string>& path) const;
  Key& createPath(const std::vector<std::string>& path, bool* created = nullptr);

  Value* value(const std::string& name);
  const Value* value(const std::string& name) const;
  // Replaces the data and type of an existing value (keeping its place and case) or appends.
  void set(const std::string& name, std::uint32_t type, std::string data);
  bool removeValue(const std::string& name);

 private:
  using Index = std::unordered_map<std::string, std::size_t>;  // folded name -> position
  Index valueIndex_, keyIndex_;
};

// A hive file that cannot be parsed. what() is "<file name>:<line>: <problem>", followed by
// where the file was copied aside when that was done.
class HiveError : public std::runtime_error {
 public:
  HiveError(const std::string& what, std::filesystem::path file, int line)
      : std::runtime_error(what), file_(std::move(file)), line_(line) {}
  const std::filesystem::path& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::filesystem::path file_;
  int line_;
};

// REGEDIT4 text of a whole hive: "REGEDIT4", then one section per key in depth-first
// insertion order (every key, empty ones too, so that they persist). Throws
// std::invalid_argument for a name that is not storableName (so such a tree is never written).
std::string toRegText(const Key& hiveRoot, Root root);
// Parses a hive file's text; every section must belong to `root`. `label` names the file in
// error messages. Throws HiveError.
Key parseRegText(const std::string& text, Root root, const std::string& label);

// Applies a .reg file as the registry editor imports one: sections of either hive (and
// HKEY_CLASSES_ROOT, which lies in HKEY_LOCAL_MACHINE\Software\Classes), "[-KEY]" deletes a
// key, "name"=- deletes a value. The file is parsed completely before anything is changed.
// Throws HiveError on bad text (nothing changed then). Returns the number of sections applied.
int importRegText(const std::string& text, const std::string& label, const std::filesystem::path& hostRoot);

// One hive file. Thread-safe; cheap to read repeatedly (the parsed tree is cached by the file's
// stat identity).
class Hive {
 public:
  Hive(std::filesystem::path file, Root root);
  ~Hive();
  Hive(const Hive&) = delete;
  Hive& operator=(const Hive&) = delete;

  const std::filesystem::path& file() const;
  Root root() const;

  // Runs `fn` on the current tree. A missing file is an empty hive.
  // Throws HiveError (corrupt file) or FileError (unreadable).
  void read(const std::function<void(const Key&)>& fn);
  // Under the file lock: re-reads the file when it changed, runs `fn`, and when `fn` returns
  // true writes the tree back atomically. Throws as read, and FileError when the write fails
  // (the file then keeps its previous content).
  void modify(const std::function<bool(Key&)>& fn);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The hive of the current host root (host::rootPath()); replaced after host::resetRoot().
std::shared_ptr<Hive> hive(Root root);
// The hive file of another root folder, e.g. one being seeded.
std::filesystem::path hivePath(const std::filesystem::path& hostRoot, Root root);

}  // namespace host::reg
