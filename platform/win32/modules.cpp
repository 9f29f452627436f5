#include "win32/modules.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "host/drive.h"
#include "host/files.h"
#include "win32/faults.h"
#include "win32/files.h"
#include "win32/files_host.h"
#include "win32/kernel32.h"
#include "win32/module_file.h"
#include "win32/modules_host.h"

namespace win32 {
void registerIphlpapiModule();  // iphlpapi.cpp
void registerHtmlHelpModule();  // htmlhelp.cpp
}  // namespace win32

namespace win32 {
namespace {

namespace fs = std::filesystem;

// ---- thunks: real functions that return a declared value ------------------------------------
// A fixed pool of functions, one per slot; a slot is shared by every export that returns the
// same value and is given back when the last such export is unloaded.
constexpr int kThunkSlots = 512;
std::array<std::atomic<DWORD>, kThunkSlots> g_thunkValues{};

template <int N>
DWORD thunk() {
  return g_thunkValues[N].load(std::memory_order_relaxed);
}
template <int... I>
constexpr std::array<DWORD (*)(), sizeof...(I)> makeThunks(std::integer_sequence<int, I...>) {
  return {&thunk<I>...};
}
constexpr auto kThunks = makeThunks(std::make_integer_sequence<int, kThunkSlots>{});

struct ThunkUse {
  int slot;
  int users;
};

// ---- modules --------------------------------------------------------------------------------
enum class Kind { Own, Builtin, File };

struct FileExport : ModuleFileExport {
  explicit FileExport(ModuleFileExport e) : ModuleFileExport(std::move(e)) {}
  int slot = -1;
};

struct Module : HINSTANCE__ {
  Kind kind = Kind::File;
  std::string key;          // built-in: lower-case name; file: host path
  std::string windowsPath;  // what GetModuleFileNameA reports
  int refs = 0;
  std::vector<FileExport> exports;  // file modules only
};

struct BuiltinDef {
  std::string name;  // as registered
  std::vector<BuiltinExport> exports;
};

struct State {
  std::mutex mu;
  std::map<std::string, BuiltinDef> builtins;  // by lower-case name
  std::map<std::string, std::unique_ptr<Module>> loaded;  // by key
  std::set<const HINSTANCE__*> live;
  std::map<DWORD, ThunkUse> thunksByValue;
  std::vector<int> freeSlots;
  Module own;
  std::string programName;
  bool builtinsDone = false;
  bool hasOwnVersion = false;
  WORD ownVersion[4] = {0, 0, 0, 0};
  State() {
    own.kind = Kind::Own;
    for (int i = kThunkSlots - 1; i >= 0; --i) freeSlots.push_back(i);
  }
};

State& state() {
  static State s;
  return s;
}

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// Our own areas' built-in modules; others register through BuiltinModuleRegistrar.
void ensureBuiltins() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerIphlpapiModule();
    registerHtmlHelpModule();
  });
}

using win32::faults::failNow;

// ---- module files: the format is read by parseModuleFile (module_file.h) ----
constexpr size_t kMaxModuleFile = kMaxModuleFileSize;


