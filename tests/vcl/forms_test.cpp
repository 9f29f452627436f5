// Forms: loading resources, modal nesting and termination, timers in nested loops, window
// procedure chaining.
#include <atomic>
#include <mutex>
#include <vector>

#include "ui_thread.h"
#include "vcl_test_support.h"

namespace vcltest {
namespace {

using simhost::testing::UiThread;

class VclUiTest : public VclTest {};

// ---- loading ----

const char* kGoodForm = R"(object MainF: TMainF
  Left = 10
  Top = 20
  Width = 400
  Height = 300
  Caption = 'Main '
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Position = poScreenCenter
  KeyPreview = True
  ActiveControl = Edit1
  Font.Style = [fsBold]
  OnShow = FormShow
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    object Edit1: TEdit
      Left = 4
      Top = 4
      MaxLength = 15
      PasswordChar = '*'
      Text = 'it''s'
    end
  end
  object BtnNext: TButton
    Caption = 'Next >'
    Default = True
    Enabled = False
    TabOrder = 0
    OnClick = BtnNextClick
  end
  object ComboBox1: TComboBox
    Style = csDropDownList
    Items.Strings = (
      'first'
      'second')
    ItemIndex = 1
  end
  object ListView1: TListView
    ViewStyle = vsReport
    Columns = <
      item
        Caption = 'IP Address'
        Width = 100
      end
      item
        Caption = 'Printer'
        Width = 200
      end>
  end
  object Timer1: TTimer
    Interval = 500
    Enabled = False
  end
end
)";

TEST_F(VclTest, GoodResourceBuildsEveryComponentWithItsProperties) {
  auto* f = new TTestForm(Application, {kGoodForm, [](TCustomForm* form) {
                                          form->RegisterHandlerFn<TNotifyEvent>("FormShow", [](TObject*) {});
                                          form->RegisterHandlerFn<TNotifyEvent>("BtnNextClick", [](TObject*) {});
                                        }});
  EXPECT_EQ(f->ClassName(), "TMainF");
  EXPECT_EQ(f->Caption, "Main ");
  EXPECT_EQ(f->BorderStyle.get(), bsDialog);
  EXPECT_TRUE(f->BorderIcons.get().Contains(biSystemMenu));
  EXPECT_FALSE(f->BorderIcons.get().Contains(biMinimize));
  auto* edit = f->Find<TEdit>("Edit1");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Parent.get(), f->Find<TPanel>("Panel1"));
  EXPECT_EQ(edit->Text, "it's");
  EXPECT_EQ(edit->MaxLength.get(), 15);
  EXPECT_EQ(edit->PasswordChar.get(), '*');
  EXPECT_TRUE(edit->Font->Style.get().Contains(fsBold)) << "fonts come from the parent";
  EXPECT_EQ(f->ActiveControl.get(), edit);
  auto* btn = f->Find<TButton>("BtnNext");
  EXPECT_TRUE(btn->Default);
  EXPECT_FALSE(btn->Enabled);
  EXPECT_TRUE(static_cast<bool>(btn->OnClick));
  auto* combo = f->Find<TComboBox>("ComboBox1");
  EXPECT_EQ(combo->Items->Count, 2);
  EXPECT_EQ(combo->Text, "second");
  auto* lv = f->Find<TListView>("ListView1");
  ASSERT_EQ(lv->Columns->Count(), 2);
  EXPECT_EQ(lv->Columns->Items(1)->Caption, "Printer");
  EXPECT_EQ(lv->Columns->Items(0)->Width.get(), 100);
  auto* timer = f->Find<TTimer>("Timer1");
  EXPECT_EQ(timer->Interval.get(), 500u);
  EXPECT_FALSE(timer->Enabled);
  // The window carries the form class, so another program finds it by class and title.
  HWND h = f->Handle();
  EXPECT_EQ(FindWindowA("TMainF", "Main "), h);
  EXPECT_EQ(f->Find<TButton>("BtnNext")->ClassName(), "TButton");
}

