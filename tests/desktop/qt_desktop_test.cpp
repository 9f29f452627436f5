// The Qt desktop driven through the Desktop interface alone, offscreen: windows and controls
// take what the class library publishes, and what a person does comes back as input records.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "desktop/qt/qt_desktop.h"
#include "desktop/qt/widgets.h"
#include "support/fresh_root.h"
#include "win32/user32.h"
#include "win32/user32_host.h"

namespace {

using desktop::ElementId;
using desktop::Input;
using desktop::InputKind;
using desktop::Value;
namespace fs = std::filesystem;

LRESULT CALLBACK plainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class QtDesktopTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    root_ = new simhost::testing::FreshRoot(std::nullopt, "qt-desktop");  // one root for the suite
    setenv("SIMHOST_SCREENSHOTS", (root_->dir() / "shots").c_str(), 1);
    auto d = std::make_unique<desktop::qt::QtDesktop>();
    qt_ = d.get();
    desktop::install(std::move(d));
    unsetenv("SIMHOST_SCREENSHOTS");
    WNDCLASSA wc{};
    wc.lpfnWndProc = plainProc;
    wc.lpszClassName = "QtDesktopTestWindow";
    RegisterClassA(&wc);
  }
  static void TearDownTestSuite() {
    desktop::install(nullptr);
    qt_ = nullptr;
    delete root_;
    root_ = nullptr;
  }
  void SetUp() override {
    hwnd_ = CreateWindowExA(0, "QtDesktopTestWindow", "test", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_NE(hwnd_, nullptr);
  }
  void TearDown() override {
    for (ElementId id : made_) qt_->destroy(id);
    qt_->processEvents();
    drain();
    DestroyWindow(hwnd_);
  }

  ElementId make(ElementId parent, const std::string& kind, const std::string& name,
                 std::initializer_list<std::pair<const char*, Value>> props = {}) {
    ElementId id = qt_->create(parent, kind, name, hwnd_);
    if (parent == 0) made_.push_back(id);
    for (auto& [p, v] : props) qt_->set(id, p, v);
    return id;
  }
  ElementId form(std::initializer_list<std::pair<const char*, Value>> props = {}) {
    ElementId f = make(0, "TTestForm", "TestForm",
                       {{"Left", 10}, {"Top", 20}, {"Width", 400}, {"Height", 300}, {"Caption", "Test form"}});
    for (auto& [p, v] : props) qt_->set(f, p, v);
    return f;
  }
  void show(ElementId f) {
    qt_->set(f, "Visible", true);
    qt_->processEvents();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(qt_->widget(f)));
  }
  template <class T = QWidget>
  T* w(ElementId id) {
    return qobject_cast<T*>(qt_->widget(id));
  }
  // The input records posted to the test window since the last call.
  std::vector<Input> drain() {
    qt_->processEvents();
    std::vector<Input> out;
    MSG msg;
    while (PeekMessageA(&msg, hwnd_, desktop::WM_DESKTOP_INPUT, desktop::WM_DESKTOP_INPUT, PM_REMOVE))
      if (auto in = win32::takeDesktopInput(msg.wParam)) out.push_back(*in);
    return out;
  }

  static desktop::qt::QtDesktop* qt_;
  static simhost::testing::FreshRoot* root_;
  HWND hwnd_ = nullptr;
  std::vector<ElementId> made_;
};

desktop::qt::QtDesktop* QtDesktopTest::qt_ = nullptr;
simhost::testing::FreshRoot* QtDesktopTest::root_ = nullptr;

TEST_F(QtDesktopTest, FormFrameFollowsBorderStyleAndIcons) {
  struct Case {
    int borderStyle;
    const char* icons;
    int clientW, clientH;
    bool fixed, closeBox, minBox;
  } cases[] = {
      {2, "[biSystemMenu, biMinimize, biMaximize]", 392, 273, false, true, true},  // bsSizeable
      {3, "[biSystemMenu]", 394, 275, true, true, false},                          // bsDialog
      {1, "[biSystemMenu, biMinimize]", 394, 275, true, true, true},               // bsSingle
      {3, "[]", 394, 275, true, false, false},                                     // no border icons
      {0, "[biSystemMenu]", 400, 300, true, false, false},                         // bsNone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.borderStyle) + " " + c.icons);
    ElementId f = form({{"BorderStyle", c.borderStyle}, {"BorderIcons", c.icons}});
    show(f);
    QWidget* win = w(f);
    ASSERT_TRUE(win && win->isWindow() && win->isVisible());
    EXPECT_EQ(win->windowTitle(), "Test form");
    EXPECT_EQ(win->size(), QSize(c.clientW, c.clientH));
    EXPECT_EQ(win->minimumSize() == win->maximumSize(), c.fixed);
    Qt::WindowFlags fl = win->windowFlags();
    if (c.borderStyle != 0) {
      EXPECT_EQ(bool(fl & Qt::WindowCloseButtonHint), c.closeBox);
      EXPECT_EQ(bool(fl & Qt::WindowMinimizeButtonHint), c.minBox);
    } else {
      EXPECT_TRUE(fl & Qt::FramelessWindowHint);
    }
    qt_->set(f, "Visible", false);
    qt_->processEvents();
    EXPECT_FALSE(win->isVisible());
  }
}