// Reads a module file from the drive (a regular file only, opened without following anything
// off the drive). 0 on success.
DWORD readHostFile(const host::drive::Resolved& file, std::string& text) {
  host::drive::Fd fd = host::drive::openForReading(file);
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ERROR_FILE_NOT_FOUND;
    return ERROR_ACCESS_DENIED;
  }
  text.assign(kMaxModuleFile + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    ssize_t n = ::read(fd.get(), &text[got], text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ERROR_READ_FAULT;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return 0;
}

// Frees the thunk slots of a module's exports. Caller holds the lock.
void releaseThunks(State& s, Module& m) {
  for (FileExport& e : m.exports) {
    if (e.slot < 0) continue;
    auto it = s.thunksByValue.find(e.value);
    if (it != s.thunksByValue.end() && --it->second.users == 0) {
      s.freeSlots.insert(s.freeSlots.begin(), it->second.slot);  // reused last
      s.thunksByValue.erase(it);
    }
    e.slot = -1;
  }
}

// Gives every export a thunk slot. False when the pool is exhausted. Caller holds the lock.
bool takeThunks(State& s, Module& m) {
  for (FileExport& e : m.exports) {
    auto it = s.thunksByValue.find(e.value);
    if (it != s.thunksByValue.end()) {
      ++it->second.users;
      e.slot = it->second.slot;
      continue;
    }
    if (s.freeSlots.empty()) {
      releaseThunks(s, m);
      return false;
    }
    int slot = s.freeSlots.back();
    s.freeSlots.pop_back();
    g_thunkValues[slot].store(e.value, std::memory_order_relaxed);
    s.thunksByValue[e.value] = ThunkUse{slot, 1};
    e.slot = slot;
  }
  return true;
}

bool hasExtension(const std::string& name) {
  size_t slash = name.find_last_of("\\/");
  size_t dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

std::string baseName(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Module* loadBuiltin(State& s, const std::string& key) {
  auto it = s.loaded.find("builtin:" + key);
  if (it != s.loaded.end()) {
    ++it->second->refs;
    return it->second.get();
  }
  auto m = std::make_unique<Module>();
  m->kind = Kind::Builtin;
  m->key = "builtin:" + key;
  m->windowsPath = host::drive::systemDirectory() + "\\" + s.builtins[key].name;
  m->refs = 1;
  Module* raw = m.get();
  s.live.insert(raw);
  s.loaded[m->key] = std::move(m);
  return raw;
}

// Loads a module file at a resolved path. Caller holds the lock. NULL with the last error set.
Module* loadFile(State& s, const host::drive::Resolved& r) {
  std::string key = "file:" + r.host.string();
  auto it = s.loaded.find(key);
  if (it != s.loaded.end()) {
    ++it->second->refs;
    return it->second.get();
  }
  std::string text;
  DWORD err = readHostFile(r, text);
  if (err) {
    SetLastError(err == ERROR_FILE_NOT_FOUND ? ERROR_MOD_NOT_FOUND : err);
    return nullptr;
  }
  ModuleFileContent parsed;
  if ((err = parseModuleFile(text, parsed)) != 0) {
    SetLastError(err);
    return nullptr;
  }
  auto m = std::make_unique<Module>();
  m->kind = Kind::File;
  m->key = key;
  m->windowsPath = r.windows;
  m->refs = 1;
  for (ModuleFileExport& e : parsed.exports) m->exports.emplace_back(std::move(e));
  if (!takeThunks(s, *m)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Module* raw = m.get();
  s.live.insert(raw);
  s.loaded[key] = std::move(m);
  return raw;
}

std::string defaultProgramName() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "Program";
  buf[n] = '\0';
  std::string stem = fs::path(buf).stem().string();
  return stem.empty() ? "Program" : stem;
}

Module* findLive(State& s, HMODULE h) {
  if (h == &s.own) return &s.own;
  if (!s.live.count(h)) return nullptr;
  return static_cast<Module*>(h);
}

}  // namespace

// ---- registration and identity --------------------------------------------------------------

void registerBuiltinModule(const std::string& name, const std::vector<BuiltinExport>& exports) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  BuiltinDef& def = s.builtins[lower(name)];
  if (def.name.empty()) def.name = name;
  for (const BuiltinExport& e : exports) {
    bool replaced = false;
    for (BuiltinExport& old : def.exports) {
      if ((!e.name.empty() && old.name == e.name) || (e.ordinal && old.ordinal == e.ordinal)) {
        old = e;
        replaced = true;
        break;
      }
    }
    if (!replaced) def.exports.push_back(e);
  }
}

void setProgramName(const std::string& name) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.programName = name;
}

std::string programName() {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  if (s.programName.empty()) s.programName = defaultProgramName();
  return s.programName;
}

std::string ownModulePath() {
  std::string name = programName();
  return host::drive::programFolder(name) + "\\" + name + ".exe";
}

void setOwnVersion(WORD major, WORD minor, WORD release, WORD build) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.hasOwnVersion = true;
  s.ownVersion[0] = major;
  s.ownVersion[1] = minor;
  s.ownVersion[2] = release;
  s.ownVersion[3] = build;
}

void clearOwnVersion() {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  s.hasOwnVersion = false;
}

bool ownVersion(WORD out[4]) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  if (!s.hasOwnVersion) return false;
  std::memcpy(out, s.ownVersion, sizeof s.ownVersion);
  return true;
}

DWORD readModuleFile(const std::string& windowsPath, ModuleFileInfo& info) {
  host::drive::Resolved r = host::drive::resolve(windowsPath);
  if (!r.ok()) return pathErrorCode(r.error, ERROR_PATH_NOT_FOUND);
  std::string text;
  if (DWORD err = readHostFile(r, text)) return err;
  ModuleFileContent parsed;
  if (DWORD err = parseModuleFile(text, parsed)) return err;
  info = parsed.info;
  return 0;
}

bool moduleFileInUse(const std::string& hostPath) {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  return s.loaded.count("file:" + hostPath) != 0;
}

int loadedModuleCount() {
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  return static_cast<int>(s.loaded.size());
}

