// The class library's forms on the Qt desktop offscreen, on the virtual clock: the form's icon
// is its window's, the system menu from Alt+Space or a right click reaches the form as
// WM_SYSCOMMAND, message boxes are our own
// windows with the standard icons, Terminate ends every modal window and box as it does
// headless, and an animated GIF changes the picture on screen by our loop's timers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/qt/qt_desktop.h"
#include "desktop/qt/widgets.h"
#include "host/clock.h"
#include "support/fresh_root.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/form_loader.h"
#include "vcl/form_resource.h"
#include "vcl/resources.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "win32/user32.h"

namespace {

using desktop::qt::QtDesktop;

class QtFormsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    root_ = new simhost::testing::FreshRoot(host::WindowsVersion::WinXP, "qt-forms");
    auto d = std::make_unique<QtDesktop>();
    qt_ = d.get();
    desktop::install(std::move(d));
  }
  static void TearDownTestSuite() {
    vcl::ResetApplicationForTesting();
    desktop::install(nullptr);
    qt_ = nullptr;
    delete root_;
    root_ = nullptr;
  }
  void SetUp() override {
    vcl::ResetApplicationForTesting();  // first: its look at the queue may move virtual time
    host::Clock::instance().useVirtual(0);
    // This thread's timers are deadlines of its own waits: no other thread moves time past
    // them. Waits may move virtual time up to a minute, far enough for every timer here.
    host::Clock::instance().addParticipant(std::this_thread::get_id());
    host::Clock::instance().grantUntil(60000);
  }
  void TearDown() override {
    vcl::ResetApplicationForTesting();
    qt_->processEvents();
    host::Clock::instance().removeParticipant(std::this_thread::get_id());
  }

  // A form from resource text, with handlers registered by name before it loads.
  static vcl::TForm* makeForm(const std::string& text,
                              std::vector<std::pair<std::string, vcl::TNotifyEvent>> handlers = {}) {
    auto* f = new vcl::TForm(vcl::Application);
    for (auto& [name, fn] : handlers) f->RegisterHandlerFn<vcl::TNotifyEvent>(name, fn);
    vcl::LoadFormText(f, text, "qtforms.dfm");
    return f;
  }
  static QWidget* windowOf(vcl::TControl* c) { return qt_->widget(c->ElementId()); }
  static void showAndExpose(vcl::TForm* f) {
    f->Show();
    qt_->processEvents();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windowOf(f)));
  }
  // Virtual time moves on by `ms`; the timers that fall due run.
  static void runFor(host::Millis ms) {
    host::Clock::instance().sleep(ms);
    vcl::Application->ProcessMessages();
    qt_->processEvents();
  }

  static QtDesktop* qt_;
  static simhost::testing::FreshRoot* root_;
};

QtDesktop* QtFormsTest::qt_ = nullptr;
simhost::testing::FreshRoot* QtFormsTest::root_ = nullptr;

// Timer callbacks of the tests: one std::function per timer id, each run once.
std::map<UINT_PTR, std::function<void()>>& timerBodies() {
  static std::map<UINT_PTR, std::function<void()>> m;
  return m;
}
void CALLBACK runOnce(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto it = timerBodies().find(id);
  if (it == timerBodies().end()) return;
  auto fn = std::move(it->second);
  timerBodies().erase(it);
  fn();
}
void after(UINT ms, std::function<void()> fn) {
  UINT_PTR id = SetTimer(nullptr, 0, ms, runOnce);
  ASSERT_NE(id, 0u);
  timerBodies()[id] = std::move(fn);
}

const char* kMainForm = R"(object FormMain: TForm
  Left = 100
  Top = 100
  Width = 360
  Height = 240
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Tavo Tunvia'
  Icon.File = 'tunvia.ico'
  object BtnConnect: TButton
    Left = 260
    Top = 8
    Width = 75
    Height = 25
    Caption = '&Connect'
  end
end
)";

