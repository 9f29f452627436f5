// HTML Help: the entry point of hhctrl.ocx. Programs load the module and take HtmlHelpA by its
// ordinal 14 (or by name). No help viewer exists here: each request is recorded as one line of
// <root>/help.log ("<command>\t<data>\t<file>", data in decimal, or the topic text for
// HH_DISPLAY_TOPIC) and nothing is opened.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_HELP_CONTEXT = 0x000F;
constexpr UINT HH_CLOSE_ALL = 0x0012;

constexpr WORD HTMLHELP_ORDINAL_A = 14;

// Returns NULL: no viewer window is made. The call is still recorded.
HWND WINAPI HtmlHelpA(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);
using HTMLHELPPROCA = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);

namespace win32 {

struct HelpRequest {
  UINT command = 0;
  std::string data;  // decimal number, or the topic text
  std::string file;
};
// The requests recorded in <root>/help.log, oldest first.
std::vector<HelpRequest> helpLog();

}  // namespace win32
