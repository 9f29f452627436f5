// Layout and the remaining controls: Align and Anchors when the form is resized, OnResize,
// button kinds and modal results, page controls, status bars and list boxes.
#include <vector>

#include "vcl_test_support.h"

namespace vcltest {
namespace {

// A sizeable form adds 8 x 27 pixels around its client area: 400 x 300 inside.
const char* kLayout = R"(object Lay: TLay
  Width = 408
  Height = 327
  OnResize = FormResize
  object Second: TPanel
    Top = 50
    Height = 30
    Align = alTop
  end
  object First: TPanel
    Top = 0
    Height = 40
    Align = alTop
  end
  object Status: TStatusBar
    Top = 281
    Height = 19
    Align = alBottom
    SimplePanel = True
    SimpleText = 'No Virtual Private Connection'
  end
  object Buttons: TPanel
    Top = 240
    Width = 400
    Height = 41
    Align = alBottom
    object BtnHelp: TButton
      Left = 320
      Top = 8
      Width = 75
      Height = 25
      Anchors = [akTop, akRight]
    end
  end
  object List: TListView
    Align = alClient
  end
  object BtnClose: TButton
    Left = 300
    Top = 200
    Width = 75
    Height = 25
    Anchors = [akRight, akBottom]
  end
  object Edit1: TEdit
    Left = 10
    Top = 100
    Width = 200
    Height = 21
    Anchors = [akLeft, akTop, akRight]
  end
  object Fixed: TButton
    Left = 10
    Top = 200
    Width = 75
    Height = 25
  end
end
)";

struct Box {
  int left, top, width, height;
  bool operator==(const Box& o) const {
    return left == o.left && top == o.top && width == o.width && height == o.height;
  }
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.left << ", " << b.top << ", " << b.width << ", " << b.height << ")";
}
Box boxOf(TControl* c) { return {c->Left, c->Top, c->Width, c->Height}; }

TEST_F(VclTest, AlignedControlsFillTheClientAreaAndAnchoredOnesFollowTheirEdges) {
  int resized = 0;
  auto* f = new TTestForm(Application, {kLayout, [&](TCustomForm* form) {
                                          form->RegisterHandlerFn<TNotifyEvent>("FormResize", [&](TObject*) { ++resized; });
                                        }});
  ASSERT_EQ(f->ClientWidth.get(), 400);
  ASSERT_EQ(f->ClientHeight.get(), 300);
  // Aligned controls stack in the order of their position towards their side, not of the
  // resource.
  EXPECT_EQ(boxOf(f->Find<TPanel>("First")), (Box{0, 0, 400, 40}));
  EXPECT_EQ(boxOf(f->Find<TPanel>("Second")), (Box{0, 40, 400, 30}));
  EXPECT_EQ(boxOf(f->Find<TStatusBar>("Status")), (Box{0, 281, 400, 19}));
  EXPECT_EQ(boxOf(f->Find<TPanel>("Buttons")), (Box{0, 240, 400, 41}));
  EXPECT_EQ(boxOf(f->Find<TListView>("List")), (Box{0, 70, 400, 170}));
  EXPECT_EQ(boxOf(f->Find<TButton>("BtnHelp")), (Box{320, 8, 75, 25}));
  EXPECT_EQ(resized, 0) << "loading runs no OnResize";

  f->Show();
  EXPECT_EQ(resized, 1) << "the first show";
  f->SetBounds(f->Left, f->Top, 508, 427);  // 100 pixels more each way
  EXPECT_EQ(resized, 2);
  EXPECT_EQ(boxOf(f->Find<TPanel>("First")), (Box{0, 0, 500, 40}));
  EXPECT_EQ(boxOf(f->Find<TStatusBar>("Status")), (Box{0, 381, 500, 19}));
  EXPECT_EQ(boxOf(f->Find<TPanel>("Buttons")), (Box{0, 340, 500, 41}));
  EXPECT_EQ(boxOf(f->Find<TListView>("List")), (Box{0, 70, 500, 270}));
  EXPECT_EQ(boxOf(f->Find<TButton>("BtnHelp")), (Box{420, 8, 75, 25})) << "inside an aligned panel that grew";
  EXPECT_EQ(boxOf(f->Find<TButton>("BtnClose")), (Box{400, 300, 75, 25})) << "right and bottom edges kept";
  EXPECT_EQ(boxOf(f->Find<TEdit>("Edit1")), (Box{10, 100, 300, 21})) << "both side edges kept: wider";
  EXPECT_EQ(boxOf(f->Find<TButton>("Fixed")), (Box{10, 200, 75, 25})) << "left and top by default";
  f->SetBounds(f->Left, f->Top, 508, 427);
  EXPECT_EQ(resized, 2) << "no change of size, no OnResize";

  // A hidden aligned control gives its room to the others and takes its place back when shown.
  f->Find<TPanel>("First")->Visible = false;
  EXPECT_EQ(boxOf(f->Find<TPanel>("Second")), (Box{0, 0, 500, 30}));
  EXPECT_EQ(boxOf(f->Find<TListView>("List")), (Box{0, 30, 500, 310}));
  f->Find<TPanel>("First")->Visible = true;
  EXPECT_EQ(boxOf(f->Find<TPanel>("First")), (Box{0, 0, 500, 40}));
  EXPECT_EQ(boxOf(f->Find<TPanel>("Second")), (Box{0, 40, 500, 30}));
  // A size the side does not allow is taken back, and the children end where they were.
  f->Find<TPanel>("Buttons")->Width = 200;
  EXPECT_EQ(boxOf(f->Find<TPanel>("Buttons")), (Box{0, 340, 500, 41}));
  EXPECT_EQ(boxOf(f->Find<TButton>("BtnHelp")), (Box{420, 8, 75, 25}));
  f->Find<TPanel>("Buttons")->Height = 51;
  EXPECT_EQ(boxOf(f->Find<TPanel>("Buttons")), (Box{0, 330, 500, 51}));
  EXPECT_EQ(boxOf(f->Find<TListView>("List")), (Box{0, 70, 500, 260}));

  auto status = ui.control("Lay", "Status");
  EXPECT_EQ(ui.text(status, "SimpleText"), "No Virtual Private Connection");
  f->Find<TStatusBar>("Status")->SimpleText = "Virtual Private Connection: Office";
  EXPECT_EQ(ui.text(status, "SimpleText"), "Virtual Private Connection: Office");
  EXPECT_EQ(ui.integer(ui.control("Lay", "List"), "Width"), 500) << "the desktop sees the new bounds";
}

// ---- buttons and modal results ----

const char* kButtons = R"(object Dlg: TDlg
  object BtnOK: TBitBtn
    Kind = bkOK
  end
  object BtnCancel: TBitBtn
    Caption = '&Abbrechen'
    Kind = bkCancel
  end
  object BtnRetry: TButton
    ModalResult = 4
  end
  object BtnPlain: TButton
  end
end
)";

