// Files embedded into a program at build time: form resources, pictures and the files of the
// program's own folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vcl {

struct EmbeddedFile {
  const char* name;  // "mainfrm.dfm", "pictures/wizard_side.bmp"
  const unsigned char* data;
  std::size_t size;
};

// Looks a file up, without regard to case, among all files embedded into this program;
// nullptr when absent. Programs and test binaries register their tables at static init.
const EmbeddedFile* FindEmbeddedFile(const std::string& name);
void RegisterEmbeddedFiles(const EmbeddedFile* files, std::size_t count);
// Names of the embedded files whose name starts with `prefix` (without regard to case), in
// registration order: "" lists all, "pictures/" the pictures. A name registered twice is kept
// once (the first table wins).
std::vector<std::string> EmbeddedFileNames(const std::string& prefix = "");

// Files a program carries for its own folder on the simulated PC ("program/Tunvia.chm" is
// C:\Program Files\Tavo\<program>\Tunvia.chm): each is written there when it is missing or
// differs, as the program's set-up would have put it. Returns false when one cannot be written.
bool InstallProgramFiles();

}  // namespace vcl