TEST_F(QtFormsTest, SystemMenuItemsFromAltSpaceAndRightClickArriveAsSysCommand) {
  vcl::TForm* f = makeForm(kMainForm);
  std::vector<WPARAM> commands;
  vcl::TWndMethod chained = f->WindowProc;
  f->WindowProc = [&](vcl::TMessage& m) {
    if (m.Msg == WM_SYSCOMMAND) commands.push_back(m.WParam);
    chained(m);
  };
  constexpr UINT kAboutId = 0x0110;
  HMENU menu = GetSystemMenu(f->Handle(), FALSE);
  ASSERT_NE(menu, nullptr);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, kAboutId, "&About Tunvia...");
  AppendMenuA(menu, MF_STRING | MF_GRAYED, kAboutId + 0x10, "&Options...");
  showAndExpose(f);
  QWidget* win = windowOf(f);
  // The form's icon is the window's, at the title bar's size.
  ASSERT_FALSE(win->windowIcon().isNull());
  EXPECT_EQ(win->windowIcon().availableSizes(), QList<QSize>{QSize(16, 16)});

  struct Way {
    const char* what;
    std::function<void()> open;
  } ways[] = {
      {"Alt+Space", [&] { QTest::keyClick(win, Qt::Key_Space, Qt::AltModifier); }},
      // On the form itself, away from its controls, where the frame's own menu opens too.
      {"right click", [&] { QTest::mouseClick(win->windowHandle(), Qt::RightButton, {}, QPoint(20, 150)); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    commands.clear();
    w.open();
    qt_->processEvents();
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(popup) << "the window's menu opens";
    QStringList texts;
    QAction* about = nullptr;
    for (QAction* a : popup->actions()) {
      if (!a->isSeparator()) texts << a->text();
      if (a->text() == "&About Tunvia...") about = a;
      if (a->text() == "&Options...") {
        EXPECT_FALSE(a->isEnabled()) << "a grayed item";
      }
    }
    EXPECT_TRUE(texts.contains("&Close\tAlt+F4")) << texts.join("|").toStdString();
    ASSERT_TRUE(about) << texts.join("|").toStdString();
    about->trigger();
    popup->close();
    qt_->processEvents();
    vcl::Application->ProcessMessages();
    EXPECT_EQ(commands, std::vector<WPARAM>{kAboutId});
  }
}

// A wizard page has no system menu: neither Alt+Space nor a right click opens one, so it
// cannot be closed past its own buttons.
const char* kPage = R"(object PageOne: TForm
  Width = 300
  Height = 200
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Page one'
  Position = poScreenCenter
end
)";

TEST_F(QtFormsTest, AFormWithoutBorderIconsHasNoSystemMenu) {
  vcl::TForm* page = makeForm(kPage);
  showAndExpose(page);
  QWidget* win = windowOf(page);
  QTest::keyClick(win, Qt::Key_Space, Qt::AltModifier);
  qt_->processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Alt+Space";
  QTest::mouseClick(win->windowHandle(), Qt::RightButton, {}, QPoint(20, 100));
  qt_->processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "right click";
  vcl::Application->ProcessMessages();
  EXPECT_TRUE(win->isVisible());
}

TEST_F(QtFormsTest, TerminateInsideAMessageBoxOnAModalPageEndsEveryWindowButTheMain) {
  vcl::TForm* mainF = makeForm(kMainForm);
  vcl::TForm* page = makeForm(kPage);
  showAndExpose(mainF);

  // At 1 s the page shows a notice; at 1.5 s we look at the box; at 2 s the program ends.
  int boxResult = -1;
  QWidget* box = nullptr;
  QString boxText, boxTitle;
  bool boxIcon = false, boxIsQtDialog = true;
  after(1000, [&] {
    after(500, [&] {
      qt_->processEvents();
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "Tavo PRN WIZARD") box = w;
      if (!box) return;
      boxTitle = box->windowTitle();
      boxIsQtDialog = qobject_cast<QMessageBox*>(box) != nullptr;
      for (QLabel* l : box->findChildren<QLabel*>()) {
        if (!l->pixmap().isNull()) boxIcon = true;
        if (!l->text().isEmpty()) boxText = l->text();
      }
      after(500, [] { vcl::Application->Terminate(); });
    });
    boxResult = MessageBoxA(page->Handle(), "Searching for print servers.", "Tavo PRN WIZARD",
                            MB_OK | MB_ICONINFORMATION);
  });
  vcl::TModalResult r = page->ShowModal();

  EXPECT_EQ(r, vcl::mrCancel);
  EXPECT_EQ(boxResult, IDOK) << "a box with only OK ends as OK";
  ASSERT_TRUE(box) << "the message box was shown";
  EXPECT_FALSE(boxIsQtDialog) << "our own dialog, not Qt's";
  EXPECT_EQ(boxText, "Searching for print servers.");
  EXPECT_TRUE(boxIcon) << "the information icon";
  qt_->processEvents();
  std::vector<std::string> visible;
  for (auto id : qt_->visibleForms()) visible.push_back(qt_->name(id));
  EXPECT_EQ(visible, std::vector<std::string>{"FormMain"}) << "the page and the box are gone";
  EXPECT_FALSE(windowOf(page)->isVisible());
  EXPECT_TRUE(vcl::Application->GetTerminated());
  EXPECT_EQ(page->ShowModal(), vcl::mrCancel) << "no page opens after Terminate";
  EXPECT_FALSE(windowOf(page)->isVisible());
}

