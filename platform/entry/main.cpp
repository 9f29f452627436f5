// The process entry of the programs: chooses the desktop from the environment (never from
// the command line: the programs read none) and calls the program's WinMain.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/desktop.h"
#include "host/clock.h"
#include "host/root.h"
#include "sysprograms/sysprograms.h"
#include "vcl/resources.h"
#include "win32/kernel32.h"
#include "win32/runtime_library.h"
#include "win32/user32.h"

namespace {

[[maybe_unused]] bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

#ifdef SIMHOST_HAVE_QT

// Qt's font database starts with fontconfig's set-up: its configuration files and the caches
// of the installed fonts, an eighth of a start on the Qt desktop. Loading the module, making the
// application and building the forms need none of it, so a thread of its own does it
// meanwhile; fontconfig keeps the set-up for the process, and Qt finds it made. The library is
// loaded before the module (loads take turns), and the desktop waits for the set-up before it
// first measures text (desktop::beforeText).
class FontSetUp {
 public:
  FontSetUp() {
    std::promise<void> loaded;
    std::future<void> ready = loaded.get_future();
    thread_ = std::thread([loaded = std::move(loaded)]() mutable {
      // The library stays loaded: Qt uses it.
      void* fontconfig = ::dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
      loaded.set_value();
      if (!fontconfig) return;  // a Qt without fontconfig: nothing to prepare
      using Init = int (*)();
      if (auto init = reinterpret_cast<Init>(::dlsym(fontconfig, "FcInit"))) init();
    });
    ready.wait();
  }
  ~FontSetUp() { wait(); }
  FontSetUp(const FontSetUp&) = delete;
  FontSetUp& operator=(const FontSetUp&) = delete;

  void wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

// The Qt desktop, from its module: beside the program, else where the build made it. Null with
// `why` set when the module cannot be loaded, null alone when it finds no display.
std::unique_ptr<desktop::Desktop> loadQtDesktop(std::string& why) {
  static std::optional<FontSetUp> fonts;  // joined by the desktop, else at exit
  fonts.emplace();
  desktop::setBeforeText([] { fonts->wait(); });
  std::vector<std::string> places;
  char exe[4096];
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string dir(exe, static_cast<std::size_t>(n));
    places.push_back(dir.substr(0, dir.rfind('/') + 1) + SIMHOST_QT_MODULE_NAME);
  }
  places.push_back(SIMHOST_QT_MODULE);
  // The module and the Qt libraries it brings look up their symbols among themselves first:
  // the program's libraries do not define Qt's, and searching them first cost the load a
  // fifth of its time. The desktop interface, defined in the program alone, is still found
  // there. AddressSanitizer cannot take such a scope.
  const int flags = RTLD_NOW | RTLD_LOCAL | (SIMHOST_ADDRESS_SANITIZER ? 0 : RTLD_DEEPBIND);
  void* module = nullptr;
  for (const std::string& p : places) {
    if (::access(p.c_str(), R_OK) != 0) continue;
    if ((module = ::dlopen(p.c_str(), flags))) break;
    const char* e = ::dlerror();
    why = p + ": " + (e ? e : "cannot be loaded");
    return nullptr;
  }
  if (!module) {
    why = std::string(SIMHOST_QT_MODULE_NAME) + " is neither beside the program nor at " + SIMHOST_QT_MODULE;
    return nullptr;
  }
  using Create = desktop::Desktop* (*)();
  auto create = reinterpret_cast<Create>(::dlsym(module, "simhost_qt_desktop_create"));
  if (!create) {
    why = "the module has no simhost_qt_desktop_create";
    return nullptr;
  }
  // The module stays loaded for the whole run: the desktop's code lives in it.
  return std::unique_ptr<desktop::Desktop>(create());
}
#endif

// Returns false (after telling the user why) when no desktop can be used.
bool chooseDesktop() {
  const char* choice = std::getenv("SIMHOST_DESKTOP");
  std::string want = choice ? choice : "";
  if (want == "headless") {
    desktop::install(nullptr);
    return true;
  }
#ifdef SIMHOST_HAVE_QT
  const bool display = envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("QT_QPA_PLATFORM");
  if (want == "qt" || (want.empty() && display)) {
    std::string why;
    std::unique_ptr<desktop::Desktop> qt = loadQtDesktop(why);
    if (!qt && !why.empty()) {
      std::fprintf(stderr, "Cannot load the Qt desktop: %s\n", why.c_str());
      return false;
    }
    if (!qt) {
      std::fprintf(stderr,
                   "Cannot open the Qt desktop. Set DISPLAY, or run with QT_QPA_PLATFORM=offscreen or "
                   "SIMHOST_DESKTOP=headless.\n");
      return false;
    }
    desktop::install(std::move(qt));
    return true;
  }
  if (!want.empty()) {
    std::fprintf(stderr, "Unknown SIMHOST_DESKTOP '%s' (use headless or qt).\n", want.c_str());
    return false;
  }
  std::fprintf(stderr,
               "No display found. Set DISPLAY (or WAYLAND_DISPLAY) to show the windows, run with "
               "QT_QPA_PLATFORM=offscreen to draw them off screen, or with SIMHOST_DESKTOP=headless.\n");
  return false;
#else
  if (want == "qt") {
    std::fprintf(stderr, "This build has no Qt desktop; run with SIMHOST_DESKTOP=headless.\n");
    return false;
  }
  if (!want.empty()) {
    std::fprintf(stderr, "Unknown SIMHOST_DESKTOP '%s' (use headless).\n", want.c_str());
    return false;
  }
  desktop::install(nullptr);
  return true;
#endif
}

// Makes the simulated PC's folder when it does not exist yet; false (after saying what could
// not be made) when it cannot be.
bool openHostRoot(const char* program) {
  try {
    host::rootPath();
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\nSet SIMHOST_ROOT to a folder that can be created.\n", program, e.what());
    return false;
  }
}

}  // namespace

int main(int, char** argv) {
  const char* slash = argv[0] ? std::strrchr(argv[0], '/') : nullptr;
  const char* program = slash ? slash + 1 : (argv[0] ? argv[0] : "program");
  if (!openHostRoot(program)) return 1;
  // The files of the program's own folder (its help file) are where its set-up put them.
  if (!vcl::InstallProgramFiles())
    std::fprintf(stderr, "%s: cannot put its files into its folder on the simulated PC.\n", program);
  if (!chooseDesktop()) return 1;
  host::Clock::instance().useReal();
  char commandLine[] = "";
  const int result = WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
  // A system program started from here (the add-printer wizard) runs on as its own process would.
  sysprograms::FinishSystemDialogs();
  std::fflush(nullptr);
  return result;
}
