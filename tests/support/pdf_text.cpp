#include "pdf_text.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace reporttest {

namespace {

bool onPath(const std::string& program) {
  const char* path = ::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

std::string collapse(const std::string& s) {
  std::string out;
  bool blank = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

}  // namespace

std::optional<std::string> pdfText(const std::string& pdf) {
  if (!onPath("pdftotext")) return std::nullopt;
  char tmpl[] = "/tmp/report-pdf-XXXXXX";
  if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
  std::filesystem::path dir = tmpl, in = dir / "in.pdf", out = dir / "out.txt";
  std::ofstream(in, std::ios::binary) << pdf;
  // Run directly, never through a shell.
  std::string a0 = "pdftotext", a1 = "-layout", a2 = in.string(), a3 = out.string();
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
  pid_t pid = 0;
  int status = 0;
  int rc = ::posix_spawnp(&pid, "pdftotext", nullptr, nullptr, argv, environ);
  if (rc == 0) ::waitpid(pid, &status, 0);
  std::ifstream f(out, std::ios::binary);
  std::stringstream text;
  text << f.rdbuf();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("pdftotext could not read the PDF");
  return text.str();
}

std::string missingInOrder(const std::string& text, const std::vector<std::string>& needles) {
  std::string hay = collapse(text);
  std::size_t at = 0;
  for (const std::string& n : needles) {
    std::string want = collapse(n);
    std::size_t p = hay.find(want, at);
    if (p == std::string::npos) {
      bool anywhere = hay.find(want) != std::string::npos;
      return "\"" + n + "\" " + (anywhere ? "is out of order" : "is missing") + " in:\n" + text;
    }
    at = p + want.size();
  }
  return "";
}

}  // namespace reporttest