// A page below a modal dialog that focuses one of its controls (a timer tick of a list page)
// changes its own focused control only: the dialog keeps the activation and the keyboard.
TEST_F(QtFormsTest, FocusingAControlOfAPageBelowADialogLeavesTheKeyboardWithTheDialog) {
  vcl::TForm* page = makeForm(R"(object ListPage: TForm
  Width = 300
  Height = 200
  BorderStyle = bsDialog
  Caption = 'List page'
  object ListView: TListView
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    TabOrder = 1
    ViewStyle = vsReport
  end
  object BtnSet: TButton
    Left = 8
    Top = 120
    Width = 75
    Height = 25
    Caption = 'Next >'
    TabOrder = 0
  end
end
)");
  vcl::TForm* dialog = makeForm(R"(object AddressDialog: TForm
  Width = 260
  Height = 120
  BorderIcons = []
  BorderStyle = bsDialog
  Caption = 'Address'
  object EdIP: TEdit
    Left = 8
    Top = 8
    Width = 140
    Height = 21
    TabOrder = 0
  end
end
)");
  showAndExpose(page);
  auto* list = static_cast<vcl::TWinControl*>(page->FindComponent("ListView"));
  auto* edit = static_cast<vcl::TWinControl*>(dialog->FindComponent("EdIP"));
  ASSERT_TRUE(list && edit);
  QWidget* activeDuring = nullptr;
  QWidget* focusDuring = nullptr;
  std::string pageFocusDuring;
  after(1000, [&] {
    list->SetFocus();  // what the page's tick does
    qt_->processEvents();
    after(200, [&] {
      qt_->processEvents();
      activeDuring = QApplication::activeWindow();
      focusDuring = QApplication::focusWidget();
      pageFocusDuring = page->ActiveControl ? page->ActiveControl->GetName().str() : "";
      dialog->ModalResult = vcl::mrOk;
    });
  });
  EXPECT_EQ(dialog->ShowModal(), vcl::mrOk);
  EXPECT_EQ(activeDuring, windowOf(dialog)) << "the dialog stays the active window";
  EXPECT_EQ(focusDuring, qt_->widget(edit->ElementId())) << "the keyboard stays in the dialog's edit";
  EXPECT_EQ(pageFocusDuring, "ListView") << "the page's own focused control moved";
}

// Pravon's pages whose "Next >", first in the tab order, their OnShow disables: the keyboard
// focus is on the next control in the form's tab order, the one the class library made active,
// on the first visit as on later ones, never on "Cancel" by the order the buttons were made in.
struct DisabledFirstButton {
  const char* form;    // resource
  const char* active;  // the control that must have the focus
  const char* cancel;
};
void PrintTo(const DisabledFirstButton& c, std::ostream* os) { *os << c.form; }

class PageFocus : public QtFormsTest, public ::testing::WithParamInterface<DisabledFirstButton> {};