TEST_F(QtDesktopTest, ScreenCentredFormIsCentred) {
  ElementId f = form({{"Position", 4}});
  show(f);
  QRect scr = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_NEAR(w(f)->x(), (scr.width() - 400) / 2, 2);
  EXPECT_NEAR(w(f)->y(), (scr.height() - 300) / 2, 2);
}

TEST_F(QtDesktopTest, ControlsShowTheirProperties) {
  ElementId f = form();
  ElementId label = make(f, "TLabel", "Label1", {{"Left", 8}, {"Top", 8}, {"Width", 20}, {"Height", 13},
                                                 {"Caption", "&Name of the printer"}, {"Font.Style", "[fsBold]"}});
  ElementId edit = make(f, "TEdit", "EditPass", {{"Left", 8}, {"Top", 30}, {"Width", 120}, {"Height", 21},
                                                 {"Text", "secret"}, {"PasswordChar", "*"}, {"MaxLength", 15}});
  ElementId ok = make(f, "TButton", "BtnOK", {{"Left", 8}, {"Top", 60}, {"Width", 75}, {"Height", 25},
                                              {"Caption", "&OK"}, {"Default", true}, {"Enabled", false}});
  ElementId check = make(f, "TCheckBox", "Check1", {{"Caption", "Default printer"}, {"Checked", true}});
  ElementId combo = make(f, "TComboBox", "Combo1", {{"Style", 2}, {"Items", desktop::StringList{"a", "b", "c"}},
                                                    {"ItemIndex", 1}});
  ElementId hidden = make(f, "TButton", "BtnHidden", {{"Visible", false}});
  show(f);

  EXPECT_EQ(w(label)->font().bold(), true);
  EXPECT_GE(w(label)->width(), QFontMetrics(w(label)->font()).horizontalAdvance("Name of the printer"));
  auto* e = w<QLineEdit>(edit);
  EXPECT_EQ(e->echoMode(), QLineEdit::Password);
  EXPECT_EQ(e->maxLength(), 15);
  EXPECT_EQ(e->text(), "secret");
  EXPECT_EQ(e->geometry(), QRect(8, 30, 120, 21));
  auto* b = w<QPushButton>(ok);
  EXPECT_TRUE(b->isDefault());
  EXPECT_FALSE(b->isEnabled());
  EXPECT_EQ(b->text(), "&OK");
  EXPECT_TRUE(w<QCheckBox>(check)->isChecked());
  auto* c = w<QComboBox>(combo);
  EXPECT_FALSE(c->isEditable());
  EXPECT_EQ(c->count(), 3);
  EXPECT_EQ(c->currentText(), "b");
  EXPECT_FALSE(w(hidden)->isVisible());
  EXPECT_TRUE(qt_->placeholders().empty());
}

