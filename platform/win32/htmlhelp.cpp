#include "win32/htmlhelp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>

#include <chm_lib.h>

#include "desktop/desktop.h"
#include "host/drive.h"
#include "host/root.h"
#include "win32/faults.h"
#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/modules_host.h"
#include "win32/runtime_library.h"

namespace {

// One text line: tabs and line breaks inside a field would break the record.
std::string field(std::string s) {
  for (char& c : s) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return s;
}

void appendLine(const std::filesystem::path& file, const std::string& line) {
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  // One write with O_APPEND: records of several processes never interleave.
  ssize_t n = ::write(fd, line.data(), line.size());
  (void)n;
  ::close(fd);
}

#define SIMHOST_CHM_FUNCTIONS(X) \
  X(chm_open)                    \
  X(chm_close)                   \
  X(chm_resolve_object)          \
  X(chm_retrieve_object)

SIMHOST_RUNTIME_TABLE(ChmLib, SIMHOST_CHM_FUNCTIONS);

// libchm, loaded when the first help file is opened; nullptr when it cannot be loaded (the
// help file then cannot be opened either).
const ChmLib* chmLib() {
  static win32::RuntimeLibrary library("libchm.so.1");
  static ChmLib f;
  return library.load(f) ? &f : nullptr;
}

// A compiled help file, read with libchm through the descriptor of the walked drive path (so
// nothing swapped in after the resolve leads the reader off the drive).
class ChmFile {
 public:
  explicit ChmFile(const std::string& windowsPath) {
    host::drive::Resolved r = host::drive::resolve(windowsPath);
    if (!r.ok()) return;
    fd_ = host::drive::openForReading(r);
    if (fd_.get() < 0) return;
    lib_ = chmLib();
    if (!lib_) return;
    file_ = lib_->chm_open(("/proc/self/fd/" + std::to_string(fd_.get())).c_str());
  }
  ~ChmFile() {
    if (file_) lib_->chm_close(file_);
  }
  ChmFile(const ChmFile&) = delete;
  ChmFile& operator=(const ChmFile&) = delete;
  bool ok() const { return file_ != nullptr; }

  std::optional<std::string> read(const std::string& path) {
    if (!file_) return std::nullopt;
    chmUnitInfo ui{};
    std::string p = path.empty() || path[0] != '/' ? "/" + path : path;
    if (lib_->chm_resolve_object(file_, p.c_str(), &ui) != CHM_RESOLVE_SUCCESS) return std::nullopt;
    // The pages of a help file are small; a unit that claims more is not read.
    if (ui.length > (16u << 20)) return std::nullopt;
    std::string out(static_cast<std::size_t>(ui.length), '\0');
    LONGINT64 n = lib_->chm_retrieve_object(file_, &ui, reinterpret_cast<unsigned char*>(out.data()), 0,
                                      static_cast<LONGINT64>(ui.length));
    if (n < 0) return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
  }

  // The page a context id maps to (#IVB: pairs of id and offset into #STRINGS); "" when none.
  std::string topicOf(DWORD context) {
    std::optional<std::string> ivb = read("/#IVB"), strings = read("/#STRINGS");
    if (!ivb || !strings || ivb->size() < 4) return "";
    for (std::size_t at = 4; at + 8 <= ivb->size(); at += 8) {
      if (le32(*ivb, at) != context) continue;
      const std::size_t offset = le32(*ivb, at + 4);
      if (offset >= strings->size()) return "";
      std::string name(strings->c_str() + offset);
      // The compiler may store the page with the folder it was compiled in: the page is the
      // file's own name then.
      if (read(name)) return name[0] == '/' ? name : "/" + name;
      const std::size_t slash = name.find_last_of("/\\");
      const std::string base = "/" + (slash == std::string::npos ? name : name.substr(slash + 1));
      return read(base) ? base : "";
    }
    return "";
  }
  // The title the help project gave (#SYSTEM record 3), "" when none.
  std::string title() {
    std::optional<std::string> sys = read("/#SYSTEM");
    if (!sys) return "";
    for (std::size_t at = 4; at + 4 <= sys->size();) {
      const unsigned code = le16(*sys, at), len = le16(*sys, at + 2);
      if (at + 4 + len > sys->size()) break;
      if (code == 3) return std::string(sys->c_str() + at + 4, strnlen(sys->c_str() + at + 4, len));
      at += 4 + len;
    }
    return "";
  }

 private:
  static std::uint32_t le32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
  }
  static unsigned le16(const std::string& s, std::size_t at) {
    return static_cast<unsigned char>(s[at]) | static_cast<unsigned>(static_cast<unsigned char>(s[at + 1])) << 8;
  }
  host::drive::Fd fd_;
  const ChmLib* lib_ = nullptr;
  chmFile* file_ = nullptr;
};

// The viewer's window for a request: the topic's page, or what the window says instead.
desktop::HelpView helpView(const std::string& file, UINT command, DWORD_PTR data) {
  desktop::HelpView view;
  auto chm = std::make_shared<ChmFile>(file);
  view.title = "HTML Help";
  if (!chm->ok()) {
    view.message = "The help file \"" + file + "\" cannot be opened.";
    return view;
  }
  if (std::string t = chm->title(); !t.empty()) view.title = t;
  if (command == HH_HELP_CONTEXT) {
    view.page = chm->topicOf(static_cast<DWORD>(data));
    if (view.page.empty())
      view.message = "The topic for context " + std::to_string(static_cast<unsigned long long>(data)) +
                     " is not in the help file \"" + file + "\".";
  } else {
    const std::string topic = data ? reinterpret_cast<const char*>(data) : "";
    if (chm->read(topic)) view.page = topic[0] == '/' ? topic : "/" + topic;
    else view.message = "The topic \"" + topic + "\" is not in the help file \"" + file + "\".";
  }
  view.read = [chm](const std::string& path) { return chm->read(path); };
  return view;
}

}  // namespace

HWND WINAPI HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
  (void)caller;
  if (win32::faults::failNow("HtmlHelpA")) return nullptr;
  std::string dataText;
  if (command == HH_DISPLAY_TOPIC) {
    dataText = data ? reinterpret_cast<const char*>(data) : "";
  } else {
    dataText = std::to_string(static_cast<unsigned long long>(data));
  }
  appendLine(host::rootPath() / "help.log", std::to_string(command) + "\t" + field(dataText) + "\t" +
                                                field(file ? file : "") + "\n");
  // A desktop with windows shows the viewer; the headless one keeps to the record.
  if ((command == HH_HELP_CONTEXT || command == HH_DISPLAY_TOPIC) && !desktop::isHeadless())
    desktop::current().showHelp(helpView(file ? file : "", command, data));
  return nullptr;
}

namespace win32 {

std::vector<HelpRequest> helpLog() {
  std::vector<HelpRequest> out;
  std::ifstream in(host::rootPath() / "help.log");
  std::string line;
  while (std::getline(in, line)) {
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    HelpRequest r;
    r.command = static_cast<UINT>(std::strtoul(line.substr(0, a).c_str(), nullptr, 10));
    r.data = line.substr(a + 1, b - a - 1);
    r.file = line.substr(b + 1);
    out.push_back(std::move(r));
  }
  return out;
}

void registerHtmlHelpModule() {
  registerBuiltinModule("hhctrl.ocx", {{"HtmlHelpA", HTMLHELP_ORDINAL_A, asFarproc(&HtmlHelpA)}});
}

}  // namespace win32