TEST_P(PageFocus, SkipsTheDisabledNextButtonInTabOrder) {
  const DisabledFirstButton& c = GetParam();
  const vcl::EmbeddedFile* res = vcl::FindEmbeddedFile(c.form);
  ASSERT_TRUE(res);
  vcl::dfm::Node root = vcl::dfm::parse(std::string(reinterpret_cast<const char*>(res->data), res->size), c.form);
  // The pages' handlers belong to the program: only OnShow's first step is played here.
  std::function<void(vcl::dfm::Node&)> dropEvents = [&](vcl::dfm::Node& n) {
    auto& props = n.props;
    props.erase(std::remove_if(props.begin(), props.end(),
                               [](const vcl::dfm::Property& x) { return x.name.rfind("On", 0) == 0; }),
                props.end());
    for (auto& k : n.children) dropEvents(k);
  };
  dropEvents(root);
  auto* page = new vcl::TForm(vcl::Application);
  vcl::LoadFormTree(page, root, c.form);
  auto* next = static_cast<vcl::TWinControl*>(page->FindComponent("BtnNext"));
  auto* cancel = static_cast<vcl::TWinControl*>(page->FindComponent(c.cancel));
  auto* active = static_cast<vcl::TWinControl*>(page->FindComponent(c.active));
  ASSERT_TRUE(next && cancel && active);
  page->OnShow = [next](vcl::TObject*) { next->Enabled = false; };
  vcl::TForm* below = makeForm(kMainForm);
  showAndExpose(below);
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    QWidget* focusDuring = nullptr;
    std::string activeDuring;
    after(100, [&] {
      qt_->processEvents();
      focusDuring = QApplication::focusWidget();
      activeDuring = page->ActiveControl ? page->ActiveControl->GetName().str() : "";
      page->ModalResult = vcl::mrCancel;
    });
    page->ShowModal();
    EXPECT_EQ(activeDuring, c.active);
    EXPECT_EQ(focusDuring, qt_->widget(active->ElementId()))
        << "focus on " << (focusDuring == qt_->widget(cancel->ElementId()) ? "Cancel" : "another widget");
    next->Enabled = true;  // as a later step of the page does
  }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageFocus,
                         ::testing::Values(DisabledFirstButton{"Zaviwiz.dfm", "BtnBack", "Button1"},
                                           DisabledFirstButton{"FrmAkPrn.dfm", "Button2", "Button3"},
                                           DisabledFirstButton{"frmHIPrn.dfm", "BtnBack", "Button1"}),
                         [](const ::testing::TestParamInfo<DisabledFirstButton>& i) {
                           std::string n = i.param.form;
                           return n.substr(0, n.find('.'));
                         });

TEST_F(QtFormsTest, AnimatedGifChangesThePictureOnScreenByOurTimers) {
  vcl::TForm* f = makeForm(R"(object FormStatus: TForm
  Width = 200
  Height = 120
  Caption = 'Status'
  object ImgDial: TImage
    Left = 8
    Top = 8
    Width = 64
    Height = 64
    Picture.File = 'dialing.gif'
  end
end
)");
  showAndExpose(f);
  auto* img = f->Find<vcl::TImage>("ImgDial");
  ASSERT_TRUE(img);
  auto* shown = dynamic_cast<desktop::qt::ImageWidget*>(windowOf(img));
  ASSERT_TRUE(shown);
  vcl::TGIFImage* gif = img->Picture->GIF();
  ASSERT_TRUE(gif && gif->frameCount() > 1);
  auto onScreen = [&] { return shown->image().convertToFormat(QImage::Format_ARGB32); };
  auto frameImage = [&](int i) {
    const vcl::Bitmap32& b = gif->frame(i);
    return QImage(reinterpret_cast<const uchar*>(b.argb.data()), b.width, b.height, QImage::Format_ARGB32).copy();
  };
  EXPECT_EQ(onScreen(), frameImage(0));
  for (int i = 1; i <= gif->frameCount(); ++i) {
    runFor(gif->delayMs(i - 1));
    const int now = i % gif->frameCount();
    ASSERT_EQ(gif->CurrentFrame(), now);
    EXPECT_EQ(onScreen(), frameImage(now)) << "frame " << now << " on screen";
  }
}

}  // namespace
