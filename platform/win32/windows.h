// Everything of the Windows API subset in one include, as programs include <windows.h>.
#pragma once

#include "win32/gdi32.h"
#include "win32/kernel32.h"
#include "win32/types.h"
#include "win32/user32.h"
#include "win32/winmm.h"

#include "win32/sysinfo.h"
#include "win32/files.h"
#include "win32/modules.h"
#include "win32/advapi32.h"
#include "win32/winsock.h"
#include "win32/winspool.h"
#include "win32/iphlpapi.h"
#include "win32/rasapi32.h"
#include "win32/shell32.h"
#include "win32/version.h"
#include "win32/htmlhelp.h"
