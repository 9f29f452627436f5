// simhost's command table. Each area registers its subcommands from its own file
// (tools/simhost_<area>.cpp) through a registration function that commands.cpp calls.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace simhost {

// Raised by a handler for bad arguments: simhost prints the message and the command's usage
// and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the command word(s). Options are "--name" or "--name value".
class Args {
 public:
  explicit Args(std::vector<std::string> words) : words_(std::move(words)) {}
  // Removes "--name" when present and reports whether it was.
  bool flag(const std::string& name);
  // Removes "--name VALUE" and returns VALUE (`def` when absent; UsageError when VALUE is missing).
  std::string option(const std::string& name, const std::string& def = "");
  // The positional words left; UsageError for a leftover "--option".
  std::vector<std::string> rest(std::size_t min, std::size_t max) const;

 private:
  std::vector<std::string> words_;
};

// A handler writes its normal output to `out`, diagnostics to `err`, and returns the exit
// status (0 success, 1 failure). Exceptions other than UsageError are reported as failures.
using Handler = int (*)(Args& args, std::ostream& out, std::ostream& err);

struct Command {
  std::string name;     // "init", or two words such as "reg get"
  std::string usage;    // arguments, e.g. "KEY [VALUE]"
  std::string summary;  // one line for --help
  Handler run;
};

void addCommand(Command command);
const std::vector<Command>& commands();

// Calls every area's registration function once (commands.cpp).
void registerAllCommands();

// Runs simhost with `argv` (without the program name). Used by main and by tests.
int runSimhost(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err);

}  // namespace simhost