struct BadCase {
  const char* what;
  const char* body;  // inserted as line 2 onwards
  int line;
  const char* message;
};
// Names the case in gtest's messages.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class LoadErrors : public VclTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(LoadErrors, NameTheFileLineAndCause) {
  const BadCase& c = GetParam();
  std::string text = std::string("object F: TF\n") + c.body + "end\n";
  try {
    TTestForm f(nullptr, {text, [](TCustomForm* form) {
                            form->RegisterHandlerFn<TNotifyEvent>("Known", [](TObject*) {});
                          }});
    FAIL() << "loaded: " << c.what;
  } catch (const EFormError& e) {
    std::string m = e.Message().str();
    EXPECT_NE(m.find(":" + std::to_string(c.line) + ": "), std::string::npos) << m;
    EXPECT_NE(m.find(c.message), std::string::npos) << m;
    EXPECT_EQ(m.rfind("test", 0), 0u) << "starts with the file name: " << m;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Form, LoadErrors,
    ::testing::Values(
        BadCase{"unknown class", "  object B: TFancyButton\n  end\n", 2, "unknown class TFancyButton"},
        BadCase{"unknown property", "  object B: TButton\n    Caption = 'x'\n    Colour = clRed\n  end\n", 4,
                "unknown property 'Colour' of class TButton"},
        BadCase{"unknown handler", "  object B: TButton\n    OnClick = BtnMissingClick\n  end\n", 3, "BtnMissingClick"},
        BadCase{"handler of another type", "  object E: TEdit\n    OnKeyDown = Known\n  end\n", 3, "does not fit"},
        BadCase{"duplicate name", "  object B: TButton\n  end\n  object B: TLabel\n  end\n", 4, "duplicate"},
        BadCase{"wrong value kind", "  object B: TButton\n    Width = 'wide'\n  end\n", 3, "needs an integer"},
        BadCase{"unknown enumeration value", "  Position = poSomewhere\n", 2, "poSomewhere"},
        BadCase{"missing reference", "  ActiveControl = Nowhere\n", 2, "Nowhere"},
        BadCase{"controls inside a label", "  object L: TLabel\n    object B: TButton\n    end\n  end\n", 2,
                "cannot hold"},
        BadCase{"missing picture", "  object I: TImage\n    Picture.File = 'no_such.bmp'\n  end\n", 3, "no_such.bmp"}));

// ---- modal nesting and termination ----

// A main form and three pages; each page opens the next; the deepest page's Cancel closes the
// main form. Every opener's code after its ShowModal runs, each with mrCancel.
const char* kPage = R"(object %s: T%s
  Caption = '%s'
  BorderIcons = []
  OnClose = FormClose
  object BtnOpen: TButton
    Caption = 'Open'
    OnClick = OpenClick
  end
  object BtnCancel: TButton
    Caption = 'Cancel'
    OnClick = CancelClick
  end
end
)";

std::string page(const std::string& name) {
  char buf[1024];
  std::snprintf(buf, sizeof buf, kPage, name.c_str(), name.c_str(), name.c_str());
  return buf;
}

struct Log {
  std::mutex mu;
  std::vector<std::string> lines;
  void add(const std::string& s) {
    std::lock_guard<std::mutex> l(mu);
    lines.push_back(s);
  }
  std::vector<std::string> get() {
    std::lock_guard<std::mutex> l(mu);
    return lines;
  }
};

