#include "printer_setup/prnmatch.h"

#include <cstring>

#include "printer_setup/FrmAkPrn.h"
#include "printer_setup/Zaviwiz.h"
#include "printer_setup/portmon.h"
#include "printer_setup/prnwiz.h"
#include "printer_setup/wizcommon.h"
#include "win32/beyond_windows.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace {

constexpr std::size_t kMakerChars = 255;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void StrUpper(char* text) {
  if (!text) return;
  for (; *text; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
  }
}

std::string MakerWord(const char* text) {
  if (!text) return "";
  std::string head(text, strnlen(text, kMakerChars));
  std::size_t start = head.find_first_not_of(' ');
  if (start == std::string::npos) return "";
  std::size_t end = head.find(' ', start);
  std::string word = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
  StrUpper(word.data());
  return word;
}

DWORD ModelNumber(const char* text) {
  if (!text) return 0;
  for (const char* p = text; *p;) {
    if (!IsDigit(*p)) {
      ++p;
      continue;
    }
    const char* end = p;
    while (IsDigit(*end)) ++end;
    if (end - p >= 2) {
      // The run is read backwards: its first digit is the units.
      DWORD number = 0, power = 1;
      for (const char* d = p; d < end; ++d) {
        number += static_cast<DWORD>(*d - '0') * power;
        power *= 10;
      }
      return number;
    }
    p = end;  // a single digit does not count
  }
  return 0;
}

int FindModel(const char* model_pc, const char* model_zavi) {
  if (!model_pc || !model_zavi) return 0;
  DWORD dwPcNo = ModelNumber(model_pc);
  DWORD dwZaviNo = ModelNumber(model_zavi);
  return dwPcNo == dwZaviNo ? 0 : 1;
}

bool MakerMatch(const char* printerName, const char* serverText) {
  if (!printerName || !serverText || std::strlen(serverText) <= 2) return false;
  std::string manufac_pc = MakerWord(printerName);
  std::string manufac_zavi = MakerWord(serverText);
  if (manufac_pc.empty() || manufac_zavi.empty()) return false;
  if (manufac_zavi.find(manufac_pc) != std::string::npos) return true;
  // One maker, two names.
  return manufac_zavi.find("HEWLETT") != std::string::npos && manufac_pc.find("HP") != std::string::npos;
}

bool ModelMatch(const char* printerName, const char* serverText) {
  return MakerMatch(printerName, serverText) && FindModel(printerName, serverText) == 0;
}

PrinterPage MatchingPage(const std::vector<std::string>& printers, const char* serverText) {
  for (const std::string& name : printers) {
    if (ModelMatch(name.c_str(), serverText)) return PrinterPage::PrnWizard;
  }
  return PrinterPage::FormAskPrn;
}

std::string PreselectPrinter(const std::vector<std::string>& printers, const char* serverText,
                             const std::string& current) {
  std::string chosen = current;
  for (std::size_t i = 0; i < printers.size(); ++i) {
    const std::string& name = printers[i];
    if (i == 0) chosen = name;
    if (MakerMatch(name.c_str(), serverText)) {
      chosen = name;
      if (FindModel(name.c_str(), serverText) == 0) return chosen;
    }
  }
  return chosen;
}

PortSwitch SwitchToRemotePort(const vcl::AnsiString& printer, const BusyHook& busy) {
  std::string name = printer.str();
  HANDLE opened = nullptr;
  if (!OpenPrinterA(name.data(), &opened, nullptr)) {
    Prompts().Notice("GetPrinter Failed!!");
    return PortSwitch::Failed;
  }
  winspool::PrinterHandle handle(opened);
  SpoolerBuffer read = SpoolerRead([&](LPBYTE buffer, DWORD size, LPDWORD needed) {
    return GetPrinterA(handle.get(), 2, buffer, size, needed);
  });
  if (read.status != SpoolerBuffer::Read) {
    // Both spellings are the program's own, each on its path.
    Prompts().Notice(read.status == SpoolerBuffer::SizeFailed ? "GetPrinter Failed!!" : "GetPrinter Falied!!");
    return PortSwitch::Failed;
  }
  PRINTER_INFO_2A& record = *reinterpret_cast<PRINTER_INFO_2A*>(read.data.data());
  const char* oldPort = record.pPortName ? record.pPortName : "";
  if (std::strcmp(oldPort, REMOTE_PORT) != 0) {
    vcl::AnsiString question = vcl::AnsiString::Format("Change %s port setting \n from \"%s\" to \"Remote Port\" ?",
                                                       record.pPrinterName ? record.pPrinterName : "", oldPort);
    if (Prompts().Box(question, "Information", MB_YESNO | MB_ICONINFORMATION) != IDYES) return PortSwitch::Declined;
  }
  if (busy) busy(true);
  const char* failure = nullptr;
  if (IsNTFamily()) {
    handle.reset();  // the change needs administrator access
    handle = OpenPrinterToChange(name.c_str());
    if (!handle) failure = "OpenPrinter Failed!";
  }
  if (!failure && !WritePrinterPort(handle.get(), record, REMOTE_PORT)) failure = "SetPrinter Failed!!";
  handle.reset();
  if (busy) busy(false);
  if (failure) {
    Prompts().Notice(failure);
    return PortSwitch::Failed;
  }
  return PortSwitch::Switched;
}

bool NeedsLexmarkHint(const vcl::AnsiString& printer) {
  for (const char* maker : {"Lexmark", "LEXMARK", "Compaq", "COMPAQ"}) {
    if (printer.Pos(maker) > 0) return true;
  }
  return false;
}

void ZaviWizEnumPrinter() {
  // With no list the printer page comes up and finds no printer or reports the failure itself.
  PrinterPage page = PrinterPage::PrnWizard;
  {
    LocalPrinters list = EnumLocalPrinters();
    vcl::AnsiString serverText = ZaviWizard->LblPrinter->Caption;
    if (list.status == LocalPrinters::Listed) page = MatchingPage(list.names(), serverText.c_str());
  }
  if (page == PrinterPage::PrnWizard) {
    PrnWizard->ShowModal();
  } else {
    FormAskPrn->ShowModal();
  }
}

void PickPrinter() {
  LocalPrinters list = EnumLocalPrinters();
  if (list.status == LocalPrinters::None) return;
  if (list.status == LocalPrinters::Failed) {
    Prompts().Notice("EnumPrinters Failed!!");
    return;
  }
  vcl::AnsiString serverText = ZaviWizard->LblPrinter->Caption;
  vcl::AnsiString current = PrnWizard->LblProduct->Caption;
  PrnWizard->LblProduct->Caption = vcl::AnsiString(PreselectPrinter(list.names(), serverText.c_str(), current.str()));
}
