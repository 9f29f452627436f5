#include "vcl/printdialogs.h"

#include <memory>

#include "vcl/form_loader.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace vcl {

namespace {

// The dialog's own form resource; it lives here so every program that prints has it.
const char* const kPrintSetupForm = R"(object PrinterSetupDialog: TPrinterSetupForm
  Left = 240
  Top = 180
  Width = 380
  Height = 178
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Print Setup'
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Position = poScreenCenter
  object GroupPrinter: TGroupBox
    Left = 8
    Top = 8
    Width = 356
    Height = 90
    Caption = 'Printer'
    object LblName: TLabel
      Left = 12
      Top = 24
      Width = 31
      Height = 13
      Caption = '&Name:'
      FocusControl = PrinterCombo
    end
    object PrinterCombo: TComboBox
      Left = 64
      Top = 20
      Width = 280
      Height = 21
      Style = csDropDownList
      TabOrder = 0
      OnChange = PrinterComboChange
    end
    object LblWhereCaption: TLabel
      Left = 12
      Top = 56
      Width = 35
      Height = 13
      Caption = 'Where:'
    end
    object LblWhere: TLabel
      Left = 64
      Top = 56
      Width = 280
      Height = 13
      AutoSize = False
      Caption = ''
    end
  end
  object OKBtn: TButton
    Left = 208
    Top = 110
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
  object CancelBtn: TButton
    Left = 289
    Top = 110
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 2
  end
end
)";

class TPrinterSetupForm : public TForm {
 public:
  TPrinterSetupForm(TComponent* owner, TPrinter& printer) : TForm(owner), printer_(printer) {
    VCL_HANDLER(TPrinterSetupForm, PrinterComboChange);
    LoadFormText(this, kPrintSetupForm, "printsetup.dfm");
    PrinterCombo = Find<TComboBox>("PrinterCombo");
    LblWhere = Find<TLabel>("LblWhere");
  }
  void PrinterComboChange(TObject*) { showWhere(); }
  void Fill(int index) {
    PrinterCombo->Items->Assign(*printer_.Printers);
    if (index < 0) index = printer_.DefaultIndex();
    if (index < 0 && PrinterCombo->Items->GetCount() > 0) index = 0;
    PrinterCombo->SetItemIndex(index);
    showWhere();
  }
  TComboBox* PrinterCombo = nullptr;
  TLabel* LblWhere = nullptr;

 private:
  void showWhere() { LblWhere->Caption = AnsiString(printer_.PortName(PrinterCombo->GetItemIndex())); }
  TPrinter& printer_;
};

struct FreeForm {
  void operator()(TCustomForm* f) const { Free(f); }
};

}  // namespace

bool ExecutePrintSetup(TPrinter& printer, int& index) {
  std::unique_ptr<TPrinterSetupForm, FreeForm> dlg(new TPrinterSetupForm(Application, printer));
  dlg->Fill(index);
  TModalResult r = dlg->ShowModal();
  if (r != mrOk) return false;
  int chosen = dlg->PrinterCombo->GetItemIndex();
  if (chosen >= 0) index = chosen;
  return true;
}

bool TPrinterSetupDialog::Execute() {
  TPrinter* p = Printer();
  int index = p->GetPrinterIndex();
  if (!ExecutePrintSetup(*p, index)) return false;
  p->SetPrinterIndex(index);
  return true;
}

}  // namespace vcl
