// The help file Tunvia.chm as the program carries it, in the help viewer of the Qt desktop
// (offscreen): each context id of the program opens its topic, and a missing topic or file
// shows a message in the viewer instead.
#include <gtest/gtest.h>

#include <QTextBrowser>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/qt/qt_desktop.h"
#include "support/fresh_root.h"
#include "vcl/resources.h"
#include "win32/htmlhelp.h"
#include "win32/modules.h"
#include "win32/modules_host.h"

namespace tunvia_test {
namespace {

constexpr const char* kHelpFile = "C:\\Program Files\\Tavo\\Tunvia\\Tunvia.chm";

class HelpViewer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto d = std::make_unique<desktop::qt::QtDesktop>();
    qt_ = d.get();
    desktop::install(std::move(d));
  }
  static void TearDownTestSuite() { desktop::install(nullptr); }
  void SetUp() override {
    root_ = std::make_unique<simhost::testing::FreshRoot>(host::WindowsVersion::WinXP, "help");
    win32::setProgramName("Tunvia");
    ASSERT_TRUE(vcl::InstallProgramFiles());
  }
  void TearDown() override { root_.reset(); }

  QTextBrowser* viewer() {
    qt_->processEvents();
    return dynamic_cast<QTextBrowser*>(qt_->helpWindow());
  }
  static void help(const char* file, UINT command, DWORD_PTR data) { HtmlHelpA(nullptr, file, command, data); }

  static desktop::qt::QtDesktop* qt_;
  std::unique_ptr<simhost::testing::FreshRoot> root_;
};

desktop::qt::QtDesktop* HelpViewer::qt_ = nullptr;

TEST_F(HelpViewer, EachContextIdOpensItsTopic) {
  struct Topic {
    DWORD id;
    const char* page;
    const char* heading;
  } topics[] = {
      {2, "/main.html", "The Tunvia window"},
      {3, "/install.html", "How to install Virtual Private Networking and Dial-Up Networking"},
      {4, "/reinstall.html", "How to reinstall Virtual Private Networking and Dial-Up Networking"},
      {5, "/tcpip.html", "Binding TCP/IP protocol to Dial-Up adapter"},
      {6, "/properties.html", "Connection properties and signing in"},
      {7, "/wizard.html", "Creating a VPN connection"},
  };
  for (const Topic& t : topics) {
    SCOPED_TRACE(t.id);
    help(kHelpFile, HH_HELP_CONTEXT, t.id);
    QTextBrowser* v = viewer();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle().toStdString(), "Tavo Tunvia Help");
    EXPECT_EQ(v->source().path().toStdString(), t.page);
    EXPECT_EQ(v->toPlainText().toStdString().rfind(t.heading, 0), 0u) << v->toPlainText().toStdString();
  }
  // A link inside a page stays inside the help file.
  help(kHelpFile, HH_HELP_CONTEXT, 4);
  QTextBrowser* v = viewer();
  v->setSource(v->source().resolved(QUrl("install.html")));
  EXPECT_NE(v->toPlainText().indexOf("Add/Remove Programs"), -1);
  // The request is still recorded, as on every desktop.
  EXPECT_EQ(win32::helpLog().size(), 7u);
}

TEST_F(HelpViewer, AMissingTopicOrFileShowsWhyInTheViewer) {
  help(kHelpFile, HH_HELP_CONTEXT, 99);
  QTextBrowser* v = viewer();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->toPlainText().toStdString(),
            "The topic for context 99 is not in the help file \"C:\\Program Files\\Tavo\\Tunvia\\Tunvia.chm\".");
  help("C:\\Program Files\\Tavo\\Tunvia\\Missing.chm", HH_HELP_CONTEXT, 2);
  EXPECT_EQ(viewer()->toPlainText().toStdString(),
            "The help file \"C:\\Program Files\\Tavo\\Tunvia\\Missing.chm\" cannot be opened.");
  // A file that is not a compiled help file (the seed's Pravon folder holds none).
  help("C:\\WINDOWS\\system32\\..\\..\\Program Files\\Tavo\\Tunvia\\Tunvia.exe", HH_HELP_CONTEXT, 2);
  EXPECT_NE(viewer()->toPlainText().indexOf("cannot be opened"), -1);
  help(kHelpFile, HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>("tcpip.html"));
  EXPECT_EQ(viewer()->source().path().toStdString(), "/tcpip.html");
}

}  // namespace
}  // namespace tunvia_test
