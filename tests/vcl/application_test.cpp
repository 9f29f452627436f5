// The application object: form creation order and OnCreate, the title window, the program's
// path, the standard exception box and the message dialogs.
#include <algorithm>
#include <vector>

#include "ui_thread.h"
#include "vcl_test_support.h"
#include "win32/faults.h"
#include "win32/modules.h"
#include "win32/modules_host.h"

namespace vcltest {
namespace {

using simhost::testing::UiThread;

std::string formText(const std::string& name, const std::string& body = "") {
  return "object " + name + ": T" + name + "\n  Caption = '" + name + "'\n" + body + "end\n";
}

TEST_F(VclTest, CreateFormRunsOnCreateDuringCreationInOrderAndTheFirstIsTheMainForm) {
  std::vector<std::string> log;
  TSlotForm<0>* first = nullptr;
  TSlotForm<1>* second = nullptr;
  auto created = [&](const char* name, TObject* sender, TCustomForm* ref) {
    TCustomForm* main = Application->MainForm;
    log.push_back(std::string(name) + (sender == ref ? " ref set" : " ref unset") + " main " +
                  (main ? main->Name.get().str() : "none"));
  };
  slotForms()[0] = {formText("First", "  OnCreate = FormCreate\n"), [&](TCustomForm* f) {
                  f->RegisterHandlerFn<TNotifyEvent>("FormCreate", [&](TObject* s) { created("First", s, first); });
                }};
  slotForms()[1] = {formText("Second", "  OnCreate = FormCreate\n"), [&](TCustomForm* f) {
                  f->RegisterHandlerFn<TNotifyEvent>("FormCreate", [&](TObject* s) { created("Second", s, second); });
                }};
  Application->Initialize();
  Application->CreateForm(first);
  Application->CreateForm(second);
  EXPECT_EQ(log, (std::vector<std::string>{"First ref set main none", "Second ref set main First"}));
  EXPECT_EQ(Application->MainForm.get(), first);
  EXPECT_EQ(Application->Forms(), (std::vector<TCustomForm*>{first, second}));
  // The main window exists from its creation on, so another program finds it before Run.
  EXPECT_TRUE(first->HandleAllocated());
  EXPECT_EQ(FindWindowA("TFirst", "First"), first->Handle());
  EXPECT_FALSE(second->HandleAllocated()) << "other forms make their window on demand";
  EXPECT_FALSE(first->Visible) << "nothing is shown before Run";
}

TEST_F(VclTest, TitleIsTheTextOfAHiddenTApplicationWindow) {
  Application->Initialize();
  Application->Title = "Tavo PRN WIZARD";
  HWND app = FindWindowA("TApplication", "Tavo PRN WIZARD");
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app, Application->Handle());
  EXPECT_FALSE(IsWindowVisible(app));
  Application->Title = "Tavo Tunvia";
  char text[32];
  GetWindowTextA(app, text, sizeof text);
  EXPECT_STREQ(text, "Tavo Tunvia");
  EXPECT_EQ(FindWindowA("TApplication", "Tavo PRN WIZARD"), nullptr);
}

TEST_F(VclTest, ExeNameIsAWindowsPathAndTheTitleDefaultsToTheProgramName) {
  const std::string saved = win32::programName();
  win32::setProgramName("Pravon");
  ResetApplicationForTesting();
  EXPECT_EQ(Application->ExeName.get(), "C:\\Program Files\\Tavo\\Pravon\\Pravon.exe");
  EXPECT_EQ(Application->Title.get(), "Pravon") << "no title set: the file name without extension";
  EXPECT_EQ(FindWindowA("TApplication", "Pravon"), Application->Handle());
  win32::setProgramName(saved);
}

struct CloseCase {
  TCloseAction action;
  bool visible;
  bool exists;
  TWindowState state;
};

TEST_F(VclTest, CloseOfAModelessFormDoesWhatOnCloseAsksAndOnlyTheMainFormEndsTheApplication) {
  TSlotForm<0>* mainF = nullptr;
  slotForms()[0] = {formText("MainF"), nullptr};
  Application->CreateForm(mainF);
  const CloseCase cases[] = {
      {caHide, false, true, wsNormal},
      {caMinimize, true, true, wsMinimized},
      {caFree, false, false, wsNormal},
      {caNone, true, true, wsNormal},
  };
  int n = 0;
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.action);
    int shows = 0;
    const std::string name = "Tool" + std::to_string(n++);
    auto* f = new TTestForm(Application, {formText(name, "  OnShow = FormShow\n  OnClose = FormClose\n"),
                                          [&](TCustomForm* form) {
                                            form->RegisterHandlerFn<TNotifyEvent>("FormShow", [&](TObject*) { ++shows; });
                                            form->RegisterHandlerFn<TCloseEvent>(
                                                "FormClose", [&](TObject*, TCloseAction& a) {
                                                  EXPECT_EQ(a, caHide) << "the default action";
                                                  a = c.action;
                                                });
                                          }});
    f->Show();
    f->Show();
    EXPECT_EQ(shows, 1) << "showing a shown form runs no OnShow";
    f->Close();
    Application->ProcessMessages();  // a freed form goes once the message is handled
    const auto& forms = Application->Forms();
    const bool exists = std::find(forms.begin(), forms.end(), f) != forms.end();
    EXPECT_EQ(exists, c.exists);
    if (exists) {
      EXPECT_EQ(f->Visible.get(), c.visible);
      EXPECT_EQ(f->WindowState.get(), c.state);
    }
    EXPECT_FALSE(Application->Terminated);
  }
  mainF->Close();
  EXPECT_TRUE(Application->Terminated);
}