// Properties handed over together end as the same properties set one by one: geometry, font and
// colours, made of several properties and applied once from the final values, included.
TEST_F(QtDesktopTest, PropertiesSetTogetherShowAsSetOneByOne) {
  ElementId f = form();
  const std::vector<std::pair<std::string, std::vector<std::pair<std::string, Value>>>> controls = {
      {"TLabel", {{"Left", 40}, {"Top", 8}, {"Width", 10}, {"Height", 13}, {"Caption", "Right side kept"},
                  {"Font.Size", 8}, {"Font.Height", -16}, {"Font.Style", "[fsBold]"}, {"Alignment", "taRightJustify"},
                  {"Font.Color", 0x0000FF}, {"Left", 60}}},
      {"TButton", {{"Left", 8}, {"Top", 60}, {"Width", 75}, {"Height", 25}, {"Caption", "&OK"}, {"Enabled", false},
                   {"Width", 90}, {"Font.Name", "DejaVu Sans"}, {"Font.Size", 11}}},
      {"TEdit", {{"Color", 0x00FFFF}, {"Left", 8}, {"Top", 100}, {"Width", 120}, {"Height", 21}, {"Text", "two"},
                 {"Visible", false}, {"Visible", true}}},
  };
  for (const auto& [kind, props] : controls) {
    ElementId one = make(f, kind, kind + "One");
    for (const auto& [p, v] : props) qt_->set(one, p, v);
    ElementId many = make(f, kind, kind + "Many");
    desktop::Desktop::PropertyList list;
    for (const auto& [p, v] : props) list.emplace_back(p, v);
    qt_->setMany(many, list);
    show(f);
    SCOPED_TRACE(kind);
    QWidget *a = w(one), *b = w(many);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->geometry(), b->geometry());
    EXPECT_EQ(a->font(), b->font());
    EXPECT_EQ(a->palette(), b->palette());
    EXPECT_EQ(a->isEnabled(), b->isEnabled());
    EXPECT_EQ(a->isVisible(), b->isVisible());
    EXPECT_EQ(a->property("text"), b->property("text"));
    EXPECT_EQ(a->grab().toImage(), b->grab().toImage());
  }
}

// A label is measured once per text, font and wrapping: each later change still resizes it.
TEST_F(QtDesktopTest, AutoSizedLabelFollowsEachChangeOfTextAndFont) {
  ElementId f = form();
  ElementId label = make(f, "TLabel", "Grows", {{"Left", 8}, {"Top", 8}, {"Width", 10}, {"Height", 13},
                                                {"Caption", "Short"}, {"Font.Height", -11}});
  show(f);
  auto width = [&] { return w(label)->width(); };
  auto advance = [&](const char* text) { return QFontMetrics(w(label)->font()).horizontalAdvance(text); };
  EXPECT_GE(width(), advance("Short"));
  const int small = width();
  qt_->set(label, "Caption", "A much longer caption than before");
  qt_->processEvents();
  EXPECT_GE(width(), advance("A much longer caption than before"));
  const int longText = width();
  EXPECT_GT(longText, small);
  qt_->set(label, "Font.Height", -22);
  qt_->processEvents();
  EXPECT_GE(width(), advance("A much longer caption than before"));
  EXPECT_GT(width(), longText) << "a larger font measures the text again";
  qt_->set(label, "Font.Style", "[fsBold]");
  qt_->processEvents();
  EXPECT_GE(width(), advance("A much longer caption than before")) << "bold text is wider";
}

// A label of a hidden form takes its text and font part by part and is fitted to them when its
// form is shown; later changes on the shown form fit it again at once.
TEST_F(QtDesktopTest, LabelOfAHiddenFormIsFittedWhenShown) {
  ElementId f = form();
  ElementId label = make(f, "TLabel", "Late", {{"Left", 40}, {"Top", 8}, {"Width", 10}, {"Height", 13}});
  QWidget* shown = qt_->widget(label);
  ASSERT_NE(shown, nullptr);
  for (auto& [p, v] : std::initializer_list<std::pair<const char*, Value>>{
           {"Caption", "Text given while the form is hidden"}, {"Font.Size", 8}, {"Font.Height", -16},
           {"Alignment", "taRightJustify"}})
    qt_->set(label, p, v);
  qt_->processEvents();
  qt_->set(f, "Visible", true);  // not through widget(), which fits what it hands out
  qt_->processEvents();
  const int need = QFontMetrics(shown->font()).horizontalAdvance("Text given while the form is hidden");
  EXPECT_EQ(shown->font().pixelSize(), 16);
  EXPECT_GE(shown->width(), need);
  EXPECT_EQ(shown->x() + shown->width(), 50) << "a right-justified label keeps its right side";
  qt_->set(label, "Caption", "Short");
  qt_->set(label, "Left", 60);
  qt_->processEvents();
  EXPECT_EQ(shown->x() + shown->width(), 70);
  EXPECT_GE(shown->width(), QFontMetrics(shown->font()).horizontalAdvance("Short"));
  EXPECT_LT(shown->width(), need);
}

