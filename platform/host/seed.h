// Pieces of the default seed, one per service area; seedRoot calls each in turn on a fresh root.
#pragma once

#include <filesystem>

#include "host/root.h"

namespace host::seed {

// host.ini, the folders and the base registry hives (owned by the host area).
void seedBase(const std::filesystem::path& root, WindowsVersion version);
// Files on the C: drive: system directory, the utility suite's folder with the monitor files.
void seedFiles(const std::filesystem::path& root, WindowsVersion version);
// Printers, ports and monitors in the registry.
void seedSpooler(const std::filesystem::path& root, WindowsVersion version);
// RAS devices (host.ini), the phone book and its dial-up entry.
void seedRas(const std::filesystem::path& root, WindowsVersion version);

}  // namespace host::seed
