// A program that prints its own file's path and version the way an About box reads them
// (GetModuleFileNameA, then the version resource's fixed part). The version test runs it.
#include <cstdio>
#include <cstring>
#include <vector>

#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/version.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH];
  if (GetModuleFileNameA(nullptr, path, sizeof path) == 0) return 1;
  DWORD size = GetFileVersionInfoSizeA(path, nullptr);
  if (size == 0) {
    std::printf("%s no version\n", path);
    return 0;
  }
  std::vector<BYTE> block(size);
  LPVOID fixed = nullptr;
  UINT len = 0;
  if (!GetFileVersionInfoA(path, 0, size, block.data()) || !VerQueryValueA(block.data(), "\\", &fixed, &len)) return 2;
  VS_FIXEDFILEINFO f;
  std::memcpy(&f, fixed, sizeof f);
  std::printf("%s %u.%u.%u.%u\n", path, HIWORD(f.dwFileVersionMS), LOWORD(f.dwFileVersionMS),
              HIWORD(f.dwFileVersionLS), LOWORD(f.dwFileVersionLS));
  return 0;
}