// Work left for the desktop to finish before text (the entry sets up the fonts meanwhile) is
// waited for before a label is first measured, and only once.
TEST_F(QtDesktopTest, LabelsAreMeasuredAfterTheWorkBeforeText) {
  ElementId f = form();
  ElementId label = make(f, "TLabel", "Waits", {{"Left", 8}, {"Top", 8}, {"Width", 10}, {"Height", 13}});
  QWidget* shown = qt_->widget(label);
  ASSERT_NE(shown, nullptr);
  qt_->set(label, "Caption", "Measured once the work is done");
  qt_->processEvents();
  int waits = 0;
  int widthDuringWait = -1;
  desktop::setBeforeText([&] {
    ++waits;
    widthDuringWait = shown->width();
  });
  show(f);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(widthDuringWait, 10) << "the label is measured after the wait, not before";
  EXPECT_GE(shown->width(), QFontMetrics(shown->font()).horizontalAdvance("Measured once the work is done"));
  ElementId other = form();
  make(other, "TLabel", "Another", {{"Caption", "Another label"}});
  show(other);
  EXPECT_EQ(waits, 1) << "the work is waited for once";
}

// Controls showing one desktop bitmap draw from its pixels; none keeps a copy of its own.
TEST_F(QtDesktopTest, ImagesShareTheDesktopBitmap) {
  auto bitmap = std::make_shared<desktop::Bitmap>();
  bitmap->width = 4;
  bitmap->height = 3;
  bitmap->argb.assign(12, 0xFF336699u);
  bitmap->argb[5] = 0xFFFF0000u;
  const desktop::BitmapPtr shared = bitmap;
  ElementId f = form();
  ElementId a = make(f, "TImage", "ImageA", {{"Width", 4}, {"Height", 3}, {"Picture", shared}});
  ElementId b = make(f, "TImage", "ImageB", {{"Top", 10}, {"Width", 4}, {"Height", 3}, {"Picture", shared}});
  show(f);
  const auto* ia = dynamic_cast<desktop::qt::ImageWidget*>(qt_->widget(a));
  const auto* ib = dynamic_cast<desktop::qt::ImageWidget*>(qt_->widget(b));
  ASSERT_TRUE(ia && ib);
  EXPECT_EQ(ia->image().constBits(), reinterpret_cast<const uchar*>(shared->argb.data()));
  EXPECT_EQ(ib->image().constBits(), ia->image().constBits());
  EXPECT_EQ(ia->image().pixel(1, 1), 0xFFFF0000u);
  // The bitmap lives as long as an image shows it, even when the class library lets it go.
  qt_->set(a, "Picture", desktop::Value());
  qt_->processEvents();
  EXPECT_TRUE(ia->image().isNull());
  EXPECT_EQ(ib->image().pixel(1, 1), 0xFFFF0000u);
}

