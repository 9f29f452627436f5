// A small program for the system-dialog tests: a main form whose buttons make the calls that
// open the dialogs (WinExec of the add-printer command, the RAS entry calls), run on a UI
// thread of its own so that the test drives the dialogs through the headless driver.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "app_test.h"
#include "sysprograms/sysprograms.h"
#include "ui_thread.h"
#include "vcl/form_loader.h"
#include "vcl/forms.h"
#include "win32/kernel32.h"
#include "win32/process.h"
#include "win32/rasapi32.h"
#include "win32/shell32.h"
#include "win32/user32.h"

namespace sysdlgtest {

inline constexpr const char* kAddPrinterCommand = "rundll32.exe shell32.dll,SHHelpShortcuts_RunDLL AddPrinter";
inline constexpr DWORD kNoResult = 0xFFFFFFFFu;

// What the host program's buttons report back to the test thread.
struct Calls {
  std::atomic<UINT> winExec{0};
  std::atomic<DWORD> create{kNoResult};
  std::atomic<DWORD> edit{kNoResult};
  std::atomic<bool> runReturned{false};
  std::string editName;  // set before the program starts
};

inline Calls* calls = nullptr;

class THostForm : public vcl::TForm {
 public:
  explicit THostForm(vcl::TComponent* owner) : vcl::TForm(owner) {
    using vcl::TNotifyEvent;
    RegisterHandlerFn<TNotifyEvent>("StartClick", [](vcl::TObject*) { calls->winExec = WinExec(kAddPrinterCommand, SW_SHOWNORMAL); });
    // As a setup program hands over to the system's wizard: start it, then end at once.
    RegisterHandlerFn<TNotifyEvent>("HandOverClick", [](vcl::TObject*) {
      SHELLEXECUTEINFOA info{};
      info.cbSize = sizeof info;
      info.lpVerb = "open";
      info.lpFile = "rundll32.exe";
      info.lpParameters = "shell32.dll,SHHelpShortcuts_RunDLL AddPrinter";
      info.nShow = SW_SHOWDEFAULT;
      calls->winExec = ShellExecuteExA(&info) ? 33u : 0u;
      vcl::Application->MainForm.get()->Close();
    });
    RegisterHandlerFn<TNotifyEvent>("CreateClick", [this](vcl::TObject*) {
      calls->create = RasCreatePhonebookEntryA(GetHandle(), nullptr);
    });
    RegisterHandlerFn<TNotifyEvent>("EditClick", [this](vcl::TObject*) {
      calls->edit = RasEditPhonebookEntryA(GetHandle(), nullptr, calls->editName.c_str());
    });
    vcl::LoadFormText(this, R"(object HostForm: THostForm
  Caption = 'Host'
  object BtnStart: TButton
    Caption = 'Add printer'
    OnClick = StartClick
  end
  object BtnHandOver: TButton
    Caption = 'Hand over'
    OnClick = HandOverClick
  end
  object BtnCreate: TButton
    Caption = 'New entry'
    OnClick = CreateClick
  end
  object BtnEdit: TButton
    Caption = 'Edit entry'
    OnClick = EditClick
  end
end
)",
                      "host.dfm");
  }
};

class SysDialogsTest : public simhost::testing::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    calls = &calls_;
  }
  void TearDown() override {
    program_.reset();  // ends the program's thread before its globals go
    sysprograms::UnregisterSystemDialogs();
    AppTest::TearDown();
    calls = nullptr;
  }

  // Starts the host program (Initialize, its main form, Run, then what the process entry does
  // after WinMain) and waits until its form shows.
  void startProgram() {
    program_ = std::make_unique<simhost::testing::UiThread>([] {
      vcl::Application->Initialize();
      THostForm* host = nullptr;
      vcl::Application->CreateForm(host);
      vcl::Application->Run();
      calls->runReturned = true;
      sysprograms::FinishSystemDialogs();
      vcl::ResetApplicationForTesting();
      return 0;
    });
    ASSERT_TRUE(waitForForm("HostForm")) << program_->failure();
  }

  bool visible(const std::string& form) {
    auto f = ui.findForm(form);
    return f && ui.desktop().element(*f) && ui.flag(*f, "Visible");
  }

  void clickHost(const char* button) { ui.click(ui.control("HostForm", button)); }
  bool endProgram() {
    ui.closeForm(ui.form("HostForm"));
    return program_->join();
  }

  Calls calls_;
  std::unique_ptr<simhost::testing::UiThread> program_;
};

}  // namespace sysdlgtest
