// Controls: dialog keys and key preview, Alt mnemonics, tab order, program-made changes,
// list view sorting, string lists.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "desktop/headless/headless.h"
#include "vcl_test_support.h"

namespace vcltest {
namespace {

const char* kDialog = R"(object Dlg: TDlg
  Caption = 'Dialog'
  KeyPreview = True
  OnKeyDown = FormKeyDown
  object lblName: TLabel
    Caption = '&Name:'
    FocusControl = edtName
  end
  object edtName: TEdit
    TabOrder = 0
  end
  object edtHost: TEdit
    TabOrder = 1
  end
  object btnOK: TButton
    Caption = '&OK'
    Default = True
    TabOrder = 2
    OnClick = OKClick
  end
  object btnCancel: TButton
    Caption = '&Cancel'
    Cancel = True
    TabOrder = 3
    OnClick = CancelClick
  end
end
)";

class Keys : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    f = new TTestForm(Application, {kDialog, [this](TCustomForm* form) {
                                      form->RegisterHandlerFn<TKeyEvent>("FormKeyDown", [this](TObject*, WORD& k, TShiftState s) {
                                        log.push_back("key " + std::to_string(k) + (s.Contains(ssAlt) ? " alt" : ""));
                                      });
                                      form->RegisterHandlerFn<TNotifyEvent>("OKClick", [this](TObject*) { log.push_back("OK"); });
                                      form->RegisterHandlerFn<TNotifyEvent>("CancelClick", [this](TObject*) { log.push_back("Cancel"); });
                                    }});
    f->Show();
    name = f->Find<TEdit>("edtName");
    host = f->Find<TEdit>("edtHost");
    ok = f->Find<TButton>("btnOK");
  }
  TTestForm* f = nullptr;
  TEdit* name = nullptr;
  TEdit* host = nullptr;
  TButton* ok = nullptr;
  std::vector<std::string> log;
};

TEST_F(Keys, DefaultAndCancelButtonsTakeEnterAndEscBeforeTheFormsKeyHandler) {
  EXPECT_EQ(f->ActiveControl.get(), name) << "the first control in tab order has the focus";
  post(f, key(VK_RETURN));
  post(f, key(VK_ESCAPE));
  post(f, key(VK_F1));
  EXPECT_EQ(log, (std::vector<std::string>{"OK", "Cancel", "key 112"}));
}

TEST_F(Keys, EnterReachesTheFormWhenTheDefaultButtonCannotTakeIt) {
  ok->Enabled = false;
  post(f, key(VK_RETURN));
  EXPECT_EQ(log, (std::vector<std::string>{"key 13"}));
}

TEST_F(Keys, EnterOnAFocusedButtonClicksThatButton) {
  f->Find<TButton>("btnCancel")->SetFocus();
  post(f, key(VK_RETURN));
  EXPECT_EQ(log, (std::vector<std::string>{"Cancel"}));
}

TEST_F(Keys, AltLetterClicksTheButtonOrFocusesTheLabelsControl) {
  host->SetFocus();
  post(f, key('N', false, false, true));
  EXPECT_EQ(f->ActiveControl.get(), name) << "the label's mnemonic focuses its control";
  post(f, key('O', false, false, true));
  post(f, key('Z', false, false, true));  // nothing underlines Z
  EXPECT_EQ(log, (std::vector<std::string>{"key 78 alt", "key 79 alt", "OK", "key 90 alt"}));
}

TEST_F(Keys, TabMovesTheFocusInTabOrderSkippingWhatCannotTakeIt) {
  std::vector<std::string> order;
  ok->Enabled = false;
  for (int i = 0; i < 4; ++i) {
    post(f, key(VK_TAB));
    order.push_back(f->ActiveControl.get()->Name.get().str());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"edtHost", "btnCancel", "edtName", "edtHost"}));
  post(f, key(VK_TAB, true));
  EXPECT_EQ(f->ActiveControl.get(), name);
}

TEST_F(Keys, AFocusedControlThatIsDisabledOrHiddenPassesTheFocusOnInTabOrder) {
  host->SetFocus();
  host->Enabled = false;
  EXPECT_EQ(f->ActiveControl.get(), ok) << "the next control in tab order, not the first";
  ok->Visible = false;
  EXPECT_EQ(f->ActiveControl.get(), f->Find<TButton>("btnCancel"));
  f->Find<TButton>("btnCancel")->Enabled = false;
  EXPECT_EQ(f->ActiveControl.get(), name) << "round to the start";
}

