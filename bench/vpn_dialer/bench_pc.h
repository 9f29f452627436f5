// The simulated PC of Tunvia's benchmarks, made once per run and removed at exit.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/desktop.h"
#include "host/ras_store.h"
#include "host/root.h"
#include "temp_root.h"
#include "vcl/forms.h"
#include "vcl/resources.h"
#include "vpn_dialer/Dial.h"
#include "vpn_dialer/Main.h"
#include "vpn_dialer/Message.h"
#include "vpn_dialer/Message1.h"
#include "vpn_dialer/Message2.h"
#include "vpn_dialer/Message3.h"
#include "vpn_dialer/Properties.h"
#include "vpn_dialer/Status.h"
#include "vpn_dialer/Wizard.h"
#include "vpn_dialer/aboutdlg.h"
#include "win32/kernel32_host.h"
#include "win32/modules_host.h"

namespace tunvia_bench {

// One simulated PC for the whole run (its phone book holds 30 VPN entries and the seeded modem
// entry), removed at exit.
struct SimPc {
  SimPc() {
    ::setenv("SIMHOST_DESKTOP", "headless", 1);
    std::vector<host::ras::Entry> entries;
    for (int i = 0; i < kEntries; ++i) {
      host::ras::Entry e;
      e.name = EntryName(i);
      e.phoneNumber = "vpn" + std::to_string(i) + ".tavo.example";
      e.deviceType = "vpn";
      e.deviceName = "Microsoft VPN Adapter";
      e.netProtocols = 4;
      e.framingProtocol = 1;
      entries.push_back(e);
    }
    host::ras::writePhonebook(root.root(), entries);
    win32::setProgramName("Tunvia");
    vcl::InstallProgramFiles();
    win32::setExitThrows(true);
    desktop::install(nullptr);
  }
  static constexpr int kEntries = 30;
  static std::string EntryName(int i) { return "Office VPN " + std::to_string(i); }
  simhost::testing::TempRoot root{host::WindowsVersion::WinXP, "tunvia-bench"};
};

inline SimPc& simPc() {
  static SimPc pc;
  return pc;
}

// The program's ten forms, made on this thread in WinMain's order; no message loop runs.
inline void CreateForms() {
  vcl::Application->Initialize();
  vcl::Application->CreateForm(FormMain);
  vcl::Application->CreateForm(FormProperties);
  vcl::Application->CreateForm(FormWizard);
  vcl::Application->CreateForm(FormStatus);
  vcl::Application->CreateForm(FormDial);
  vcl::Application->CreateForm(FormMessage);
  vcl::Application->CreateForm(FormMessage1);
  vcl::Application->CreateForm(FormMessage2);
  vcl::Application->CreateForm(FormMessage3);
  vcl::Application->CreateForm(dialog1);
}

}  // namespace tunvia_bench
