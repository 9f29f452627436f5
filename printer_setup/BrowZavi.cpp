#include "printer_setup/BrowZavi.h"

#include "printer_setup/Zaviwiz.h"
#include "printer_setup/wizcommon.h"

using namespace vcl;

TBrowZaviForm* BrowZaviForm = nullptr;

TBrowZaviForm::TBrowZaviForm(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(TBrowZaviForm, FormShow);
  VCL_HANDLER(TBrowZaviForm, FormClose);
  VCL_HANDLER(TBrowZaviForm, Timer1Timer);
  VCL_HANDLER(TBrowZaviForm, ListViewInsert);
  VCL_HANDLER(TBrowZaviForm, ListViewCompare);
  VCL_HANDLER(TBrowZaviForm, BtnSetClick);
  VCL_HANDLER(TBrowZaviForm, BtnBrowseClick);
  VCL_HANDLER(TBrowZaviForm, BtnManualClick);
  VCL_HANDLER(TBrowZaviForm, BtnBackClick);
  VCL_HANDLER(TBrowZaviForm, Button1Click);
  VCL_FIELD(ListView);
  VCL_FIELD(ImageList1);
  VCL_FIELD(LblZAVI);
  VCL_FIELD(BtnManual);
  VCL_FIELD(BtnBrowse);
  VCL_FIELD(BtnBack);
  VCL_FIELD(BtnSet);
  VCL_FIELD(Button1);
  VCL_FIELD(Timer1);
  LoadFromResource("BrowZavi.dfm");
}

void TBrowZaviForm::FormShow(TObject*) {}

void TBrowZaviForm::FormClose(TObject*, TCloseAction&) { Timer1->Enabled = false; }

void TBrowZaviForm::Timer1Timer(TObject*) {}

void TBrowZaviForm::ListViewInsert(TObject*, TListItem*) {}

void TBrowZaviForm::ListViewCompare(TObject*, TListItem*, TListItem*, int, int&) {}

void TBrowZaviForm::BtnSetClick(TObject*) {}

void TBrowZaviForm::BtnBrowseClick(TObject*) {}

void TBrowZaviForm::BtnManualClick(TObject*) {}

// The search page resumes showing the first server found ("More..." reset its tick count).
void TBrowZaviForm::BtnBackClick(TObject*) {
  ZaviWizard->Timer1->Enabled = true;
  Close();
}

void TBrowZaviForm::Button1Click(TObject*) { CloseWizard(); }
