// INI text as the simulated PC keeps it (host.ini, and any other INI file under the root).
// Section and key names compare without regard to case and keep their case; sections, keys,
// comments and blank lines keep their file order, so a rewrite changes only what was set.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host {

// The escape of text fields in the root's records (phone book, credentials, connections, print
// jobs): control characters, '%' and blanks at either end become "%XX", so that no value can
// break its line, start one of its own or lose its blanks to trimming.
std::string recordEscape(const std::string& text);
// The reverse; false for a '%' not followed by two hex digits.
bool recordUnescape(const std::string& text, std::string& out);

class IniFile {
 public:
  IniFile() = default;
  // Parses INI text: "[section]", "key=value" (blanks around both trimmed), lines starting
  // with ';' or '#' and blank lines are kept as they are. Lines before the first section
  // belong to an unnamed section "". Never fails: an unrecognised line is kept verbatim.
  static IniFile parse(const std::string& text);
  std::string text() const;

  bool hasSection(const std::string& section) const;
  bool has(const std::string& section, const std::string& key) const;
  std::string get(const std::string& section, const std::string& key, const std::string& def = "") const;
  // A decimal (or 0x hex) int; false for any other text, a number out of int range too.
  static bool parseInt(const std::string& text, int& out);
  // Decimal (or 0x hex) integer; `def` when absent, not a number or out of int range.
  int getInt(const std::string& section, const std::string& key, int def) const;
  std::vector<std::pair<std::string, std::string>> section(const std::string& section) const;
  std::vector<std::string> sectionNames() const;  // in file order, without the unnamed one

  // Sets a value, appending the section and/or key when missing (in place when present).
  // Throws std::invalid_argument for a section, key or value that would not stay on its own
  // line (a line break or zero byte; a ']' in a section, a '=' in a key): escape such text.
  void set(const std::string& section, const std::string& key, const std::string& value);
  bool removeKey(const std::string& section, const std::string& key);
  bool removeSection(const std::string& section);
  // Renames a section, keeping its place and content. False when absent.
  bool renameSection(const std::string& from, const std::string& to);

  // Reads `file` (an absent file reads as empty; throws FileError when it cannot be read).
  static IniFile load(const std::filesystem::path& file);
  // Writes atomically (see atomicWrite).
  void save(const std::filesystem::path& file, unsigned mode = 0644) const;
  // Read-modify-write under the file's lock: loads `file` afresh, runs `change`, and saves
  // when `change` returns true.
  static void update(const std::filesystem::path& file, const std::function<bool(IniFile&)>& change,
                     unsigned mode = 0644);

 private:
  struct Line {
    std::string raw;  // comment, blank or unrecognised line (verbatim)
    std::string key;  // empty for raw lines
    std::string value;
    bool isEntry = false;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };
  Section* find(const std::string& name);
  const Section* find(const std::string& name) const;
  std::vector<Section> sections_;
};

}  // namespace host