// ---- boxes shown from a running application ----

// A main form whose button runs `action` on the UI thread; Run until the form is closed.
class RunningApp : public VclTest {
 protected:
  void start(const std::string& title) {
    slotForms()[0] = {formText("MainF", "  object BtnGo: TButton\n    OnClick = GoClick\n  end\n"), [this](TCustomForm* f) {
                    f->RegisterHandlerFn<TNotifyEvent>("GoClick", [this](TObject*) { action(); });
                  }};
    app.start([this, title] {
      TSlotForm<0>* mainF = nullptr;
      Application->Initialize();
      Application->Title = title;
      Application->CreateForm(mainF);
      Application->Run();
      ResetApplicationForTesting();
      return 0;
    });
    ASSERT_TRUE(waitForForm("MainF")) << app.failure();
  }
  void TearDown() override {
    if (app.running()) {
      ui.closeForm(ui.form("MainF"));
      EXPECT_TRUE(app.join());
    }
    VclTest::TearDown();
  }
  void go() { ui.click(ui.control("MainF", "BtnGo")); }
  std::function<void()> action;
  UiThread app;
};

struct ExceptionCase {
  const char* message;
  const char* shown;
};

TEST_F(RunningApp, AnExceptionInAHandlerShowsTheStandardBoxAndTheLoopGoesOn) {
  // The library adds a full stop after any last character above '.' in the character table.
  const ExceptionCase cases[] = {
      {"Access denied", "Access denied."},
      {"Invalid data type for 'Server Address'", "Invalid data type for 'Server Address'"},
      {"Done.", "Done."},
      {"Really?", "Really?."},
      {"", ""},
  };
  const ExceptionCase* current = nullptr;
  action = [&] { throw ERegistryException(current->message); };
  start("Tavo PRN WIZARD");
  for (const ExceptionCase& c : cases) {
    SCOPED_TRACE(c.message);
    current = &c;
    go();
    auto box = ui.topBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->caption, "Tavo PRN WIZARD");
    EXPECT_EQ(box->text, c.shown);
    EXPECT_EQ(box->buttons, "OK");
    EXPECT_EQ(box->icon, "Error");
    EXPECT_EQ(box->owner, ui.element(ui.form("MainF")).hwnd) << "owned by the active form";
    ui.answerBox(IDOK);
    EXPECT_TRUE(ui.canInput(ui.control("MainF", "BtnGo"))) << "the application runs on";
  }
}

// A main form that cannot be shown: the exception box, then the program ends instead of running
// on with no window.
TEST_F(VclTest, AMainFormThatCannotBeShownEndsTheProgramAfterTheBox) {
  slotForms()[0] = {formText("MainF", ""), nullptr};
  bool thrown = false;
  win32::faults::onCall("ShowWindow", [&thrown] {
    if (!thrown) {
      thrown = true;
      throw EOutOfResources("Error creating window of class TMainF");
    }
  });
  UiThread app;
  app.start([] {
    TSlotForm<0>* mainF = nullptr;
    Application->Initialize();
    Application->Title = "Tavo PRN WIZARD";
    Application->CreateForm(mainF);
    Application->Run();
    ResetApplicationForTesting();
    return 0;
  });
  ui.waitIdle();
  auto box = ui.topBox();
  ASSERT_TRUE(box.has_value()) << app.failure();
  EXPECT_EQ(box->text, "Error creating window of class TMainF.");
  EXPECT_EQ(box->caption, "Tavo PRN WIZARD");
  ui.answerBox(IDOK);
  const bool ended = app.join();
  if (!ended) ui.closeForm(ui.form("MainF"));
  EXPECT_TRUE(ended) << "the program runs on without a window";
  EXPECT_EQ(app.failure(), "");
}

struct DlgCase {
  TMsgDlgType type;
  TMsgDlgButtons buttons;
  const char* caption;
  const char* icon;
  const char* boxButtons;
  int answer;
  int result;
};

TEST_F(RunningApp, MessageDlgCaptionIconButtonsAndResult) {
  const DlgCase cases[] = {
      {mtWarning, TMsgDlgButtons{mbOK}, "Warning", "Warning", "OK", IDOK, mrOk},
      {mtError, mbOKCancel, "Error", "Error", "OKCancel", IDCANCEL, mrCancel},
      {mtInformation, TMsgDlgButtons{mbOK}, "Information", "Information", "OK", IDOK, mrOk},
      {mtConfirmation, mbYes | mbNo, "Confirm", "Question", "YesNo", IDNO, mrNo},
      {mtConfirmation, mbYesNoCancel, "Confirm", "Question", "YesNoCancel", IDYES, mrYes},
      {mtCustom, TMsgDlgButtons{mbOK}, "Tavo Tunvia", "", "OK", IDOK, mrOk},
  };
  const DlgCase* current = nullptr;
  int result = -1;
  action = [&] { result = MessageDlg("Delete the connection?", current->type, current->buttons, 0); };
  start("Tavo Tunvia");
  for (const DlgCase& c : cases) {
    SCOPED_TRACE(c.caption);
    current = &c;
    result = -1;
    go();
    auto box = ui.topBox();
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->caption, c.caption);
    EXPECT_EQ(box->text, "Delete the connection?");
    EXPECT_EQ(box->icon, c.icon);
    EXPECT_EQ(box->buttons, c.boxButtons);
    EXPECT_FALSE(ui.canInput(ui.control("MainF", "BtnGo"))) << "modal over the application";
    ui.answerBox(c.answer);
    EXPECT_EQ(result, c.result);
  }
}

}  // namespace
}  // namespace vcltest
