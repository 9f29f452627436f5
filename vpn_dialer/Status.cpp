#include "vpn_dialer/Status.h"

#include "vcl/graphics.h"
#include "vpn_dialer/Main.h"
#include "vpn_dialer/Message.h"

using namespace vcl;

TFormStatus* FormStatus = nullptr;

TFormStatus::TFormStatus(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TFormStatus, FormCreate);
  VCL_HANDLER(TFormStatus, FormClose);
  VCL_HANDLER(TFormStatus, bbtnCancelClick);
  VCL_HANDLER(TFormStatus, bbtnRedialClick);
  VCL_FIELD(Image1);
  VCL_FIELD(Image2);
  VCL_FIELD(LabConnName);
  VCL_FIELD(LabStatus);
  VCL_FIELD(bbtnCancel);
  VCL_FIELD(bbtnRedial);
  LoadFromResource("Status.dfm");
}

void TFormStatus::FormCreate(TObject*) {
  // Take goAnimate out and put it back, so that the dialling picture animates whatever the
  // library's defaults were; the picture already loaded takes the same options.
  GIFImageDefaultDrawOptions >> goAnimate;
  GIFImageDefaultDrawOptions << goAnimate;
  if (auto* gif = dynamic_cast<TGIFImage*>(Image2->Picture->Graphic())) gif->DrawOptions = GIFImageDefaultDrawOptions;
}

void TFormStatus::FormClose(TObject*, TCloseAction&) {
  if (!Dialing) return;
  FormMain->lboxMessages->Items->Clear();
  FormMain->StatusBar1->SimpleText = "No Virtual Private Connection";
  TComboBox* names = FormMain->cbDialList;
  const int index = names->ItemIndex;
  if (index >= 0 && index < names->Items->Count) FormMain->Ras.HangUp(names->Items->Get(index));
  FormMain->TimerDialing->Enabled = false;
  FormMain->FirstDialActive = false;
}

void TFormStatus::bbtnCancelClick(TObject*) {
  LabStatus->Caption = "Dialing...";
  Close();
}

void TFormStatus::bbtnRedialClick(TObject*) { FormMain->RedialNow(); }

void TFormStatus::ShowAdapterWarning() { FormMessage->ShowModal(); }
