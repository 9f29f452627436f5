#include "vpn_dialer/aboutdlg.h"

#include "win32/shell32.h"

using namespace vcl;

Tdialog1* dialog1 = nullptr;

namespace {

void openWebPage() { ShellExecuteA(nullptr, "open", AboutWebAddress, nullptr, nullptr, SW_SHOW); }

}  // namespace

Tdialog1::Tdialog1(TComponent* Owner) : TForm(Owner) {
  SetFormClassName(StaticClassName());
  VCL_HANDLER(Tdialog1, btnOKClick);
  VCL_HANDLER(Tdialog1, FormKeyDown);
  VCL_HANDLER(Tdialog1, Image1Click);
  VCL_HANDLER(Tdialog1, Image1DblClick);
  VCL_HANDLER(Tdialog1, FormDeactivate);
  VCL_FIELD(Bevel1);
  VCL_FIELD(Image1);
  VCL_FIELD(Label1);
  VCL_FIELD(LabAppVer);
  VCL_FIELD(btnOK);
  LoadFromResource("aboutdlg.dfm");
}

void Tdialog1::btnOKClick(TObject*) { Close(); }

void Tdialog1::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_ESCAPE || Key == VK_RETURN) Close();
}

void Tdialog1::Image1Click(TObject*) { openWebPage(); }

void Tdialog1::Image1DblClick(TObject*) { openWebPage(); }

// The box closes as soon as another window takes the activation (the browser, for one).
void Tdialog1::FormDeactivate(TObject*) { Close(); }
