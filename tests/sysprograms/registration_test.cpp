// How the dialogs are hooked in at program start, and how tests keep scripting the hooks.
#include <string>
#include <vector>

#include "host/launcher.h"
#include "sysdlg_fixture.h"

namespace sysdlgtest {
namespace {

constexpr const char* kDll = "shell32.dll";
constexpr const char* kEntry = "SHHelpShortcuts_RunDLL";

class RegistrationTest : public SysDialogsTest {
 protected:
  void TearDown() override {
    host::unregisterRundllEntry(kDll, kEntry);
    rasapi::setEntryDialogHandler(nullptr);
    SysDialogsTest::TearDown();
  }
};

TEST_F(RegistrationTest, RegisterFillsOnlyEmptyHooksAndUnregisterTakesOnlyItsOwn) {
  host::unregisterRundllEntry(kDll, kEntry);
  rasapi::setEntryDialogHandler(nullptr);
  sysprograms::RegisterSystemDialogs();
  EXPECT_TRUE(host::rundllEntry(kDll, kEntry));
  EXPECT_TRUE(rasapi::entryDialogHandler());
  sysprograms::RegisterSystemDialogs();  // twice is once
  sysprograms::UnregisterSystemDialogs();
  EXPECT_FALSE(host::rundllEntry(kDll, kEntry));
  EXPECT_FALSE(rasapi::entryDialogHandler());
  sysprograms::RegisterSystemDialogs();
  vcl::ResetApplicationForTesting();  // the next test's program starts from nothing
  EXPECT_FALSE(host::rundllEntry(kDll, kEntry));
  EXPECT_FALSE(rasapi::entryDialogHandler());

  host::registerRundllEntry(kDll, kEntry, [](const std::string&) { return 0u; });
  rasapi::setEntryDialogHandler([](const rasapi::EntryDialogRequest&) -> DWORD { return 0; });
  sysprograms::RegisterSystemDialogs();
  sysprograms::UnregisterSystemDialogs();
  EXPECT_TRUE(host::rundllEntry(kDll, kEntry)) << "a test's own entry is left alone";
  EXPECT_TRUE(rasapi::entryDialogHandler());
}

TEST_F(RegistrationTest, HandlersATestSetBeforeTheProgramStartsStayInCharge) {
  std::vector<std::string> started;
  std::vector<bool> dialogs;
  host::registerRundllEntry(kDll, kEntry, [&](const std::string& args) {
    started.push_back(args);
    return 0u;
  });
  rasapi::setEntryDialogHandler([&](const rasapi::EntryDialogRequest& r) -> DWORD {
    dialogs.push_back(r.create);
    return ERROR_CANCELLED;
  });
  startProgram();
  clickHost("BtnStart");
  clickHost("BtnCreate");
  EXPECT_EQ(started, std::vector<std::string>{"AddPrinter"});
  EXPECT_EQ(dialogs, std::vector<bool>{true});
  EXPECT_EQ(calls_.create.load(), ERROR_CANCELLED);
  EXPECT_EQ(sysprograms::OpenAddPrinterWizards(), 0);
  EXPECT_EQ(ui.visibleForms().size(), 1u) << "no dialog of ours opened";
  EXPECT_TRUE(endProgram());
}

TEST_F(RegistrationTest, AHandlerSetWhileTheProgramRunsReplacesTheDialogs) {
  host::unregisterRundllEntry(kDll, kEntry);
  rasapi::setEntryDialogHandler(nullptr);
  startProgram();
  EXPECT_TRUE(rasapi::entryDialogHandler()) << "Initialize hooked the dialogs in";
  int scripted = 0;
  rasapi::setEntryDialogHandler([&](const rasapi::EntryDialogRequest&) -> DWORD {
    ++scripted;
    return 0;
  });
  clickHost("BtnCreate");
  EXPECT_EQ(scripted, 1);
  EXPECT_EQ(calls_.create.load(), 0u);
  EXPECT_TRUE(endProgram());
}

}  // namespace
}  // namespace sysdlgtest
