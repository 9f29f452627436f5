// simhost: sets up and inspects the simulated PC under the host root.
#include <cstdlib>
#include <iostream>

#include "commands.h"
#include "host/root.h"

namespace simhost {
namespace {

std::vector<Command>& table() {
  static std::vector<Command> t;
  return t;
}

void printHelp(std::ostream& out) {
  out << "usage: simhost [--root DIR] COMMAND [ARGS...]\n"
         "\n"
         "Sets up and inspects the simulated PC. The host root is DIR, else $SIMHOST_ROOT, else\n"
         "$XDG_STATE_HOME/simhost, else ~/.local/state/simhost; a missing root is created from the\n"
         "default seed on first use. KEY is a registry path such as HKLM\\Software\\Tavo (HKLM,\n"
         "HKCU, HKCR or the full HKEY_ names).\n"
         "\n"
         "commands:\n";
  for (const Command& c : commands()) {
    std::string head = "  " + c.name + (c.usage.empty() ? "" : " " + c.usage);
    out << head << "\n      " << c.summary << "\n";
  }
  out << "\nExit status: 0 success, 1 failure, 2 bad usage.\n";
}

// The one-line usage that a bad command line gets, on `err`.
int badUsage(std::ostream& err, const std::string& problem) {
  err << "simhost: " << problem << "\nusage: simhost [--root DIR] COMMAND [ARGS...] (simhost --help lists the commands)\n";
  return 2;
}

}  // namespace

bool Args::flag(const std::string& name) {
  for (auto it = words_.begin(); it != words_.end(); ++it) {
    if (*it == name) {
      words_.erase(it);
      return true;
    }
  }
  return false;
}

std::string Args::option(const std::string& name, const std::string& def) {
  for (auto it = words_.begin(); it != words_.end(); ++it) {
    if (*it == name) {
      if (it + 1 == words_.end()) throw UsageError(name + " needs a value");
      std::string v = *(it + 1);
      words_.erase(it, it + 2);
      return v;
    }
    if (it->compare(0, name.size() + 1, name + "=") == 0) {
      std::string v = it->substr(name.size() + 1);
      words_.erase(it);
      return v;
    }
  }
  return def;
}

std::vector<std::string> Args::rest(std::size_t min, std::size_t max) const {
  for (const auto& w : words_)
    if (w.size() > 2 && w.compare(0, 2, "--") == 0) throw UsageError("unknown option " + w);
  if (words_.size() < min) throw UsageError("too few arguments");
  if (words_.size() > max) throw UsageError("too many arguments");
  return words_;
}

void addCommand(Command command) { table().push_back(std::move(command)); }
const std::vector<Command>& commands() { return table(); }

int runSimhost(const std::vector<std::string>& argvIn, std::ostream& out, std::ostream& err) {
  registerAllCommands();
  std::vector<std::string> argv = argvIn;
  // --root DIR is taken wherever it stands, so that "simhost init --root DIR" works too.
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (argv[i] == "--root" || argv[i].compare(0, 7, "--root=") == 0) {
      std::string dir;
      if (argv[i] == "--root") {
        if (i + 1 >= argv.size()) return badUsage(err, "--root needs a folder");
        dir = argv[i + 1];
        argv.erase(argv.begin() + static_cast<std::ptrdiff_t>(i), argv.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      } else {
        dir = argv[i].substr(7);
        argv.erase(argv.begin() + static_cast<std::ptrdiff_t>(i));
      }
      ::setenv("SIMHOST_ROOT", dir.c_str(), 1);
      host::resetRoot();
      break;
    }
  }
  if (argv.empty() || argv[0] == "--help" || argv[0] == "-h" || argv[0] == "help") {
    printHelp(argv.empty() ? err : out);
    return argv.empty() ? 2 : 0;
  }
  // Longest match: "reg get" before "reg".
  const Command* found = nullptr;
  std::size_t used = 0;
  for (const Command& c : commands()) {
    std::size_t n = 0;
    std::string joined;
    for (std::size_t i = 0; i < argv.size(); ++i) {
      joined += (i ? " " : "") + argv[i];
      if (joined == c.name) {
        n = i + 1;
        break;
      }
    }
    if (n > used) {
      found = &c;
      used = n;
    }
  }
  if (!found) return badUsage(err, "unknown command '" + argv[0] + "'");
  Args args(std::vector<std::string>(argv.begin() + static_cast<std::ptrdiff_t>(used), argv.end()));
  if (args.flag("--help")) {
    out << "usage: simhost " << found->name << " " << found->usage << "\n  " << found->summary << "\n";
    return 0;
  }
  try {
    return found->run(args, out, err);
  } catch (const UsageError& e) {
    err << "simhost " << found->name << ": " << e.what() << "\nusage: simhost " << found->name << " "
        << found->usage << "\n";
    return 2;
  } catch (const std::exception& e) {
    err << "simhost " << found->name << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace simhost

#ifndef SIMHOST_NO_MAIN
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return simhost::runSimhost(args, std::cout, std::cerr);
}
#endif