// An opaque picture is drawn as RGB (copied as it is at each paint); one with transparent pixels
// keeps its alpha channel. Both read the bitmap's own pixels and draw them as they are.
TEST_F(QtDesktopTest, OpaquePicturesAreDrawnWithoutAlphaAndOthersKeepIt) {
  auto picture = [](std::uint32_t corner) {
    auto b = std::make_shared<desktop::Bitmap>();
    b->width = 3;
    b->height = 2;
    b->argb.assign(6, 0xFF336699u);
    b->argb[0] = corner;
    return desktop::BitmapPtr(b);
  };
  const desktop::BitmapPtr opaque = picture(0xFFFF0000u), keyed = picture(0x00FF0000u);
  ElementId f = form({{"Color", 0x00FF00}});
  ElementId a = make(f, "TImage", "Opaque", {{"Width", 3}, {"Height", 2}, {"Picture", opaque}});
  ElementId b = make(f, "TImage", "Keyed", {{"Top", 10}, {"Width", 3}, {"Height", 2}, {"Picture", keyed}});
  show(f);
  const auto* ia = dynamic_cast<desktop::qt::ImageWidget*>(qt_->widget(a));
  const auto* ib = dynamic_cast<desktop::qt::ImageWidget*>(qt_->widget(b));
  ASSERT_TRUE(ia && ib);
  EXPECT_EQ(ia->image().format(), QImage::Format_RGB32);
  EXPECT_EQ(ib->image().format(), QImage::Format_ARGB32);
  EXPECT_EQ(ia->image().constBits(), reinterpret_cast<const uchar*>(opaque->argb.data()));
  EXPECT_EQ(ib->image().constBits(), reinterpret_cast<const uchar*>(keyed->argb.data()));
  const QImage shownA = qt_->widget(a)->grab().toImage(), shownB = qt_->widget(b)->grab().toImage();
  EXPECT_EQ(shownA.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(shownA.pixel(2, 1), 0xFF336699u);
  EXPECT_NE(shownB.pixel(0, 0), 0xFFFF0000u) << "a transparent pixel shows what lies below";
  EXPECT_EQ(shownB.pixel(2, 1), 0xFF336699u);
}

TEST_F(QtDesktopTest, ListViewShowsColumnsRowsAndSelection) {
  ElementId f = form();
  ElementId lv = make(f, "TListView", "ListView1",
                      {{"Left", 4}, {"Top", 4}, {"Width", 300}, {"Height", 120}, {"ViewStyle", 3},
                       {"Columns", desktop::StringList{"Connection Name\t180\t0", "VPN Server\t140\t0"}},
                       {"Rows", desktop::StringList{"Office\tvpn.example.net", "Home\t10.0.0.1"}},
                       {"RowImages", desktop::StringList{"0", "1"}},
                       {"SelectedRows", desktop::StringList{"1"}},
                       {"ItemIndex", 1}});
  show(f);
  auto* t = w<QTreeWidget>(lv);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->columnCount(), 2);
  EXPECT_EQ(t->headerItem()->text(0), "Connection Name");
  EXPECT_EQ(t->columnWidth(0), 180);
  ASSERT_EQ(t->topLevelItemCount(), 2);
  EXPECT_EQ(t->topLevelItem(1)->text(1), "10.0.0.1");
  EXPECT_TRUE(t->topLevelItem(1)->isSelected());
  EXPECT_FALSE(t->topLevelItem(0)->isSelected());

  // Clicking a header asks the class library to sort; the view does not sort by itself.
  emit t->header()->sectionClicked(1);
  auto in = drain();
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].kind, InputKind::ColumnClick);
  EXPECT_EQ(in[0].index, 1);
  EXPECT_EQ(in[0].element, lv);
  EXPECT_EQ(t->topLevelItem(0)->text(0), "Office");
}

TEST_F(QtDesktopTest, UserActionsComeBackAsInput) {
  ElementId f = form();
  ElementId btn = make(f, "TButton", "BtnNext", {{"Left", 8}, {"Top", 8}, {"Width", 75}, {"Height", 25}, {"Caption", "Next >"}});
  ElementId edit = make(f, "TEdit", "EditIP", {{"Left", 8}, {"Top", 40}, {"Width", 100}, {"Height", 21}});
  ElementId check = make(f, "TCheckBox", "Check1", {{"Left", 8}, {"Top", 70}, {"Width", 100}, {"Height", 17}});
  show(f);
  drain();

  QTest::mouseClick(w(btn), Qt::LeftButton);
  auto in = drain();
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].kind, InputKind::Click);
  EXPECT_EQ(in[0].element, btn);

  w(edit)->setFocus();
  QTest::keyClicks(w(edit), "10.1");
  in = drain();
  std::vector<Input> texts;
  for (auto& i : in)
    if (i.kind == InputKind::SetText) texts.push_back(i);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts.back().text, "10.1");
  for (auto& i : in) EXPECT_NE(i.kind, InputKind::Char) << "an edit types for itself";

  QTest::mouseClick(w(check), Qt::LeftButton, {}, QPoint(6, 8));  // on the box
  in = drain();
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].kind, InputKind::Check);
  EXPECT_TRUE(in[0].checked);

  // Keys with their shift state; the dialog keys are the class library's to act on.
  w(btn)->setFocus();
  QTest::keyClick(w(btn), Qt::Key_F5, Qt::ShiftModifier);
  QTest::keyClick(w(btn), Qt::Key_Tab);
  in = drain();
  std::vector<std::pair<InputKind, int>> keys;
  for (auto& i : in) keys.push_back({i.kind, i.key});
  std::vector<std::pair<InputKind, int>> want = {
      {InputKind::KeyDown, 0x10}, {InputKind::KeyDown, 0x74}, {InputKind::KeyUp, 0x74},
      {InputKind::KeyUp, 0x10},   {InputKind::KeyDown, 0x09}, {InputKind::KeyUp, 0x09}};
  EXPECT_EQ(keys, want);
  EXPECT_TRUE(in[1].shift);
  EXPECT_TRUE(w(btn)->hasFocus()) << "Tab moves the focus only when the class library says so";

  w(f)->close();
  in = drain();
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].kind, InputKind::Close);
  EXPECT_EQ(in[0].element, f);
  EXPECT_TRUE(w(f)->isVisible()) << "the class library hides the form";
}

