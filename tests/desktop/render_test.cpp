// Every form resource of the repository, loaded by the class library's form loader and shown
// on the Qt desktop offscreen: each is saved as <build>/render/<form>.png for people to look
// at, and a control the desktop cannot draw fails the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fresh_root.h"

#ifdef SIMHOST_HAVE_QT
#include "desktop/qt/qt_desktop.h"
#include "vcl/form_loader.h"
#include "vcl/form_resource.h"
#include "vcl/forms.h"
#include "vcl/resources.h"
#endif

namespace {

namespace fs = std::filesystem;

#ifdef SIMHOST_HAVE_QT

// The forms' handlers belong to the programs; the picture needs none of them.
void dropEvents(vcl::dfm::Node& n) {
  auto& p = n.props;
  p.erase(std::remove_if(p.begin(), p.end(), [](const vcl::dfm::Property& x) { return x.name.rfind("On", 0) == 0; }),
          p.end());
  for (auto& c : n.children) dropEvents(c);
}

std::vector<std::string> formResources() {
  std::vector<std::string> out;
  for (const std::string& name : vcl::EmbeddedFileNames())
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dfm") == 0 && name.find('/') == std::string::npos)
      out.push_back(name);
  return out;
}

class RenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    root_ = new simhost::testing::FreshRoot(std::nullopt, "render");  // one root for the suite
    auto d = std::make_unique<desktop::qt::QtDesktop>();
    qt_ = d.get();
    desktop::install(std::move(d));
    fs::create_directories(out());
  }
  static void TearDownTestSuite() {
    desktop::install(nullptr);
    delete root_;
    root_ = nullptr;
  }
  static fs::path out() { return fs::path(SIMHOST_BUILD_DIR) / "render"; }

  static desktop::qt::QtDesktop* qt_;
  static simhost::testing::FreshRoot* root_;
};

desktop::qt::QtDesktop* RenderTest::qt_ = nullptr;
simhost::testing::FreshRoot* RenderTest::root_ = nullptr;

TEST_F(RenderTest, EveryFormShowsEveryControl) {
  std::vector<std::string> forms = formResources();
  ASSERT_FALSE(forms.empty()) << "no form resources embedded";
  for (const std::string& file : forms) {
    SCOPED_TRACE(file);
    const vcl::EmbeddedFile* res = vcl::FindEmbeddedFile(file);
    ASSERT_TRUE(res);
    vcl::dfm::Node root = vcl::dfm::parse(std::string(reinterpret_cast<const char*>(res->data), res->size), file);
    dropEvents(root);
    auto* form = new vcl::TForm(vcl::Application);
    try {
      vcl::LoadFormTree(form, root, file);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "cannot load: " << e.what();
      delete form;
      continue;
    }
    form->Show();
    std::uint64_t id = form->ElementId();
    for (int i = 0; i < 50 && !qt_->painted(id); ++i) qt_->waitForEvents(10);
    EXPECT_TRUE(qt_->painted(id)) << "the window was never painted";

    fs::path png = out() / (fs::path(file).stem().string() + ".png");
    EXPECT_TRUE(qt_->saveWindowImage(id, png.string())) << png;
    std::vector<std::string> missing;
    for (const std::string& p : qt_->placeholders())
      if (p.rfind(root.name + ".", 0) == 0) missing.push_back(p);
    EXPECT_TRUE(missing.empty()) << "drawn as placeholders: " << ::testing::PrintToString(missing);
    delete form;
    qt_->processEvents();
  }
}

#else

TEST(RenderTest, EveryFormShowsEveryControl) { GTEST_SKIP() << "built without the Qt desktop (SIMHOST_QT=OFF)"; }

#endif

}  // namespace
