// Tunvia's start-up on the headless desktop: the ten forms in order and the main window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tunvia_fixture.h"
#include "vcl/forms.h"
#include "win32/user32.h"

namespace tunvia_test {
namespace {

using StartTest = TunviaTest;

TEST_F(StartTest, CreatesTheTenFormsInOrderAndShowsOnlyTheMainWindow) {
  startToMainWindow();
  std::vector<std::string> names;
  for (vcl::TCustomForm* f : vcl::Application->Forms()) names.push_back(f->GetName().str());
  const std::vector<std::string> expected = {"FormMain", "FormProperties", "FormWizard",   "FormStatus",
                                             "FormDial", "FormMessage",    "FormMessage1", "FormMessage2",
                                             "FormMessage3", "dialog1"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(vcl::Application->MainForm, vcl::Application->Forms().front());
  EXPECT_EQ(ui.visibleForms(), std::vector<desktop::ElementId>{ui.form("FormMain")});
  EXPECT_EQ(ui.text(ui.form("FormMain")), "Tavo Tunvia");
  EXPECT_NE(FindWindowA("TFormMain", "Tavo Tunvia"), nullptr);
}

}  // namespace
}  // namespace tunvia_test
