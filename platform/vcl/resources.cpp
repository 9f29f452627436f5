// The table of files embedded into this program. Each generated table registers itself during
// static initialisation, so the registry lives in a function-local static (constructed on first
// use, whatever the order in which translation units initialise).
#include "vcl/resources.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "win32/modules.h"
#include "win32/modules_host.h"

namespace vcl {
namespace {

std::string foldCase(const std::string& s) {
  std::string r = s;
  for (auto& c : r) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\\') c = '/';  // a Windows-style separator names the same file
  }
  return r;
}

struct Registry {
  std::mutex lock;
  std::unordered_map<std::string, const EmbeddedFile*> byName;
  std::vector<std::string> order;  // registration order, for listing
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

const EmbeddedFile* FindEmbeddedFile(const std::string& name) {
  Registry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.byName.find(foldCase(name));
  return it == r.byName.end() ? nullptr : it->second;
}

void RegisterEmbeddedFiles(const EmbeddedFile* files, std::size_t count) {
  Registry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  for (std::size_t i = 0; i < count; ++i) {
    if (!files[i].name) continue;
    // The first table to name a file wins: two programs' tables linked into one test binary
    // carry the same shared pictures.
    auto res = r.byName.emplace(foldCase(files[i].name), &files[i]);
    if (res.second) r.order.push_back(files[i].name);
  }
}

std::vector<std::string> EmbeddedFileNames(const std::string& prefix) {
  Registry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  std::vector<std::string> out;
  const std::string p = foldCase(prefix);
  for (const auto& n : r.order)
    if (foldCase(n).compare(0, p.size(), p) == 0) out.push_back(n);
  return out;
}

bool InstallProgramFiles() {
  const std::string prefix = "program/";
  bool ok = true;
  for (const std::string& name : EmbeddedFileNames(prefix)) {
    const EmbeddedFile* f = FindEmbeddedFile(name);
    if (!f) continue;
    std::string rest = name.substr(prefix.size());
    std::replace(rest.begin(), rest.end(), '/', '\\');
    if (!win32::placeProgramFile(rest, std::string(reinterpret_cast<const char*>(f->data), f->size))) ok = false;
  }
  return ok;
}

}  // namespace vcl