TEST_F(VclUiTest, CancelAtTheDeepestOfThreeModalLevelsEndsEveryLevelAsCancelled) {
  Log log;
  TSlotForm<0>* mainF = nullptr;
  TSlotForm<1>* p1 = nullptr;
  TSlotForm<2>* p2 = nullptr;
  TSlotForm<3>* p3 = nullptr;
  TCustomForm* next[4];
  const char* names[] = {"MainF", "P1", "P2", "P3"};
  for (int i = 0; i < 4; ++i) {
    slotForms()[i] = {page(names[i]), [&, i](TCustomForm* f) {
                    f->RegisterHandlerFn<TCloseEvent>("FormClose", [&, i](TObject*, TCloseAction&) {
                      log.add(std::string(names[i]) + " OnClose");
                    });
                    f->RegisterHandlerFn<TNotifyEvent>("OpenClick", [&, i](TObject*) {
                      int r = next[i]->ShowModal();
                      log.add(std::string(names[i]) + " after ShowModal " + std::to_string(r));
                      if (i == 1) {
                        // After the end was asked for, no page opens any more.
                        int again = next[2]->ShowModal();
                        log.add("P1 second ShowModal " + std::to_string(again));
                      }
                    });
                    f->RegisterHandlerFn<TNotifyEvent>("CancelClick", [&](TObject*) { Application->MainForm->Close(); });
                  }};
  }
  UiThread t([&] {
    Application->Initialize();
    Application->Title = "Nesting";
    Application->CreateForm(mainF);
    Application->CreateForm(p1);
    Application->CreateForm(p2);
    Application->CreateForm(p3);
    next[0] = p1;
    next[1] = p2;
    next[2] = p3;
    next[3] = nullptr;
    Application->Run();
    log.add("Run returned");
    ResetApplicationForTesting();
    return 0;
  });
  ASSERT_TRUE(waitForForm("MainF")) << t.failure();
  ui.click(ui.control("MainF", "BtnOpen"));
  EXPECT_FALSE(ui.flag(ui.form("MainF"), "Enabled")) << "the opener is disabled under its modal page";
  ui.click(ui.control("P1", "BtnOpen"));
  ui.click(ui.control("P2", "BtnOpen"));
  EXPECT_FALSE(ui.canInput(ui.control("P2", "BtnOpen")));
  ui.click(ui.control("P3", "BtnCancel"));
  ASSERT_TRUE(t.join());
  EXPECT_EQ(log.get(), (std::vector<std::string>{"MainF OnClose", "P2 after ShowModal 2", "P1 after ShowModal 2",
                                                 "P1 second ShowModal 2", "MainF after ShowModal 2", "Run returned"}));
}

TEST_F(VclUiTest, CloseOfAModalPageRunsItsOnCloseAndCaNoneKeepsItOpen) {
  Log log;
  TSlotForm<0>* mainF = nullptr;
  TSlotForm<1>* p1 = nullptr;
  std::atomic<bool> refuse{true};
  slotForms()[0] = {page("MainF"), [&](TCustomForm* f) {
                  f->RegisterHandlerFn<TCloseEvent>("FormClose", [](TObject*, TCloseAction&) {});
                  f->RegisterHandlerFn<TNotifyEvent>("OpenClick", [&](TObject*) {
                    log.add("result " + std::to_string(p1->ShowModal()));
                  });
                  f->RegisterHandlerFn<TNotifyEvent>("CancelClick", [&](TObject*) { mainF->Close(); });
                }};
  slotForms()[1] = {page("P1"), [&](TCustomForm* f) {
                  f->RegisterHandlerFn<TCloseEvent>("FormClose", [&](TObject*, TCloseAction& a) {
                    log.add("P1 OnClose");
                    if (refuse) a = caNone;
                  });
                  f->RegisterHandlerFn<TNotifyEvent>("OpenClick", [&](TObject*) { p1->ModalResult = mrOk; });
                  f->RegisterHandlerFn<TNotifyEvent>("CancelClick", [&](TObject*) { p1->Close(); });
                }};
  UiThread t([&] {
    Application->CreateForm(mainF);
    Application->CreateForm(p1);
    Application->Run();
    ResetApplicationForTesting();
    return 0;
  });
  ASSERT_TRUE(waitForForm("MainF")) << t.failure();
  ui.click(ui.control("MainF", "BtnOpen"));
  ui.click(ui.control("P1", "BtnCancel"));
  EXPECT_TRUE(ui.flag(ui.form("P1"), "Visible")) << "caNone keeps the page";
  refuse = false;
  ui.click(ui.control("P1", "BtnOpen"));  // ModalResult = mrOk
  EXPECT_FALSE(ui.flag(ui.form("P1"), "Visible"));
  ui.click(ui.control("MainF", "BtnCancel"));
  ASSERT_TRUE(t.join());
  EXPECT_EQ(log.get(), (std::vector<std::string>{"P1 OnClose", "P1 OnClose", "result 1"}));
}