TEST_F(QtDesktopTest, DisabledFormTakesNoInputButKeepsItsLook) {
  ElementId f = form();
  ElementId btn = make(f, "TButton", "Btn", {{"Left", 8}, {"Top", 8}, {"Width", 75}, {"Height", 25}});
  show(f);
  drain();
  desktop::current().windowChanged(hwnd_, desktop::WindowEvent::Enabled, 0);
  qt_->processEvents();
  EXPECT_TRUE(w(btn)->isEnabled());
  QTest::mouseClick(w(btn), Qt::LeftButton);
  w(f)->close();
  EXPECT_TRUE(drain().empty());
  desktop::current().windowChanged(hwnd_, desktop::WindowEvent::Enabled, 1);
  QTest::mouseClick(w(btn), Qt::LeftButton);
  EXPECT_EQ(drain().size(), 1u);
}

TEST_F(QtDesktopTest, FocusFollowsTheActiveControl) {
  ElementId f = form();
  ElementId a = make(f, "TEdit", "EditA", {{"Left", 8}, {"Top", 8}, {"Width", 75}, {"Height", 21}, {"TabOrder", 1}});
  ElementId b = make(f, "TEdit", "EditB", {{"Left", 8}, {"Top", 40}, {"Width", 75}, {"Height", 21}, {"TabOrder", 0}});
  qt_->set(f, "ActiveControl", "EditA");
  show(f);
  EXPECT_TRUE(w(a)->hasFocus());
  qt_->set(f, "ActiveControl", "EditB");
  qt_->processEvents();
  EXPECT_TRUE(w(b)->hasFocus());
  QWidget* next = w(b)->nextInFocusChain();
  while (next && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
  EXPECT_EQ(next, w(a)) << "tab order from TabOrder";
}

TEST_F(QtDesktopTest, WizardPagesWithHiddenTabs) {
  ElementId f = form();
  ElementId pc = make(f, "TPageControl", "Pages", {{"Left", 0}, {"Top", 0}, {"Width", 300}, {"Height", 200}});
  ElementId p1 = make(pc, "TTabSheet", "Page1", {{"Caption", "First"}, {"TabVisible", false}});
  ElementId p2 = make(pc, "TTabSheet", "Page2", {{"Caption", "Second"}, {"TabVisible", false}});
  make(p2, "TLabel", "OnPage2", {{"Caption", "second page"}});
  qt_->set(pc, "ActivePageIndex", 1);
  // A form resource names the active page before its pages hide their tabs: the page stays.
  ElementId pc2 = make(f, "TPageControl", "Pages2", {{"Left", 0}, {"Top", 200}, {"Width", 300}, {"Height", 100}});
  ElementId q1 = make(pc2, "TTabSheet", "Sheet1", {{"Caption", "One"}});
  ElementId q2 = make(pc2, "TTabSheet", "Sheet2", {{"Caption", "Two"}});
  qt_->set(pc2, "ActivePageIndex", 0);
  qt_->set(q1, "TabVisible", false);
  qt_->set(q2, "TabVisible", false);
  show(f);
  auto* tabs = w<QTabWidget>(pc);
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->currentWidget(), w(p2));
  EXPECT_FALSE(tabs->tabBar()->isVisible());
  EXPECT_TRUE(w(p2)->isVisible()) << "a page without its tab is still shown";
  qt_->set(pc, "ActivePageIndex", 0);
  qt_->processEvents();
  EXPECT_EQ(tabs->currentWidget(), w(p1));
  EXPECT_TRUE(w(p1)->isVisible());
  EXPECT_FALSE(w(p2)->isVisible());
  auto* tabs2 = w<QTabWidget>(pc2);
  EXPECT_EQ(tabs2->currentWidget(), w(q1));
  EXPECT_TRUE(w(q1)->isVisible());
}

