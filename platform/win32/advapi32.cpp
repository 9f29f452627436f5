#include "win32/advapi32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <set>
#include <unordered_map>
#include <vector>

#include "host/files.h"
#include "host/hive.h"
#include "win32/advapi32_host.h"
#include "win32/beyond_windows.h"
#include "win32/buffers.h"
#include "win32/faults.h"

namespace {

using host::reg::Key;
using host::reg::Root;

struct OpenKey {
  Root root = Root::LocalMachine;
  std::vector<std::string> path;  // below the hive's root
  REGSAM access = KEY_ALL_ACCESS;
};

struct HandleTable {
  std::mutex mu;
  std::unordered_map<ULONG_PTR, OpenKey> keys;
  ULONG_PTR next = 0x1000;  // never reused, so a stale handle cannot alias a new one
  std::string problem;
  std::set<std::string> reported;
};

HandleTable& table() {
  static HandleTable t;
  return t;
}

bool isPredefined(HKEY key) {
  ULONG_PTR v = reinterpret_cast<ULONG_PTR>(key);
  return v >= 0x80000000u && v <= 0x80000006u;
}

LONG resolve(HKEY key, OpenKey& out) {
  if (key == HKEY_LOCAL_MACHINE) {
    out = OpenKey{Root::LocalMachine, {}, KEY_ALL_ACCESS};
    return ERROR_SUCCESS;
  }
  if (key == HKEY_CURRENT_USER) {
    out = OpenKey{Root::CurrentUser, {}, KEY_ALL_ACCESS};
    return ERROR_SUCCESS;
  }
  if (key == HKEY_CLASSES_ROOT) {
    out = OpenKey{Root::LocalMachine, {"Software", "Classes"}, KEY_ALL_ACCESS};
    return ERROR_SUCCESS;
  }
  HandleTable& t = table();
  std::lock_guard<std::mutex> g(t.mu);
  auto it = t.keys.find(reinterpret_cast<ULONG_PTR>(key));
  if (it == t.keys.end()) return ERROR_INVALID_HANDLE;
  out = it->second;
  return ERROR_SUCCESS;
}

HKEY addKey(OpenKey k) {
  HandleTable& t = table();
  std::lock_guard<std::mutex> g(t.mu);
  ULONG_PTR id = t.next;
  t.next += 4;
  t.keys.emplace(id, std::move(k));
  return reinterpret_cast<HKEY>(id);
}

void noteProblem(const std::string& text) {
  HandleTable& t = table();
  std::lock_guard<std::mutex> g(t.mu);
  t.problem = text;
  if (t.reported.insert(text).second) std::fprintf(stderr, "registry: %s\n", text.c_str());
}

REGSAM effectiveAccess(REGSAM desired) { return (desired & MAXIMUM_ALLOWED) ? KEY_ALL_ACCESS : desired; }

bool hasAccess(const OpenKey& k, REGSAM needed) { return (k.access & needed) == needed; }


std::vector<std::string> below(const OpenKey& base, LPCSTR subKey) {
  std::vector<std::string> parts = base.path;
  if (subKey) {
    std::vector<std::string> more = host::reg::splitPath(subKey);
    parts.insert(parts.end(), more.begin(), more.end());
  }
  return parts;
}

// Runs `fn` on the hive's current tree, turning hive failures into registry error codes.
template <class F>
LONG withRead(Root root, F fn) {
  try {
    LONG rc = ERROR_SUCCESS;
    host::reg::hive(root)->read([&](const Key& tree) { rc = fn(tree); });
    return rc;
  } catch (const host::reg::HiveError& e) {
    noteProblem(e.what());
    return ERROR_BADDB;
  } catch (const host::FileError& e) {
    noteProblem(e.what());
    return ERROR_CANTREAD;
  } catch (const std::bad_alloc&) {
    return ERROR_OUTOFMEMORY;
  }
}

// `fn(tree, changed)` returns the call's result and sets `changed` when the hive must be written.
template <class F>
LONG withModify(Root root, F fn) {
  try {
    LONG rc = ERROR_SUCCESS;
    host::reg::hive(root)->modify([&](Key& tree) {
      bool changed = false;
      rc = fn(tree, changed);
      return changed;
    });
    return rc;
  } catch (const host::reg::HiveError& e) {
    noteProblem(e.what());
    return ERROR_BADDB;
  } catch (const host::FileError& e) {
    noteProblem(e.what());
    return ERROR_CANTWRITE;
  } catch (const std::bad_alloc&) {
    return ERROR_OUTOFMEMORY;
  } catch (const std::invalid_argument& e) {
    noteProblem(e.what());
    return ERROR_INVALID_PARAMETER;
  }
}

// The key a handle stands for, or nullptr (with the code in `rc`) when it is gone.
const Key* handleKey(const Key& tree, const OpenKey& k, LONG& rc) {
  const Key* key = tree.findPath(k.path);
  rc = key ? ERROR_SUCCESS : (k.path.empty() ? ERROR_BADKEY : ERROR_KEY_DELETED);
  return key;
}

// The two-call size protocol, shared by every call that returns value data.
LONG copyOut(const std::string& bytes, LPBYTE data, LPDWORD dataSize) {
  DWORD needed = static_cast<DWORD>(bytes.size());
  if (!dataSize) return ERROR_SUCCESS;
  if (data) {
    if (*dataSize < needed) {
      *dataSize = needed;
      return ERROR_MORE_DATA;
    }
    if (needed) std::memcpy(data, bytes.data(), needed);
  }
  *dataSize = needed;
  return ERROR_SUCCESS;
}

// A name into a caller's buffer of `*size` characters including the terminating zero; too short
// a buffer leaves `*size` as it was.
LONG copyName(const std::string& name, LPSTR buffer, LPDWORD size) {
  if (!win32::copyTextIfFits(name, buffer, *size)) return ERROR_MORE_DATA;
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

LONG openKey(HKEY key, LPCSTR subKey, REGSAM desired, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey base;
  LONG rc = resolve(key, base);
  if (rc != ERROR_SUCCESS) return rc;
  OpenKey k{base.root, below(base, subKey), effectiveAccess(desired)};
  rc = withRead(k.root, [&](const Key& tree) -> LONG {
    LONG r;
    if (!handleKey(tree, base, r)) return r;
    return tree.findPath(k.path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
  if (rc == ERROR_SUCCESS) *result = addKey(std::move(k));
  return rc;
}

LONG createKey(HKEY key, LPCSTR subKey, REGSAM desired, PHKEY result, LPDWORD disposition) {
  if (!result || !subKey) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey base;
  LONG rc = resolve(key, base);
  if (rc != ERROR_SUCCESS) return rc;
  OpenKey k{base.root, below(base, subKey), effectiveAccess(desired)};
  // Names the registry cannot keep (too long, too deep, a line break or zero byte) are refused.
  if (!host::reg::keyPathProblem(k.path).empty()) return ERROR_INVALID_PARAMETER;
  bool created = false;
  // Most opens find the key: look first without taking the file lock.
  bool exists = false;
  rc = withRead(k.root, [&](const Key& tree) -> LONG {
    LONG r;
    if (!handleKey(tree, base, r)) return r;
    exists = tree.findPath(k.path) != nullptr;
    return ERROR_SUCCESS;
  });
  if (rc == ERROR_SUCCESS && !exists) {
    rc = withModify(k.root, [&](Key& tree, bool& changed) -> LONG {
      LONG r;
      if (!handleKey(tree, base, r)) return r;
      if (tree.findPath(k.path)) return ERROR_SUCCESS;
      if (!hasAccess(base, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
      tree.createPath(k.path, &created);
      changed = created;
      return ERROR_SUCCESS;
    });
  }
  if (rc != ERROR_SUCCESS) return rc;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = addKey(std::move(k));
  return ERROR_SUCCESS;
}

LONG enumKey(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize) {
  if (!name || !nameSize) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  LONG rc = resolve(key, k);
  if (rc != ERROR_SUCCESS) return rc;
  if (!hasAccess(k, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  return withRead(k.root, [&](const Key& tree) -> LONG {
    LONG r;
    const Key* key = handleKey(tree, k, r);
    if (!key) return r;
    if (index >= key->subkeys.size()) return ERROR_NO_MORE_ITEMS;
    return copyName(key->subkeys[index].name, name, nameSize);
  });
}

bool failing(const char* function, LONG& rc) {
  DWORD code = 0;
  if (!win32::faults::check(function, code)) return false;
  rc = static_cast<LONG>(code);
  return true;
}

}  // namespace

LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result) {
  LONG rc;
  if (failing("RegOpenKeyExA", rc)) return rc;
  (void)options;
  return openKey(key, subKey, desired, result);
}

LONG WINAPI RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  LONG rc;
  if (failing("RegOpenKeyA", rc)) return rc;
  return openKey(key, subKey, MAXIMUM_ALLOWED, result);
}

LONG WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM desired,
                            LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition) {
  LONG rc;
  if (failing("RegCreateKeyExA", rc)) return rc;
  (void)reserved;
  (void)keyClass;  // classes are not kept
  (void)options;   // volatile keys persist like the others
  (void)security;
  return createKey(key, subKey, desired, result, disposition);
}

LONG WINAPI RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result) {
  LONG rc;
  if (failing("RegCreateKeyA", rc)) return rc;
  return createKey(key, subKey ? subKey : "", KEY_ALL_ACCESS, result, nullptr);
}

LONG WINAPI RegCloseKey(HKEY key) {
  LONG rc;
  if (failing("RegCloseKey", rc)) return rc;
  if (isPredefined(key)) return ERROR_SUCCESS;
  HandleTable& t = table();
  std::lock_guard<std::mutex> g(t.mu);
  return t.keys.erase(reinterpret_cast<ULONG_PTR>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                             LPDWORD dataSize) {
  LONG rc;
  if (failing("RegQueryValueExA", rc)) return rc;
  if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  rc = resolve(key, k);
  if (rc != ERROR_SUCCESS) return rc;
  if (!hasAccess(k, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  return withRead(k.root, [&](const Key& tree) -> LONG {
    LONG r;
    const Key* key = handleKey(tree, k, r);
    if (!key) return r;
    const host::reg::Value* v = key->value(valueName ? valueName : "");
    if (!v) return ERROR_FILE_NOT_FOUND;
    if (type) *type = v->type;
    return copyOut(v->data, data, dataSize);
  });
}

LONG WINAPI RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                           DWORD dataSize) {
  LONG rc;
  if (failing("RegSetValueExA", rc)) return rc;
  (void)reserved;
  if (!data && dataSize) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  rc = resolve(key, k);
  if (rc != ERROR_SUCCESS) return rc;
  if (!hasAccess(k, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::string bytes(reinterpret_cast<const char*>(data), data ? dataSize : 0);
  std::string name = valueName ? valueName : "";
  if (!host::reg::valueNameProblem(name).empty()) return ERROR_INVALID_PARAMETER;
  return withModify(k.root, [&](Key& tree, bool& changed) -> LONG {
    Key* key = tree.findPath(k.path);
    if (!key) return k.path.empty() ? ERROR_BADKEY : ERROR_KEY_DELETED;
    const host::reg::Value* old = key->value(name);
    if (old && old->type == type && old->data == bytes) return ERROR_SUCCESS;  // nothing to write
    key->set(name, type, bytes);
    changed = true;
    return ERROR_SUCCESS;
  });
}

LONG WINAPI RegDeleteValueA(HKEY key, LPCSTR valueName) {
  LONG rc;
  if (failing("RegDeleteValueA", rc)) return rc;
  OpenKey k;
  rc = resolve(key, k);
  if (rc != ERROR_SUCCESS) return rc;
  if (!hasAccess(k, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::string name = valueName ? valueName : "";
  return withModify(k.root, [&](Key& tree, bool& changed) -> LONG {
    Key* key = tree.findPath(k.path);
    if (!key) return k.path.empty() ? ERROR_BADKEY : ERROR_KEY_DELETED;
    changed = key->removeValue(name);
    return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG WINAPI RegDeleteKeyA(HKEY key, LPCSTR subKey) {
  LONG rc;
  if (failing("RegDeleteKeyA", rc)) return rc;
  if (!subKey) return ERROR_INVALID_PARAMETER;
  OpenKey base;
  rc = resolve(key, base);
  if (rc != ERROR_SUCCESS) return rc;
  std::vector<std::string> rel = host::reg::splitPath(subKey);
  if (rel.empty()) return ERROR_INVALID_PARAMETER;  // the handle's own key is not deleted through itself
  std::vector<std::string> path = below(base, subKey);
  return withModify(base.root, [&](Key& tree, bool& changed) -> LONG {
    LONG r;
    if (!handleKey(tree, base, r)) return r;
    std::vector<std::string> parentPath(path.begin(), path.end() - 1);
    Key* parent = tree.findPath(parentPath);
    Key* target = parent ? parent->find(path.back()) : nullptr;
    if (!target) return ERROR_FILE_NOT_FOUND;
    if (!target->subkeys.empty()) return ERROR_ACCESS_DENIED;
    changed = parent->removeChild(path.back());
    return ERROR_SUCCESS;
  });
}

LONG WINAPI RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                          LPDWORD classSize, PFILETIME lastWriteTime) {
  LONG rc;
  if (failing("RegEnumKeyExA", rc)) return rc;
  if (reserved) return ERROR_INVALID_PARAMETER;
  rc = enumKey(key, index, name, nameSize);
  if (rc != ERROR_SUCCESS) return rc;
  if (keyClass && classSize && *classSize > 0) keyClass[0] = '\0';
  if (classSize) *classSize = 0;
  if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
  return ERROR_SUCCESS;
}

LONG WINAPI RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
  LONG rc;
  if (failing("RegEnumKeyA", rc)) return rc;
  return enumKey(key, index, name, &nameSize);
}

LONG WINAPI RegEnumValueA(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD reserved,
                          LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  LONG rc;
  if (failing("RegEnumValueA", rc)) return rc;
  if (!valueName || !valueNameSize || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  rc = resolve(key, k);
  if (rc != ERROR_SUCCESS) return rc;
  if (!hasAccess(k, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  return withRead(k.root, [&](const Key& tree) -> LONG {
    LONG r;
    const Key* key = handleKey(tree, k, r);
    if (!key) return r;
    if (index >= key->values.size()) return ERROR_NO_MORE_ITEMS;
    const host::reg::Value& v = key->values[index];
    r = copyName(v.name, valueName, valueNameSize);
    if (r != ERROR_SUCCESS) return r;
    if (type) *type = v.type;
    return copyOut(v.data, data, dataSize);
  });
}

LONG WINAPI RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                             LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                             LPDWORD maxValueLen, LPDWORD securityDescriptorSize, PFILETIME lastWriteTime) {
  LONG rc;
  if (failing("RegQueryInfoKeyA", rc)) return rc;
  if (reserved) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  rc = resolve(key, k);
  if (rc != ERROR_SUCCESS) return rc;
  if (!hasAccess(k, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  return withRead(k.root, [&](const Key& tree) -> LONG {
    LONG r;
    const Key* key = handleKey(tree, k, r);
    if (!key) return r;
    DWORD maxSub = 0, maxName = 0, maxData = 0;
    for (const Key& s : key->subkeys) maxSub = std::max<DWORD>(maxSub, static_cast<DWORD>(s.name.size()));
    for (const auto& v : key->values) {
      maxName = std::max<DWORD>(maxName, static_cast<DWORD>(v.name.size()));
      maxData = std::max<DWORD>(maxData, static_cast<DWORD>(v.data.size()));
    }
    if (keyClass && classSize && *classSize > 0) keyClass[0] = '\0';
    if (classSize) *classSize = 0;
    if (subKeys) *subKeys = static_cast<DWORD>(key->subkeys.size());
    if (maxSubKeyLen) *maxSubKeyLen = maxSub;
    if (maxClassLen) *maxClassLen = 0;
    if (values) *values = static_cast<DWORD>(key->values.size());
    if (maxValueNameLen) *maxValueNameLen = maxName;
    if (maxValueLen) *maxValueLen = maxData;
    if (securityDescriptorSize) *securityDescriptorSize = 0;
    if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
  });
}

LONG WINAPI RegFlushKey(HKEY key) {
  LONG rc;
  if (failing("RegFlushKey", rc)) return rc;
  OpenKey k;
  return resolve(key, k);  // every change is on disk when its call returns
}

namespace win32 {

int openRegistryKeyCount() {
  HandleTable& t = table();
  std::lock_guard<std::mutex> g(t.mu);
  return static_cast<int>(t.keys.size());
}

std::string lastRegistryProblem() {
  HandleTable& t = table();
  std::lock_guard<std::mutex> g(t.mu);
  return t.problem;
}

void ScopedHKey::reset() {
  if (key_ && !isPredefined(key_)) RegCloseKey(key_);
  key_ = nullptr;
}

}  // namespace win32