TEST_F(Keys, TypedCharactersRespectMaxLength) {
  name->MaxLength = 3;
  desktop::Input c;
  c.kind = desktop::InputKind::Char;
  c.text = "abcd";
  post(name, c);
  EXPECT_EQ(name->Text, "abc");
  name->SelectAll();
  c.text = "x";
  post(name, c);
  EXPECT_EQ(name->Text, "x") << "typing replaces the selection";
}

// ---- program-made changes ----

const char* kChoices = R"(object C: TC
  Caption = 'Choices'
  object CheckBox1: TCheckBox
    Checked = True
    OnClick = CheckClick
  end
  object Rb1: TRadioButton
    OnClick = RadioClick
  end
  object Rb2: TRadioButton
    OnClick = RadioClick
  end
  object cb: TComboBox
    Style = csDropDownList
    Items.Strings = (
      'Make New Connection'
      'Dial-up')
    OnChange = ComboChange
    OnClick = ComboClick
  end
end
)";

TEST_F(VclTest, CheckedFromTheProgramClicksOnlyOnAChangeAndItemIndexRunsNoChange) {
  std::vector<std::string> log;
  auto* f = new TTestForm(Application, {kChoices, [&](TCustomForm* form) {
                                          form->RegisterHandlerFn<TNotifyEvent>("CheckClick", [&](TObject*) { log.push_back("check"); });
                                          form->RegisterHandlerFn<TNotifyEvent>("RadioClick", [&](TObject* s) {
                                            log.push_back("radio " + static_cast<TRadioButton*>(s)->Name.get().str());
                                          });
                                          form->RegisterHandlerFn<TNotifyEvent>("ComboChange", [&](TObject*) { log.push_back("change"); });
                                          form->RegisterHandlerFn<TNotifyEvent>("ComboClick", [&](TObject*) { log.push_back("click"); });
                                        }});
  EXPECT_TRUE(log.empty()) << "loading runs no handler";
  auto* check = f->Find<TCheckBox>("CheckBox1");
  check->Checked = true;  // no change
  check->Checked = false;
  auto* rb1 = f->Find<TRadioButton>("Rb1");
  auto* rb2 = f->Find<TRadioButton>("Rb2");
  rb1->Checked = true;
  rb2->Checked = true;
  EXPECT_FALSE(rb1->Checked) << "radio buttons of one parent exclude each other";
  EXPECT_TRUE(rb2->TabStop) << "the checked radio button is the tab stop";
  auto* cb = f->Find<TComboBox>("cb");
  cb->ItemIndex = 0;
  EXPECT_EQ(cb->Text, "Make New Connection");
  EXPECT_EQ(log, (std::vector<std::string>{"check", "radio Rb1", "radio Rb2"}));
  f->Show();
  desktop::Input sel;
  sel.kind = desktop::InputKind::Select;
  sel.index = 1;
  post(cb, sel);
  EXPECT_EQ(log.back(), "change") << "the user's choice runs OnClick, then OnChange";
  EXPECT_EQ(log[log.size() - 2], "click");
  EXPECT_EQ(cb->ItemIndex.get(), 1);
}