TEST_F(QtDesktopTest, MessageBoxAnswersWithTheButtonPressed) {
  struct Case {
    const char* buttons;
    const char* press;  // button text, or "" for the close box
    int answer;         // -1: no answer
  } cases[] = {
      {"YesNo", "&No", 7}, {"OKCancel", "Cancel", 2}, {"OK", "", 1}, {"YesNo", "", -1}, {"AbortRetryIgnore", "&Retry", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.buttons) + " " + c.press);
    ElementId box = qt_->create(0, "MessageBox", "", hwnd_);
    qt_->set(box, "Caption", "Pravon");
    qt_->set(box, "Text", "Do you want to print a test page?");
    qt_->set(box, "Buttons", c.buttons);
    qt_->set(box, "Icon", "Question");
    qt_->set(box, "Visible", true);
    qt_->processEvents();
    QWidget* win = qt_->widget(box);
    ASSERT_TRUE(win && win->isVisible());
    EXPECT_EQ(win->windowTitle(), "Pravon");
    if (*c.press) {
      QAbstractButton* hit = nullptr;
      for (auto* b : win->findChildren<QAbstractButton*>())
        if (b->text() == c.press) hit = b;
      ASSERT_TRUE(hit);
      hit->click();
    } else {
      win->close();
    }
    auto in = drain();
    if (c.answer < 0) {
      EXPECT_TRUE(in.empty());
    } else {
      ASSERT_EQ(in.size(), 1u);
      EXPECT_EQ(in[0].kind, InputKind::MessageBoxAnswer);
      EXPECT_EQ(in[0].index, c.answer);
      EXPECT_FALSE(win->isVisible());
    }
    qt_->destroy(box);
  }
}

// A box without a way to cancel has its close box greyed, as on Windows; clicking it does
// nothing. A box that can be cancelled has it in black.
TEST_F(QtDesktopTest, YesNoBoxHasAGreyedCloseBox) {
  auto closeGlyphHasBlack = [&](const char* buttons) {
    ElementId box = qt_->create(0, "MessageBox", "", hwnd_);
    qt_->set(box, "Caption", "Information");
    qt_->set(box, "Text", "Replace the old driver with newer one ?");
    qt_->set(box, "Buttons", buttons);
    qt_->set(box, "Visible", true);
    qt_->processEvents();
    EXPECT_TRUE(qt_->widget(box)->windowFlags() & Qt::WindowCloseButtonHint) << buttons << ": no close box";
    const std::string png = (root_->dir() / (std::string("box-") + buttons + ".png")).string();
    EXPECT_TRUE(qt_->saveWindowImage(box, png));
    QImage img(QString::fromStdString(png));
    qt_->destroy(box);
    drain();
    // The close box is the right-most caption button: 16 x 14 pixels, 1 pixel from the bar's
    // right end; its glyph lies 4 pixels in from the left and 3 from the top.
    const int bx = img.width() - 21, by = 5;
    int black = 0;
    for (int y = by + 3; y < by + 11; ++y)
      for (int x = bx + 4; x < bx + 13; ++x) black += img.pixelColor(x, y) == QColor(0, 0, 0);
    return black > 0;
  };
  EXPECT_FALSE(closeGlyphHasBlack("YesNo"));
  EXPECT_FALSE(closeGlyphHasBlack("AbortRetryIgnore"));
  EXPECT_TRUE(closeGlyphHasBlack("OK"));
  EXPECT_TRUE(closeGlyphHasBlack("OKCancel"));
}

// After a box closes, the window below is active again and its focused button has the keyboard
// focus (and so its focus rectangle).
TEST_F(QtDesktopTest, FocusComesBackToTheFormsButtonAfterABox) {
  ElementId f = form();
  ElementId btn = make(f, "TButton", "BtnNext",
                       {{"Left", 8}, {"Top", 8}, {"Width", 75}, {"Height", 25}, {"Caption", "Next >"}, {"TabOrder", 0}});
  make(f, "TButton", "BtnCancel",
       {{"Left", 100}, {"Top", 8}, {"Width", 75}, {"Height", 25}, {"Caption", "Cancel"}, {"TabOrder", 1}});
  qt_->set(f, "ActiveControl", "BtnNext");
  show(f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w(f)));
  ASSERT_TRUE(w(btn)->hasFocus());
  ElementId box = qt_->create(0, "MessageBox", "", hwnd_);
  qt_->set(box, "Caption", "Information");
  qt_->set(box, "Text", "Test page printed");
  qt_->set(box, "Buttons", "OK");
  qt_->set(box, "Owner", static_cast<long long>(reinterpret_cast<std::uintptr_t>(hwnd_)));
  qt_->set(box, "Visible", true);
  qt_->processEvents();
  ASSERT_TRUE(QTest::qWaitForWindowActive(qt_->widget(box)));
  for (auto* b : qt_->widget(box)->findChildren<QAbstractButton*>())
    if (b->text() == "OK") b->click();
  drain();
  qt_->destroy(box);
  qt_->processEvents();
  EXPECT_TRUE(QTest::qWaitForWindowActive(w(f))) << "the form is active again";
  EXPECT_TRUE(w(btn)->hasFocus()) << "the focused button has the focus again";
  EXPECT_TRUE(drain().empty()) << "coming back is no activation by the user";
}

