#include "printer_setup/prnwiz.h"

#include "printer_setup/EndFrm.h"
#include "printer_setup/FrmHLex.h"
#include "printer_setup/PrnFrm.h"
#include "printer_setup/Zaviwiz.h"
#include "printer_setup/frmNoPrn.h"
#include "printer_setup/prnmatch.h"
#include "printer_setup/wizcommon.h"
#include "printer_setup/wizprompt.h"
#include "win32/user32.h"

using namespace vcl;

TPrnWizard* PrnWizard = nullptr;

TPrnWizard::TPrnWizard(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TPrnWizard, FormShow);
  VCL_HANDLER(TPrnWizard, BtnMoreClick);
  VCL_HANDLER(TPrnWizard, BtnBackClick);
  VCL_HANDLER(TPrnWizard, BtnNextClick);
  VCL_HANDLER(TPrnWizard, Button1Click);
  VCL_FIELD(LblProduct);
  VCL_FIELD(BtnMore);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnNext);
  VCL_FIELD(Button1);
  VCL_FIELD(BtnSet);
  LoadFromResource("prnwiz.dfm");
}

void TPrnWizard::FormShow(TObject*) {
  LblProduct->Caption = "";
  PickPrinter();
  if (LblProduct->Caption == "") {
    // No printer to set up: the hint page, then this page ends unused.
    FormNoPrn->ShowModal();
    Close();
    PostMessageA(Handle(), WM_NULL, 0, 0);  // wakes the modal loop that has just begun
    return;
  }
  if (bPickByUser == 1) PrnForm->ShowModal();
}

void TPrnWizard::BtnMoreClick(TObject*) { PrnForm->ShowModal(); }

void TPrnWizard::BtnBackClick(TObject*) {
  ZaviWizard->Timer1->Enabled = false;
  Close();
}

void TPrnWizard::BtnNextClick(TObject*) {
  const AnsiString printer = LblProduct->Caption;
  auto busy = [this](bool on) {
    if (on) {
      BtnNext->Enabled = false;
      BtnBack->Enabled = false;
      ShowHourGlass(true);
    } else {
      ShowHourGlass(false);
      BtnNext->Enabled = true;
      BtnBack->Enabled = true;
    }
  };
  // A port that did not change is reported there and the page stays.
  if (SwitchToRemotePort(printer, busy) != PortSwitch::Switched) return;
  if (NeedsLexmarkHint(printer)) {
    FormHelpLex->ShowModal();
  } else {
    EndForm->ShowModal();
  }
}

void TPrnWizard::Button1Click(TObject*) { CloseWizard(); }