// The activation rule: a form's OnActivate runs when it becomes the active form by being
// shown or picked by the user; a modal page handing the activation back to its opener does
// not activate the opener again.
TEST_F(VclUiTest, OnActivateRunsOnRealActivationsOnlyNotWhenAModalPageCloses) {
  std::atomic<int> mainAct{0}, pageAct{0}, pageDeact{0};
  TSlotForm<0>* mainF = nullptr;
  TSlotForm<1>* p1 = nullptr;
  const char* dfm = R"(object %s: T%s
  Caption = '%s'
  OnActivate = FormActivate
  OnDeactivate = FormDeactivate
  object BtnOpen: TButton
    OnClick = OpenClick
  end
  object BtnCancel: TButton
    OnClick = CancelClick
  end
end
)";
  auto text = [&](const char* n) {
    char buf[512];
    std::snprintf(buf, sizeof buf, dfm, n, n, n);
    return std::string(buf);
  };
  slotForms()[0] = {text("MainF"), [&](TCustomForm* f) {
                  f->RegisterHandlerFn<TNotifyEvent>("FormActivate", [&](TObject*) { ++mainAct; });
                  f->RegisterHandlerFn<TNotifyEvent>("FormDeactivate", [](TObject*) {});
                  f->RegisterHandlerFn<TNotifyEvent>("OpenClick", [&](TObject*) { p1->ShowModal(); });
                  f->RegisterHandlerFn<TNotifyEvent>("CancelClick", [&](TObject*) { mainF->Close(); });
                }};
  slotForms()[1] = {text("P1"), [&](TCustomForm* f) {
                  f->RegisterHandlerFn<TNotifyEvent>("FormActivate", [&](TObject*) { ++pageAct; });
                  f->RegisterHandlerFn<TNotifyEvent>("FormDeactivate", [&](TObject*) { ++pageDeact; });
                  f->RegisterHandlerFn<TNotifyEvent>("OpenClick", [](TObject*) {});
                  f->RegisterHandlerFn<TNotifyEvent>("CancelClick", [&](TObject*) { p1->Close(); });
                }};
  UiThread t([&] {
    Application->CreateForm(mainF);
    Application->CreateForm(p1);
    Application->Run();
    ResetApplicationForTesting();
    return 0;
  });
  ASSERT_TRUE(waitForForm("MainF")) << t.failure();
  EXPECT_EQ(mainAct, 1) << "the first show activates the main form";
  for (int round = 1; round <= 2; ++round) {
    ui.click(ui.control("MainF", "BtnOpen"));
    EXPECT_EQ(pageAct, round);
    ui.click(ui.control("P1", "BtnCancel"));
    EXPECT_EQ(pageDeact, round);
    EXPECT_EQ(mainAct, 1) << "closing the page hands the activation back without OnActivate";
  }
  ui.click(ui.control("MainF", "BtnCancel"));
  ASSERT_TRUE(t.join());
}

// ---- timers in nested loops ----