bool placeProgramFile(const std::string& relativePath, const std::string& bytes) {
  const std::string own = ownModulePath();
  host::drive::Resolved target = host::drive::resolve(own.substr(0, own.rfind('\\') + 1) + relativePath);
  if (!target.ok()) return false;
  std::string present;
  if (host::readFileIfExists(target.host, present) && present == bytes) return true;
  try {
    std::filesystem::create_directories(target.host.parent_path());
    host::atomicWrite(target.host, bytes);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace win32

// ---- the API --------------------------------------------------------------------------------
using namespace win32;

HMODULE WINAPI LoadLibraryA(LPCSTR fileName) {
  if (failNow("LoadLibraryA")) return nullptr;
  if (!fileName || !*fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  ensureBuiltins();
  std::string name = fileName;
  bool hasPath = name.find_first_of("\\/:") != std::string::npos;
  if (!hasExtension(name)) name += ".dll";
  else if (name.back() == '.') name.pop_back();  // "name." means: no extension

  State& s = state();
  if (!hasPath) {
    {
      std::lock_guard<std::mutex> g(s.mu);
      std::string key = lower(name);
      if (s.builtins.count(key)) return loadBuiltin(s, key);
    }
    // The Windows search order, on our drive: the program's folder, the system folder,
    // the Windows folder, the current folder.
    const std::string dirs[] = {host::drive::programFolder(programName()), host::drive::systemDirectory(),
                                host::drive::windowsDirectory(), "C:"};
    for (const std::string& dir : dirs) {
      host::drive::Resolved r = host::drive::resolve(dir + "\\" + name);
      std::error_code ec;
      if (!r.ok() || !std::filesystem::is_regular_file(r.host, ec)) continue;
      std::lock_guard<std::mutex> g(s.mu);
      return loadFile(s, r);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }

  host::drive::Resolved r = host::drive::resolve(name);
  if (!r.ok()) {
    SetLastError(pathErrorCode(r.error, ERROR_MOD_NOT_FOUND));
    return nullptr;
  }
  // A built-in module named by its path in the system folder.
  host::drive::Resolved sys = host::drive::resolve(host::drive::systemDirectory());
  std::lock_guard<std::mutex> g(s.mu);
  std::string key = lower(baseName(name));
  if (s.builtins.count(key) && sys.ok() && r.host.parent_path() == sys.host) return loadBuiltin(s, key);
  return loadFile(s, r);
}

BOOL WINAPI FreeLibrary(HMODULE module) {
  if (failNow("FreeLibrary")) return FALSE;
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  Module* m = findLive(s, module);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (m->kind == Kind::Own) return TRUE;  // the program's own module stays
  if (--m->refs > 0) return TRUE;
  releaseThunks(s, *m);
  s.live.erase(m);
  s.loaded.erase(m->key);  // destroys m
  return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName) {
  if (failNow("GetProcAddress")) return nullptr;
  State& s = state();
  std::lock_guard<std::mutex> g(s.mu);
  Module* m = module ? findLive(s, module) : &s.own;
  if (!m) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  bool byOrdinal = (reinterpret_cast<ULONG_PTR>(procName) >> 16) == 0;
  WORD ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(procName));
  if (byOrdinal && ordinal == 0) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  if (m->kind == Kind::Builtin) {
    const BuiltinDef& def = s.builtins[m->key.substr(8)];
    for (const BuiltinExport& e : def.exports) {
      if (byOrdinal ? e.ordinal == ordinal : (!e.name.empty() && e.name == procName)) {
        if (e.proc) return e.proc;
      }
    }
  } else if (m->kind == Kind::File) {
    for (const FileExport& e : m->exports) {
      if (byOrdinal ? e.ordinal == ordinal : e.name == procName) {
        return asFarproc(kThunks[e.slot]);
      }
    }
  }
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName) {
  if (failNow("GetModuleHandleA")) return nullptr;
  State& s = state();
  if (!moduleName) return &s.own;
  ensureBuiltins();
  std::string name = moduleName;
  if (!hasExtension(name)) name += ".dll";
  std::string own = programName();
  std::lock_guard<std::mutex> g(s.mu);
  if (host::drive::sameName(baseName(name), own + ".exe")) return &s.own;
  bool hasPath = name.find_first_of("\\/:") != std::string::npos;
  for (auto& [key, m] : s.loaded) {
    const std::string& path = m->windowsPath;
    if (hasPath ? host::drive::sameName(path, host::drive::resolve(name).windows)
                : host::drive::sameName(baseName(path), name)) {
      return m.get();
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  if (failNow("GetModuleFileNameA")) return 0;
  std::string path;
  {
    State& s = state();
    std::unique_lock<std::mutex> g(s.mu);
    Module* m = module ? findLive(s, module) : &s.own;
    if (!m) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    if (m->kind != Kind::Own) path = m->windowsPath;
  }
  if (path.empty()) path = ownModulePath();
  if (!fileName || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() + 1 > size) {
    std::memcpy(fileName, path.data(), size - 1);
    fileName[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(fileName, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}