TEST_F(VclTest, ButtonKindsSetDefaultCancelCaptionAndModalResult) {
  auto* f = new TTestForm(Application, {kButtons, nullptr});
  auto* ok = f->Find<TBitBtn>("BtnOK");
  auto* cancel = f->Find<TBitBtn>("BtnCancel");
  EXPECT_EQ(ok->Caption, "OK");
  EXPECT_TRUE(ok->Default);
  EXPECT_EQ(ok->ModalResult.get(), mrOk);
  EXPECT_EQ(cancel->Caption, "&Abbrechen") << "a caption of the resource stays";
  EXPECT_TRUE(cancel->Cancel);
  EXPECT_EQ(cancel->ModalResult.get(), mrCancel);
  f->Show();

  struct Case {
    const char* what;
    desktop::Input input;
    TControl* target;
    int result;
  };
  const Case cases[] = {
      {"Enter", key(VK_RETURN), f, mrOk},
      {"Esc", key(VK_ESCAPE), f, mrCancel},
      {"a click on a button with a result", click(), f->Find<TButton>("BtnRetry"), mrRetry},
      {"a click on a plain button", click(), f->Find<TButton>("BtnPlain"), mrNone},
  };
  for (const Case& c : cases) {
    f->ModalResult = 99;
    post(c.target, c.input);
    EXPECT_EQ(f->ModalResult.get(), c.result) << c.what;
  }
}

// ---- page control ----

const char* kPages = R"(object Props: TProps
  object Pages: TPageControl
    ActivePage = TabGeneral
    OnChange = PagesChange
    object TabGeneral: TTabSheet
      Caption = 'General'
    end
    object TabOptions: TTabSheet
      Caption = 'Options'
    end
    object TabSecurity: TTabSheet
      Caption = 'Security'
    end
  end
end
)";

