#include "printer_setup/PrnFrm.h"

#include "printer_setup/wizcommon.h"

using namespace vcl;

TPrnForm* PrnForm = nullptr;

TPrnForm::TPrnForm(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TPrnForm, FormShow);
  VCL_HANDLER(TPrnForm, BtnRefreshClick);
  VCL_HANDLER(TPrnForm, ListViewInsert);
  VCL_HANDLER(TPrnForm, Button1Click);
  VCL_HANDLER(TPrnForm, BtnBackClick);
  VCL_HANDLER(TPrnForm, Button2Click);
  VCL_FIELD(RbNoPrn);
  VCL_FIELD(ListView);
  VCL_FIELD(ImageList1);
  VCL_FIELD(LblPrn);
  VCL_FIELD(BtnRefresh);
  VCL_FIELD(BtnBack);
  VCL_FIELD(Button1);
  VCL_FIELD(Button2);
  LoadFromResource("PrnFrm.dfm");
}

void TPrnForm::FormShow(TObject*) {}

void TPrnForm::BtnRefreshClick(TObject*) {}

void TPrnForm::ListViewInsert(TObject*, TListItem*) {}

void TPrnForm::Button1Click(TObject*) {}

// The printer page keeps its choice.
void TPrnForm::BtnBackClick(TObject*) { Close(); }

void TPrnForm::Button2Click(TObject*) { CloseWizard(); }