// A control's TabOrder is its place among the windowed children of its parent (labels have
// none); taking a place moves the others, and the desktop hears every new number.
TEST_F(VclTest, TabOrderIsThePlaceInTheParentsTabListAndTakingOneMovesTheOthers) {
  auto* f = new TTestForm(Application, {R"(object T: TT
  object Label1: TLabel
    Caption = 'first'
  end
  object Edit1: TEdit
    TabOrder = 2
  end
  object Edit2: TEdit
  end
  object Edit3: TEdit
    TabOrder = 0
  end
  object Edit4: TEdit
  end
end
)", nullptr});
  f->HandleNeeded();
  const char* names[] = {"Edit1", "Edit2", "Edit3", "Edit4"};
  auto orders = [&] {
    std::vector<int> own, published;
    for (const char* n : names) {
      auto* e = f->Find<TEdit>(n);
      own.push_back(e->TabOrder);
      published.push_back(static_cast<int>(ui.prop(e->ElementId(), "TabOrder").asInt(-1)));
    }
    EXPECT_EQ(own, published);
    return own;
  };
  // The resource's numbers first, then the controls without one in the order they were made.
  EXPECT_EQ(orders(), (std::vector<int>{1, 2, 0, 3}));
  f->Find<TEdit>("Edit4")->TabOrder = 0;
  EXPECT_EQ(orders(), (std::vector<int>{2, 3, 1, 0}));
  f->Find<TEdit>("Edit3")->TabOrder = 9;  // past the end: the last place
  EXPECT_EQ(orders(), (std::vector<int>{1, 2, 3, 0}));
  // Controls the program adds come last, in the order they were added; a control moved to
  // another parent comes last there.
  auto* added1 = new TEdit(f);
  added1->Parent = f;
  auto* added2 = new TEdit(f);
  added2->Parent = f;
  const auto list = f->TabList();
  ASSERT_EQ(list.size(), 6u);
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->TabOrder.get(), static_cast<int>(i));
  EXPECT_EQ(orders(), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(added1->TabOrder.get(), 4);
  EXPECT_EQ(added2->TabOrder.get(), 5);
  auto* panel = new TPanel(f);
  panel->Parent = f;
  auto* inPanel = new TEdit(f);
  inPanel->Parent = panel;
  f->Find<TEdit>("Edit4")->Parent = panel;
  EXPECT_EQ(panel->TabList(), (std::vector<TWinControl*>{inPanel, f->Find<TEdit>("Edit4")}));
  EXPECT_EQ(f->Find<TEdit>("Edit4")->TabOrder.get(), 1);
}

// What a form tells the desktop when its windows are made, in order: an element's properties
// come after the element and before anything about the next one, and the form's own
// properties that follow its children's come after them, as each was said.
class RecordingDesktop : public desktop::HeadlessDesktop {
 public:
  desktop::ElementId create(desktop::ElementId parent, const std::string& kind, const std::string& name,
                            HWND hwnd) override {
    const desktop::ElementId id = HeadlessDesktop::create(parent, kind, name, hwnd);
    log.push_back("create " + name);
    names[id] = name;
    return id;
  }
  void set(desktop::ElementId id, const std::string& property, const desktop::Value& value) override {
    log.push_back(names[id] + "." + property);
    HeadlessDesktop::set(id, property, value);
  }
  void setMany(desktop::ElementId id, const PropertyList& properties) override {
    for (const auto& [property, value] : properties) log.push_back(names[id] + "." + std::string(property));
    HeadlessDesktop::setMany(id, properties);
  }
  std::vector<std::string> log;
  std::map<desktop::ElementId, std::string> names;
};

TEST_F(VclTest, AFormTellsTheDesktopEachElementBeforeItsPropertiesInTheOrderSaid) {
  auto owned = std::make_unique<RecordingDesktop>();
  RecordingDesktop* rec = owned.get();
  desktop::install(std::move(owned));
  auto* f = new TTestForm(Application, {R"(object Rec: TRec
  Caption = 'Recorded'
  object Panel1: TPanel
    Caption = 'outer'
    object Check1: TCheckBox
      Caption = 'inner'
    end
  end
  object Label1: TLabel
    Caption = 'after the panel'
  end
end
)", nullptr});
  f->HandleNeeded();
  auto at = [&](const std::string& entry) {
    auto it = std::find(rec->log.begin(), rec->log.end(), entry);
    EXPECT_NE(it, rec->log.end()) << entry;
    return it - rec->log.begin();
  };
  EXPECT_LT(at("create Rec"), at("Rec.Caption"));
  EXPECT_LT(at("Rec.Caption"), at("create Panel1"));
  EXPECT_LT(at("create Panel1"), at("Panel1.Caption"));
  EXPECT_LT(at("Panel1.Caption"), at("create Check1"));
  EXPECT_LT(at("create Check1"), at("Check1.Caption"));
  EXPECT_LT(at("Check1.Caption"), at("Panel1.BevelOuter")) << "the panel's own properties after its child's";
  EXPECT_LT(at("Panel1.BevelOuter"), at("create Label1"));
  EXPECT_LT(at("create Label1"), at("Label1.Caption"));
  EXPECT_LT(at("Label1.Caption"), at("Rec.BorderIcons")) << "the form's own properties after its children's";
  // No property reaches the desktop before its element.
  std::set<std::string> made;
  for (const std::string& entry : rec->log) {
    if (entry.rfind("create ", 0) == 0) made.insert(entry.substr(7));
    else EXPECT_TRUE(made.count(entry.substr(0, entry.find('.')))) << entry;
  }
  // Later changes reach the desktop at once, one by one.
  rec->log.clear();
  f->Find<TLabel>("Label1")->Caption = "changed";
  EXPECT_EQ(rec->log, std::vector<std::string>{"Label1.Caption"});
  EXPECT_EQ(ui.prop(f->Find<TLabel>("Label1")->ElementId(), "Caption").asString(), "changed");
  EXPECT_EQ(ui.prop(f->Find<TCheckBox>("Check1")->ElementId(), "Caption").asString(), "inner");
}

// ---- list view ----

TEST_F(VclTest, ListViewSortsWithOnCompareStablyAndRunsOnInsertAsRowsAreAdded) {
  auto* f = new TTestForm(Application, {R"(object L: TL
  object lv: TListView
    ViewStyle = vsReport
    OnInsert = LvInsert
    OnCompare = LvCompare
    OnColumnClick = LvColumn
    Columns = <
      item
        Width = 20
      end
      item
        Caption = 'Printer'
      end>
  end
end
)",
                                        [](TCustomForm* form) {
                                          form->RegisterHandlerFn<TLVNotifyEvent>("LvInsert", [form](TObject*, TListItem* it) {
                                            auto* lv = static_cast<TListView*>(it->ListView.get());
                                            if (!lv->ItemFocused) lv->ItemFocused = lv->Items->Item(0);
                                            form->Tag = form->Tag + 1;
                                          });
                                          form->RegisterHandlerFn<TLVCompareEvent>(
                                              "LvCompare", [](TObject*, TListItem* a, TListItem* b, int, int& c) {
                                                bool pa = !a->SubItems->Strings(0).IsEmpty(), pb = !b->SubItems->Strings(0).IsEmpty();
                                                c = pa == pb ? 0 : (pa ? -1 : 1);
                                              });
                                          form->RegisterHandlerFn<TLVColumnClickEvent>(
                                              "LvColumn", [form](TObject*, TListColumn* col) { form->Tag = 100 + col->Index; });
                                        }});
  auto* lv = f->Find<TListView>("lv");
  const char* rows[][2] = {{"A", ""}, {"B", "printer b"}, {"C", "printer c"}, {"D", ""}};
  for (auto& r : rows) {
    TListItem* it = lv->Items->Add();
    it->Caption = r[0];
    it->SubItems->Add(r[1]);
  }
  EXPECT_EQ(f->Tag.get(), 4);
  lv->AlphaSort();
  std::string order;
  for (int i = 0; i < lv->Items->Count(); ++i) order += lv->Items->Item(i)->Caption.get().str();
  EXPECT_EQ(order, "BCAD") << "rows with a printer first, equal rows keep their order";
  EXPECT_EQ(lv->ItemFocused.get()->Caption, "A") << "the focus stays on its row after the sort";
  // CustomSort with a function of the library's comparison type.
  lv->CustomSort([](LPARAM a, LPARAM b, LPARAM) {
    return CompareText(reinterpret_cast<TListItem*>(b)->Caption, reinterpret_cast<TListItem*>(a)->Caption);
  }, 0);
  order.clear();
  for (int i = 0; i < lv->Items->Count(); ++i) order += lv->Items->Item(i)->Caption.get().str();
  EXPECT_EQ(order, "DCBA");
  f->Show();
  desktop::Input col;
  col.kind = desktop::InputKind::ColumnClick;
  col.index = 1;
  post(lv, col);
  EXPECT_EQ(f->Tag.get(), 101);
  lv->Selected = lv->Items->Item(2);
  EXPECT_EQ(lv->Selected.get()->Caption, "B");
  EXPECT_EQ(lv->SelCount.get(), 1);
}

// ---- string lists ----

TEST(Strings, IndexOfIgnoresCaseAndTextRoundTrips) {
  TStringList l;
  l.Add("Alpha");
  l.Add("beta");
  EXPECT_EQ(l.IndexOf("BETA"), 1);
  EXPECT_EQ(l.IndexOf("gamma"), -1);
  l.Text = "one\r\ntwo\nthree";
  EXPECT_EQ(l.Count, 3);
  EXPECT_EQ(l.Text, "one\r\ntwo\r\nthree\r\n");
  l.CommaText = "a,\"b c\",\"d\"\"e\"";
  EXPECT_EQ(l[1], "b c");
  EXPECT_EQ(l[2], "d\"e");
  EXPECT_EQ(l.CommaText, "a,\"b c\",\"d\"\"e\"");
  TStringList s;
  s.Sorted = true;
  s.Add("b");
  s.Add("A");
  s.Add("a");  // duplicates ignored by default
  EXPECT_EQ(s.Count, 2);
  EXPECT_EQ(s[0], "A");
}

}  // namespace
}  // namespace vcltest
