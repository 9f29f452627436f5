// The print-setup dialog of the class library: the installed printers in a drop-down list,
// OK and Cancel. It is an ordinary modal form of ours (form "PrinterSetupDialog", caption
// "Print Setup", controls PrinterCombo, OKBtn, CancelBtn), so it runs on our message loop and
// tests drive it like any other form.
#pragma once

#include "vcl/classes.h"
#include "vcl/printers.h"

namespace vcl {

// Shows the dialog with the entries of `printer` and `index` preselected (-1: the default
// printer). On OK, `index` becomes the chosen entry (unchanged when the list is empty) and the
// result is true; Cancel, the close box or the end of the application give false and leave
// `index` alone.
bool ExecutePrintSetup(TPrinter& printer, int& index);

// The library's component: Execute chooses the printer of Printer().
class TPrinterSetupDialog : public TComponent {
 public:
  explicit TPrinterSetupDialog(TComponent* AOwner) : TComponent(AOwner) {}
  AnsiString ClassName() const override { return "TPrinterSetupDialog"; }
  static const char* StaticClassName() { return "TPrinterSetupDialog"; }
  // True on OK, after which Printer()->PrinterIndex is the chosen entry.
  bool Execute();
};

}  // namespace vcl
