// The server search page: empties the server table, broadcasts the request and, once a second,
// shows the first server found (one with a printer first), marking an address outside the
// local subnets in red.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"
#include "win32/types.h"

class TZaviWizard : public vcl::TForm {
 public:
  vcl::TImage* Image1 = nullptr;
  vcl::TImage* Image2 = nullptr;
  vcl::TSpeedButton* BtnMore = nullptr;
  vcl::TLabel* LblProduct = nullptr;
  vcl::TLabel* LblIP = nullptr;
  vcl::TLabel* LblPrinter = nullptr;
  vcl::TSpeedButton* SB_ERROR = nullptr;
  vcl::TPanel* PanelNotFound = nullptr;
  vcl::TButton* BtnBack = nullptr;
  vcl::TButton* BtnNext = nullptr;
  vcl::TButton* Button1 = nullptr;
  vcl::TButton* Button2 = nullptr;
  vcl::TTimer* Timer1 = nullptr;

  explicit TZaviWizard(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TZaviWizard"; }

  void FormShow(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void Timer1Timer(vcl::TObject* Sender);
  void BtnMoreClick(vcl::TObject* Sender);
  void SB_ERRORClick(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
  void BtnBackClick(vcl::TObject* Sender);
  void BtnNextClick(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);

  // Puts a server on the page (model text, dotted quad, printer description) and marks its
  // address: window-text colour inside a local subnet, red with the "warning" button outside.
  void ShowChosenServer(const vcl::AnsiString& model, const vcl::AnsiString& ip, const vcl::AnsiString& printer);
};

extern TZaviWizard* ZaviWizard;

// Working ticks of Timer1 since it was last armed; a tick past 300 changes nothing.
extern DWORD dwTimerCount;