TEST_F(VclTest, PageControlShowsOnlyTheActiveSheetAndTheProgramsChoiceRunsNoOnChange) {
  int changes = 0;
  auto* f = new TTestForm(Application, {kPages, [&](TCustomForm* form) {
                                          form->RegisterHandlerFn<TNotifyEvent>("PagesChange", [&](TObject*) { ++changes; });
                                        }});
  auto* pages = f->Find<TPageControl>("Pages");
  auto* options = f->Find<TTabSheet>("TabOptions");
  f->Show();
  auto visible = [&] {
    std::string v;
    for (int i = 0; i < pages->PageCount(); ++i)
      if (pages->Pages(i)->Visible) v += pages->Pages(i)->Caption.get().str() + " ";
    return v;
  };
  EXPECT_EQ(visible(), "General ");
  pages->ActivePage = options;
  EXPECT_EQ(visible(), "Options ");
  EXPECT_EQ(pages->ActivePageIndex.get(), 1);
  EXPECT_EQ(changes, 0);
  auto el = ui.control("Props", "Pages");
  EXPECT_EQ(ui.text(el, "ActivePage"), "TabOptions");

  f->Find<TTabSheet>("TabGeneral")->TabVisible = false;
  EXPECT_EQ(ui.list(el, "Tabs"), (desktop::StringList{"Options", "Security"}));
  EXPECT_EQ(pages->TabIndex.get(), 0) << "counted among the visible tabs";
  EXPECT_EQ(pages->ActivePageIndex.get(), 1) << "counted among all pages";

  desktop::Input pick;
  pick.kind = desktop::InputKind::Select;
  pick.index = 1;  // the user picks the second visible tab
  post(pages, pick);
  EXPECT_EQ(pages->ActivePage.get(), f->Find<TTabSheet>("TabSecurity"));
  EXPECT_EQ(changes, 1);
}

// ---- list box ----

TEST_F(VclTest, ListBoxItemIndexFromTheProgramRunsNoClickTheUsersChoiceDoes) {
  std::vector<int> clicks;
  auto* f = new TTestForm(Application, {R"(object L: TL
  object lb: TListBox
    Items.Strings = (
      'LPT1:'
      'Remote Port'
      'FILE:')
    OnClick = LbClick
  end
end
)",
                                        [&](TCustomForm* form) {
                                          form->RegisterHandlerFn<TNotifyEvent>("LbClick", [&](TObject* s) {
                                            clicks.push_back(static_cast<TListBox*>(s)->ItemIndex.get());
                                          });
                                        }});
  auto* lb = f->Find<TListBox>("lb");
  EXPECT_EQ(lb->ItemIndex.get(), -1);
  lb->ItemIndex = 1;
  EXPECT_TRUE(clicks.empty());
  f->Show();
  EXPECT_EQ(ui.integer(ui.control("L", "lb"), "ItemIndex"), 1);
  desktop::Input sel;
  sel.kind = desktop::InputKind::Select;
  sel.index = 2;
  post(lb, sel);
  EXPECT_EQ(clicks, std::vector<int>{2});
  lb->Items->Delete(2);
  EXPECT_EQ(lb->ItemIndex.get(), -1) << "the selected row went";
  EXPECT_EQ(ui.list(ui.control("L", "lb")), (desktop::StringList{"LPT1:", "Remote Port"}));
}

// ---- keys without preview ----

TEST_F(VclTest, WithoutKeyPreviewTheFormSeesNoKeysOfAFocusedControlButItsButtonsStillDo) {
  std::vector<std::string> log;
  auto* f = new TTestForm(Application, {R"(object K: TK
  OnKeyDown = FormKeyDown
  object Edit1: TEdit
  end
  object BtnOK: TButton
    Default = True
    OnClick = OKClick
  end
end
)",
                                        [&](TCustomForm* form) {
                                          form->RegisterHandlerFn<TKeyEvent>("FormKeyDown", [&](TObject*, WORD& k, TShiftState) {
                                            log.push_back("form " + std::to_string(k));
                                          });
                                          form->RegisterHandlerFn<TNotifyEvent>("OKClick", [&](TObject*) { log.push_back("OK"); });
                                        }});
  f->Show();
  ASSERT_EQ(f->ActiveControl.get(), f->Find<TEdit>("Edit1"));
  post(f, key(VK_F1));
  post(f, key(VK_RETURN));
  EXPECT_EQ(log, (std::vector<std::string>{"OK"}));
  f->KeyPreview = true;
  post(f, key(VK_F1));
  EXPECT_EQ(log.back(), "form 112");
}

}  // namespace
}  // namespace vcltest
