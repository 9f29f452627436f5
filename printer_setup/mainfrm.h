// The start page, the application's main window. Creating it sets up discovery; closing it ends
// the program.
#pragma once

#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

class TMainForm : public vcl::TForm {
 public:
  vcl::TPanel* PanelUninstall = nullptr;
  vcl::TLabel* lblVer = nullptr;
  vcl::TLabel* lblIP = nullptr;
  vcl::TButton* Button2 = nullptr;
  vcl::TButton* BtnBack = nullptr;
  vcl::TButton* BtnNext = nullptr;
  vcl::TButton* Button1 = nullptr;
  vcl::TSpeedButton* SpeedButton1 = nullptr;

  explicit TMainForm(vcl::TComponent* Owner);
  static const char* StaticClassName() { return "TMainForm"; }

  void FormCreate(vcl::TObject* Sender);
  void FormShow(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void BtnNextClick(vcl::TObject* Sender);
  void SpeedButton1Click(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);
};

extern TMainForm* MainForm;

// lblVer: the installed monitor file's LanGetVersion in decimal, "0" without one.
void ShowDriverVersion();
// lblIP: the monitor's "Server Address", empty when there is none.
void ShowServerAddress();
