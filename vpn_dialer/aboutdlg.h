// The About box: the program's name, its version and a link to its web page.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

// The web page the About box's icon opens. Compiled in: never read from the registry or a file.
constexpr const char* AboutWebAddress = "https://www.tavo.example/tunvia/";

class Tdialog1 : public vcl::TForm {
 public:
  vcl::TBevel* Bevel1 = nullptr;
  vcl::TImage* Image1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TLabel* LabAppVer = nullptr;
  vcl::TButton* btnOK = nullptr;

  explicit Tdialog1(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "Tdialog1"; }

  void btnOKClick(vcl::TObject* Sender);
  void FormKeyDown(vcl::TObject* Sender, WORD& Key, vcl::TShiftState Shift);
  void Image1Click(vcl::TObject* Sender);
  void Image1DblClick(vcl::TObject* Sender);
  void FormDeactivate(vcl::TObject* Sender);
};

extern Tdialog1* dialog1;
