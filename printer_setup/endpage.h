// The end page's logic: the colour of the registered server, the default printer per Windows
// family, and the test page's printer and texts.
#pragma once

#include <string>
#include <vector>

#include "vcl/classes.h"
#include "vcl/controls.h"
#include "vcl/sysutils.h"
#include "win32/types.h"

// Navy for an address inside a local subnet (sameSubnet 1), red otherwise.
vcl::TColor ServerAddressColour(int sameSubnet);

// Makes `printer` the default printer. NT family: the spooler's set-default function, loaded
// from winspool.drv by ordinal 202 (its result is not examined). Older family: the printer's
// default attribute at level 5; a failure is reported ("OpenPrinter Failed!", "EnumPrinters
// Failed!!", "GetPrinter Falied!!") and leaves the default printer as it was.
void MakeDefaultPrinter(const vcl::AnsiString& printer);

class TQRepPage;

// "Print test page": fills the report of `page` and prints it on the chosen printer's entry
// of the printer list, or on the one the user picks in the print-setup dialog when the list
// has no such entry. Cancel there prints nothing. "Test page printed" follows a print the
// spooler took; a failed print is reported instead. True when the page was printed.
bool PrintTestPage(TQRepPage& page, const vcl::AnsiString& ip, const vcl::AnsiString& printer);

// The PC's computer name read into a 16-character buffer; "" when the query fails.
vcl::AnsiString TestPageComputerName();

// The entry of the class library's printer list the test page goes to: the printer's name
// (NT family) or its name followed by " on Remote Port" (older family, whose list names a
// printer once per port), compared exactly; -1 when the list has no such entry.
int TestPagePrinterIndex(const vcl::TStrings& printers, const vcl::AnsiString& printer, bool ntFamily);

// The wizard's own version as the test page prints it.
constexpr const char* WIZARD_VERSION = "1000";

// The values the program writes into the test page's value labels.
struct TestPageValues {
  vcl::AnsiString QRLblIP;    // the registered server address
  vcl::AnsiString QRLblPrn;   // the chosen printer
  vcl::AnsiString QRLblName;  // the computer name
  vcl::AnsiString LblWizVer = WIZARD_VERSION;
  vcl::AnsiString LblDrvVer;  // dwDrvVersion, unsigned decimal
};
TestPageValues MakeTestPageValues(const vcl::AnsiString& ip, const vcl::AnsiString& printer,
                                  const vcl::AnsiString& computerName, DWORD driverVersion);
