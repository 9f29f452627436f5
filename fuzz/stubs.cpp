// The readers' sources also hold a few calls into the loader that no reader makes (placing the
// program's own files on the drive); these stand-ins let the fuzz targets link without it.
#include <string>

namespace win32 {
bool placeProgramFile(const std::string&, const std::string&) { return false; }
}  // namespace win32
