// The client's settings in the registry, read and written the one way: the program key
// "Software\Tavo\Tunvia" and each entry's own key under it (HKEY_CURRENT_USER), opened with the
// class library's registry class.
#pragma once

#include "vcl/registry.h"
#include "vcl/sysutils.h"

// "\Software\Tavo\Tunvia", from the root whatever key a registry object has open.
vcl::AnsiString ProgramKeyPath();
// "\Software\Tavo\Tunvia\" + the entry's name, as RAS returned it.
vcl::AnsiString EntryKeyPath(const vcl::AnsiString& entryName);

// DefaultEntry of the program key (created when missing): the empty text when absent or when
// the key cannot be opened. A value that is not a string raises the registry class's
// "Invalid data type for 'DefaultEntry'".
vcl::AnsiString ReadDefaultEntry();
void WriteDefaultEntry(const vcl::AnsiString& name);
// Removes the entry's key with its values; a missing key is no error.
void DeleteEntryKey(const vcl::AnsiString& entryName);

// A REG_DWORD flag of the open key that counts as set: it exists and equals 1.
bool FlagIsSet(vcl::TRegistry& reg, const vcl::AnsiString& name);
// A text value of the open key; the empty text when absent or not a string.
vcl::AnsiString ReadTextOrEmpty(vcl::TRegistry& reg, const vcl::AnsiString& name);
