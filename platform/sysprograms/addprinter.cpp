// The add-printer wizard of the simulated PC: a printer name, a driver and a port, added to
// the spooler on OK. Modeless: the program that started it goes on at once.
#include <algorithm>
#include <cctype>

#include "sysprograms/sysprograms.h"
#include "win32/user32.h"
#include "win32/winspool.h"

namespace sysprograms {

using namespace vcl;

namespace {

constexpr const char* kCaption = "Add Printer";
// Shows a wizard from the loop, as the started program's window appears once it runs.
constexpr UINT kShowWizard = WM_APP + 0x1A0;

bool sameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool printerExists(const std::vector<winspool::Printer>& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(), [&](const winspool::Printer& p) { return sameText(p.name, name); });
}

}  // namespace

const std::vector<std::string>& AddPrinterDrivers() {
  static const std::vector<std::string> drivers = {
      "HP LaserJet 4050 Series PCL", "HP LaserJet 6L",       "HP DeskJet 970C",     "Lexmark Optra E312",
      "Lexmark Z52 Color Jetprinter", "Compaq IJ900",        "Compaq IJ600",        "Epson Stylus Color 880",
      "Epson LQ-570+",               "Canon BJC-6000",       "Canon LBP-810",       "Generic / Text Only",
  };
  return drivers;
}

std::string ProposePrinterName(const std::string& driver) {
  const std::vector<winspool::Printer> list = winspool::printers();
  if (!printerExists(list, driver)) return driver;
  for (int n = 2;; ++n) {
    std::string candidate = driver + " (Copy " + std::to_string(n) + ")";
    if (!printerExists(list, candidate)) return candidate;
  }
}

std::string AddPrinterErrorText(DWORD error, const std::string& name, const std::string& port) {
  switch (error) {
    case ERROR_PRINTER_ALREADY_EXISTS:
      return "A printer named \"" + name + "\" already exists. Type another name for the printer.";
    case ERROR_INVALID_PRINTER_NAME:
      return "The printer name is not valid. Type a name that is not empty and has no backslash (\\) or comma (,).";
    case ERROR_UNKNOWN_PORT:
      return "The port \"" + port + "\" does not exist. Choose another port.";
    case ERROR_UNKNOWN_PRINTER_DRIVER:
      return "Choose the driver of the printer.";
    default:
      return "The printer could not be added (error " + std::to_string(error) + ").";
  }
}

DWORD StartAddPrinterWizard(const std::string& arguments) {
  std::string command = arguments;
  while (!command.empty() && std::isspace(static_cast<unsigned char>(command.back()))) command.pop_back();
  // The entry's other commands (the printers folder and the like) open nothing here.
  if (!sameText(command, "AddPrinter") || !Application) return 0;
  TAddPrinterWizard* wizard = nullptr;
  try {
    wizard = new TAddPrinterWizard(Application);
    wizard->DoCreate();
  } catch (const std::exception&) {
    // A wizard that cannot be built is a program that cannot start.
    if (wizard) Free(wizard);
    return ERROR_FILE_NOT_FOUND;
  }
  PostMessageA(wizard->GetHandle(), kShowWizard, 0, 0);
  return 0;
}

TAddPrinterWizard::TAddPrinterWizard(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TAddPrinterWizard, FormShow);
  VCL_HANDLER(TAddPrinterWizard, FormClose);
  VCL_HANDLER(TAddPrinterWizard, CbDriverChange);
  VCL_HANDLER(TAddPrinterWizard, BtnOKClick);
  VCL_HANDLER(TAddPrinterWizard, BtnCancelClick);
  VCL_FIELD(EdName);
  VCL_FIELD(CbDriver);
  VCL_FIELD(CbPort);
  VCL_FIELD(BtnOK);
  VCL_FIELD(BtnCancel);
  LoadFromResource("simhost_addprinter.dfm");
}

TAddPrinterWizard::~TAddPrinterWizard() = default;

void TAddPrinterWizard::WndProc(TMessage& m) {
  if (m.Msg == kShowWizard) {
    Show();
    return;
  }
  TForm::WndProc(m);
}

void TAddPrinterWizard::FormShow(TObject*) {
  CbDriver->Items->Clear();
  for (const std::string& d : AddPrinterDrivers()) CbDriver->Items->Add(d);
  CbDriver->ItemIndex = 0;
  // The spooler's ports as they are now; "LPT1:" first choice, as for a printer on the cable.
  CbPort->Items->Clear();
  for (const std::string& p : winspool::ports()) CbPort->Items->Add(p);
  int lpt = CbPort->Items->IndexOf("LPT1:");
  CbPort->ItemIndex = lpt >= 0 ? lpt : (CbPort->Items->GetCount() > 0 ? 0 : -1);
  proposed_ = ProposePrinterName(CbDriver->Text.get().str());
  EdName->Text = proposed_;
  ActiveControl = CbDriver;
}

void TAddPrinterWizard::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }

void TAddPrinterWizard::CbDriverChange(TObject*) {
  // A name the user typed stays; the proposal follows the driver.
  const std::string typed = EdName->Text.get().str();
  if (!typed.empty() && typed != proposed_) return;
  proposed_ = ProposePrinterName(CbDriver->Text.get().str());
  EdName->Text = proposed_;
}

void TAddPrinterWizard::BtnOKClick(TObject*) {
  const std::string name = EdName->Text.get().str();
  const std::string driver = CbDriver->ItemIndex >= 0 ? CbDriver->Text.get().str() : "";
  const std::string port = CbPort->ItemIndex >= 0 ? CbPort->Text.get().str() : "";
  const DWORD error = winspool::addPrinter(name, driver, port);
  if (error == 0) {
    Close();
    return;
  }
  MessageBoxA(GetHandle(), AddPrinterErrorText(error, name, port).c_str(), kCaption, MB_OK | MB_ICONERROR);
  // The field at fault takes the focus; the wizard stays.
  if (error == ERROR_UNKNOWN_PORT) {
    FocusControl(CbPort);
  } else if (error == ERROR_UNKNOWN_PRINTER_DRIVER) {
    FocusControl(CbDriver);
  } else {
    FocusControl(EdName);
    EdName->SelectAll();
  }
}

void TAddPrinterWizard::BtnCancelClick(TObject*) { Close(); }

}  // namespace sysprograms