TEST_F(QtDesktopTest, SystemMenuItemsArriveAsSysCommand) {
  ElementId f = form({{"BorderIcons", "[biSystemMenu, biMinimize, biMaximize]"}});
  HMENU menu = GetSystemMenu(hwnd_, FALSE);
  ASSERT_NE(menu, nullptr);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, 1, "&About Tunvia...");
  show(f);
  drain();
  QTest::keyClick(w(f), Qt::Key_Space, Qt::AltModifier);
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_TRUE(popup) << "Alt+Space opens the window's menu";
  QAction* about = nullptr;
  for (QAction* a : popup->actions())
    if (a->text() == "&About Tunvia...") about = a;
  ASSERT_TRUE(about);
  about->trigger();
  popup->close();
  auto in = drain();
  std::vector<Input> commands;
  for (auto& i : in)
    if (i.kind == InputKind::SysCommand) commands.push_back(i);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].index, 1);
  EXPECT_EQ(commands[0].element, f);
}

TEST_F(QtDesktopTest, UnknownKindsArePlaceholdersAndReportsAreNotShown) {
  ElementId f = form();
  make(f, "TFancyGauge", "Gauge1", {{"Width", 50}, {"Height", 20}});
  ElementId band = make(f, "TQRLabel", "QRLabel1", {{"Caption", "Test page"}});
  show(f);
  auto p = qt_->placeholders();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], "TestForm.Gauge1 (TFancyGauge)");
  EXPECT_FALSE(w(band)->isVisible());
  qt_->destroy(made_.back());
  made_.pop_back();
  qt_->processEvents();
  EXPECT_TRUE(qt_->placeholders().empty());
}

TEST_F(QtDesktopTest, EachShowSavesAScreenshot) {
  ElementId f = make(0, "TForm", "ShotForm", {{"Width", 200}, {"Height", 100}, {"Caption", "Shot"}});
  make(f, "TLabel", "Text", {{"Left", 8}, {"Top", 8}, {"Caption", "What the window shows"}});
  make(f, "TButton", "Button", {{"Left", 100}, {"Top", 40}, {"Width", 75}, {"Height", 25}, {"Caption", "&OK"}});
  for (int round = 1; round <= 2; ++round) {
    qt_->set(f, "Visible", true);
    for (int i = 0; i < 20 && !fs::exists(root_->dir() / "shots" / ("ShotForm-" + std::to_string(round) + ".png")); ++i)
      qt_->waitForEvents(10);
    EXPECT_TRUE(fs::exists(root_->dir() / "shots" / ("ShotForm-" + std::to_string(round) + ".png")));
    if (round == 1) {
      // The screenshot takes what was painted; the window drawn anew looks the same.
      const fs::path drawn = root_->dir() / "drawn.png";
      ASSERT_TRUE(qt_->saveWindowImage(f, drawn.string()));
      QImage shot((root_->dir() / "shots" / "ShotForm-1.png").c_str());
      EXPECT_EQ(shot.convertToFormat(QImage::Format_RGB32), QImage(drawn.c_str()).convertToFormat(QImage::Format_RGB32));
    }
    qt_->set(f, "Visible", false);
    qt_->processEvents();
  }
  QImage img((root_->dir() / "shots" / "ShotForm-1.png").c_str());
  EXPECT_EQ(img.size(), QSize(200, 100)) << "the frame is part of the picture";
  EXPECT_FALSE(img.hasAlphaChannel()) << "a window is opaque: its picture has no alpha channel";
}

TEST_F(QtDesktopTest, WaitForEventsReturnsOnWakeAndTimeout) {
  qt_->waitForEvents(5);  // nothing happens: returns after the timeout
  std::atomic<bool> done{false};
  std::thread waker([&] {
    while (!done) {
      qt_->wake();
      std::this_thread::yield();
    }
  });
  qt_->waitForEvents(-1);
  done = true;
  waker.join();
  SUCCEED();
}

}  // namespace
