// The floor of a headless start: a plain C++ program that writes the window-station file a
// program with one visible window writes (<root>/run/<pid>.windows, atomically), then waits
// to be ended. No simulated PC, no forms, no toolkit.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main() {
  const char* root = std::getenv("SIMHOST_ROOT");
  if (!root) return 2;
  const std::string run = std::string(root) + "/run";
  ::mkdir(root, 0700);
  ::mkdir(run.c_str(), 0700);
  const std::string file = run + "/" + std::to_string(::getpid()) + ".windows";
  {
    std::ofstream out(file + ".tmp", std::ios::trunc);
    out << "simhost-windows 1\npid " << ::getpid() << " start 0\n1\t1\tTMainForm\tFloor\n";
  }
  std::rename((file + ".tmp").c_str(), file.c_str());
  for (;;) ::pause();
}
