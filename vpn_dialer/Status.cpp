#include "vpn_dialer/Status.h"

#include "vpn_dialer/Main.h"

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

void TFormStatus::FormCreate(TObject*) {}

void TFormStatus::FormClose(TObject*, TCloseAction&) {}

void TFormStatus::bbtnCancelClick(TObject*) {}

void TFormStatus::bbtnRedialClick(TObject*) {}

void TFormStatus::ShowAdapterWarning() {}
