// Printer matching: which local printer drives the printer on the chosen server (maker word
// and model number), and the switch of the chosen printer to "Remote Port".
#pragma once

#include <string>
#include <vector>

#include "printer_setup/portmon.h"
#include "printer_setup/wizprompt.h"
#include "vcl/sysutils.h"
#include "win32/types.h"
#include "win32/winspool.h"

// Upper-cases a zero-terminated text in place, the letters a to z only.
void StrUpper(char* text);

// The first blank-separated word (0x20 only, leading blanks skipped) of the first 255
// characters, upper-cased as StrUpper does; "" when the text holds no word.
std::string MakerWord(const char* text);

// The model number of a text: its first run of two or more ASCII digits, read with the
// digits in reverse order ("34" and "340" give 43, "034" gives 430), modulo 2^32; 0 without
// such a run.
DWORD ModelNumber(const char* text);

// 0 when the model numbers of the two texts are equal (or a text is absent), 1 when they differ.
int FindModel(const char* model_pc, const char* model_zavi);

// The server text has more than 2 characters, both have a maker word, and the local word lies
// inside the server's (or the server's holds "HEWLETT" and the local one "HP").
bool MakerMatch(const char* printerName, const char* serverText);
// A maker match with the same model number.
bool ModelMatch(const char* printerName, const char* serverText);

// Which page follows the monitor step for these local printers.
enum class PrinterPage { PrnWizard, FormAskPrn };
PrinterPage MatchingPage(const std::vector<std::string>& printers, const char* serverText);

// The preselection: the first printer with a model match; else the last with a maker match;
// else the first printer; `current` when there is no printer at all.
std::string PreselectPrinter(const std::vector<std::string>& printers, const char* serverText,
                             const std::string& current);

// How the printer page's "Next >" ended.
enum class PortSwitch {
  Switched,  // the printer is on "Remote Port" now
  Declined,  // the user kept the old port
  Failed,    // reported in a notice; nothing changed
};
// Switches `printer` to "Remote Port": reads its record, asks before changing another port,
// reopens it for the change and writes the record. `busy` brackets the write. Every failure
// (open, read, write) is reported and leaves the port as it was.
PortSwitch SwitchToRemotePort(const vcl::AnsiString& printer, const BusyHook& busy);

// Lexmark and Compaq printers get the hint page before the end page ("Lexmark", "LEXMARK",
// "Compaq" or "COMPAQ" in the name, case counts).
bool NeedsLexmarkHint(const vcl::AnsiString& printer);

// ---- the pages ----

// Shows the printer page when a local printer has a model match with the server's printer
// (or when the printers cannot be listed: the page deals with it), else FormAskPrn.
void ZaviWizEnumPrinter();
// Writes the preselected printer into the printer page's LblProduct (left as it is when the
// PC has no printer; "EnumPrinters Failed!!" when the list cannot be read).
void PickPrinter();
