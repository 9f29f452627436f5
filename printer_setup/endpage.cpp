#include "printer_setup/endpage.h"

#include "printer_setup/QPage.h"
#include "printer_setup/portmon.h"
#include "printer_setup/wizcommon.h"
#include "printer_setup/wizprompt.h"
#include "win32/beyond_windows.h"
#include "win32/kernel32.h"
#include "win32/modules.h"
#include "win32/sysinfo.h"
#include "win32/user32.h"
#include "win32/winspool.h"

namespace {

using SetDefaultPrinterFn = BOOL(WINAPI*)(LPCSTR);

// winspool.drv's set-default-printer function is imported by its ordinal.
constexpr WORD kSetDefaultPrinterOrdinal = 202;

void SetDefaultThroughSpooler(const vcl::AnsiString& printer) {
  HMODULE spooler = LoadLibraryA("winspool.drv");
  if (!spooler) return;
  FARPROC proc = GetProcAddress(spooler, MAKEINTRESOURCEA(kSetDefaultPrinterOrdinal));
  if (proc) win32::procAs<SetDefaultPrinterFn>(proc)(printer.c_str());
  FreeLibrary(spooler);
}

void SetDefaultAttribute(const vcl::AnsiString& printer) {
  std::string name = printer.str();
  HANDLE opened = nullptr;
  if (!OpenPrinterA(name.data(), &opened, nullptr)) {
    Prompts().Notice("OpenPrinter Failed!");
    return;
  }
  winspool::PrinterHandle handle(opened);
  SpoolerBuffer read = SpoolerRead([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterA(handle.get(), 5, buffer, size, needed);
  });
  if (read.status == SpoolerBuffer::SizeFailed) {
    Prompts().Notice("EnumPrinters Failed!!");
    return;
  }
  if (read.status != SpoolerBuffer::Read) {
    Prompts().Notice("GetPrinter Falied!!");
    return;
  }
  auto* info = reinterpret_cast<PRINTER_INFO_5A*>(read.data.data());
  info->Attributes |= PRINTER_ATTRIBUTE_DEFAULT;
  SetPrinterA(handle.get(), 5, read.data.data(), 0);
}

}  // namespace

vcl::TColor ServerAddressColour(int sameSubnet) { return sameSubnet == 1 ? vcl::clNavy : vcl::clRed; }

void MakeDefaultPrinter(const vcl::AnsiString& printer) {
  if (IsNTFamily()) {
    SetDefaultThroughSpooler(printer);
  } else {
    SetDefaultAttribute(printer);
  }
}

vcl::AnsiString TestPageComputerName() {
  char name[16] = {};
  DWORD size = sizeof name;
  if (!GetComputerNameA(name, &size)) return "";
  name[sizeof name - 1] = '\0';
  return vcl::AnsiString(name);
}

int TestPagePrinterIndex(const vcl::TStrings& printers, const vcl::AnsiString& printer, bool ntFamily) {
  vcl::AnsiString wanted = ntFamily ? printer : printer + " on Remote Port";
  for (int i = 0; i < printers.GetCount(); ++i) {
    if (printers[i] == wanted) return i;
  }
  return -1;
}

TestPageValues MakeTestPageValues(const vcl::AnsiString& ip, const vcl::AnsiString& printer,
                                  const vcl::AnsiString& computerName, DWORD driverVersion) {
  TestPageValues values;
  values.QRLblIP = ip;
  values.QRLblPrn = printer;
  values.QRLblName = computerName;
  values.LblDrvVer = vcl::AnsiString(static_cast<unsigned long>(driverVersion));
  return values;
}

bool PrintTestPage(TQRepPage& page, const vcl::AnsiString& ip, const vcl::AnsiString& printer) {
  vcl::AnsiString computerName = TestPageComputerName();
  vcl::TQuickRep* report = page.QuickRep;
  {
    vcl::TPrinter printers;  // the list as it is now, for this click only
    int index = TestPagePrinterIndex(*printers.Printers, printer, IsNTFamily());
    if (index >= 0) {
      report->PrinterSettings->PrinterIndex = index;
    } else if (!report->PrinterSetup()) {
      return false;  // the user cancelled the print-setup dialog: nothing is printed
    }
  }
  TestPageValues values = MakeTestPageValues(ip, printer, computerName, dwDrvVersion);
  page.QRLblIP->Caption = values.QRLblIP;
  page.QRLblPrn->Caption = values.QRLblPrn;
  page.QRLblName->Caption = values.QRLblName;
  page.LblWizVer->Caption = values.LblWizVer;
  page.LblDrvVer->Caption = values.LblDrvVer;
  if (!report->Print()) {
    Prompts().Notice("Failed to print the test page !\n" + report->LastPrintError());
    return false;
  }
  Prompts().Box("Test page printed", "Information", MB_OK | MB_ICONINFORMATION);
  return true;
}