TEST_F(VclUiTest, TimersFireInsideModalLoopsAndMessageBoxes) {
  std::atomic<int> ticks{0};
  TSlotForm<0>* mainF = nullptr;
  TSlotForm<1>* p1 = nullptr;
  slotForms()[0] = {R"(object MainF: TMainF
  Caption = 'Main'
  object BtnOpen: TButton
    OnClick = OpenClick
  end
  object Timer1: TTimer
    Interval = 1000
    OnTimer = Tick
  end
end
)",
                [&](TCustomForm* f) {
                  f->RegisterHandlerFn<TNotifyEvent>("Tick", [&](TObject*) { ++ticks; });
                  f->RegisterHandlerFn<TNotifyEvent>("OpenClick", [&](TObject*) { p1->ShowModal(); });
                }};
  slotForms()[1] = {R"(object P1: TP1
  Caption = 'Page'
  object BtnMsg: TButton
    OnClick = MsgClick
  end
  object BtnEnd: TButton
    OnClick = EndClick
  end
end
)",
                [&](TCustomForm* f) {
                  f->RegisterHandlerFn<TNotifyEvent>("MsgClick", [](TObject*) { ShowMessage("Searching"); });
                  f->RegisterHandlerFn<TNotifyEvent>("EndClick", [&](TObject*) { mainF->Close(); });
                }};
  UiThread t([&] {
    Application->Title = "Timer test";
    Application->CreateForm(mainF);
    Application->CreateForm(p1);
    Application->Run();
    ResetApplicationForTesting();
    return 0;
  });
  ASSERT_TRUE(waitForForm("MainF")) << t.failure();
  ui.click(ui.control("MainF", "BtnOpen"));
  int before = ticks;
  ui.runFor(3000);
  EXPECT_EQ(ticks - before, 3) << "ticks inside the modal page's loop";
  ui.click(ui.control("P1", "BtnMsg"));
  auto box = ui.topBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->caption, "Timer test");
  EXPECT_EQ(box->text, "Searching");
  EXPECT_EQ(box->buttons, "OK");
  before = ticks;
  ui.runFor(2000);
  EXPECT_EQ(ticks - before, 2) << "ticks while the message box is up";
  EXPECT_FALSE(ui.canInput(ui.control("P1", "BtnEnd"))) << "no input behind the box";
  ui.answerBox(IDOK);
  ui.click(ui.control("P1", "BtnEnd"));
  ASSERT_TRUE(t.join());
}

// ---- window procedures ----

TEST_F(VclTest, ReplacedWindowProcSeesPostedMessagesAndChainsTheRest) {
  auto* f = new TTestForm(Application, {"object W: TW\n  Caption = 'W'\nend\n", nullptr});
  UINT dialEvent = RegisterWindowMessageA("RasDialEvent");
  std::vector<UINT> mine, passed;
  TWndMethod saved = f->WindowProc;
  f->WindowProc = [&](TMessage& m) {
    if (m.Msg == dialEvent) {
      mine.push_back(static_cast<UINT>(m.WParam));
      return;
    }
    passed.push_back(m.Msg);
    saved(m);
  };
  f->Show();
  PostMessageA(f->Handle(), dialEvent, 7, 0);
  PostMessageA(f->Handle(), WM_CLOSE, 0, 0);  // the form's own procedure closes (hides) it
  Application->ProcessMessages();
  EXPECT_EQ(mine, std::vector<UINT>{7});
  EXPECT_NE(std::find(passed.begin(), passed.end(), WM_CLOSE), passed.end());
  EXPECT_FALSE(f->Visible) << "WM_CLOSE reached the saved procedure";
}

TEST_F(VclTest, ExceptionInAHandlerShowsTheStandardBoxAndTheLoopGoesOn) {
  auto* f = new TTestForm(Application, {"object W: TW\n  object B: TButton\n    OnClick = Boom\n  end\nend\n",
                                        [](TCustomForm* form) {
                                          form->RegisterHandlerFn<TNotifyEvent>("Boom", [](TObject*) {
                                            throw ERegistryException("Invalid data type for 'Server Address'");
                                          });
                                        }});
  Application->Title = "Tavo PRN WIZARD";
  std::string seen;
  Application->OnException = [&](TObject*, const std::exception& e) { seen = e.what(); };
  f->Show();
  post(f->Find<TButton>("B"), click());
  EXPECT_EQ(seen, "Invalid data type for 'Server Address'");
}

}  // namespace
}  // namespace vcltest
