// Pictures in forms. A picture file with a bad header is a load error that names the form,
// the line and the picture; one whose header is sound but whose body is damaged loads, and
// fails where it is first shown: the image shows nothing and the error reaches the
// application's exception handler. Nothing crashes. An animated GIF in an image control moves on by the
// timers of our own message loop: each frame stays for its delay on the virtual clock, the
// animation wraps, and a hidden image stands still.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app_test.h"
#include "child_process.h"
#include "desktop/desktop.h"
#include "ui_thread.h"
#include "vcl/controls.h"
#include "vcl/extctrls.h"
#include "vcl/form_loader.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/resources.h"

namespace {

using simhost::testing::mapsFile;
using simhost::testing::UiThread;

const char* kStatus = R"(object Status: TForm
  Caption = 'Connecting'
  Width = 300
  Height = 120
  object ImgDial: TImage
    Left = 8
    Top = 8
    Width = 64
    Height = 64
    Picture.File = 'dialing.gif'
  end
  object BtnToggle: TButton
    Left = 8
    Top = 80
    Caption = 'Toggle'
    OnClick = ToggleClick
  end
end
)";

// A repository picture cut to `keep` of its bytes, or with its bytes after the header scrambled.
std::vector<unsigned char> damaged(const char* name, double keep, bool scramble) {
  const vcl::EmbeddedFile* f = vcl::FindEmbeddedFile(std::string("pictures/") + name);
  EXPECT_NE(f, nullptr) << name;
  if (!f) return {};
  std::vector<unsigned char> b(f->data, f->data + f->size);
  b.resize(static_cast<std::size_t>(static_cast<double>(b.size()) * keep));
  if (scramble)
    for (std::size_t i = 24; i < b.size(); ++i) b[i] = static_cast<unsigned char>(b[i] * 131 + i * 7);
  return b;
}

struct DamagedCase {
  const char* file;     // registered as pictures/<file>
  const char* source;   // the repository picture it is made from
  double keep;
  bool scramble;
  const char* owner;    // the component's first line, or "" for a property of the form
  const char* property;
  bool atLoad;          // the header is damaged: a load error; else an error at first show
};
// Names the case in gtest's messages.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.file; }

class DamagedPictureInAForm : public simhost::testing::AppTest,
                              public ::testing::WithParamInterface<DamagedCase> {};

// The picture a case's line loads.
vcl::TPicture* pictureOf(vcl::TForm* f, const DamagedCase& c) {
  if (*c.owner == 0) return f->Icon;
  if (auto* image = f->Find<vcl::TImage>("Img")) return image->Picture;
  return nullptr;
}

TEST_P(DamagedPictureInAForm, FailsAtLoadNamingFormLineAndPictureOrAtFirstShow) {
  const DamagedCase& c = GetParam();
  static std::vector<std::vector<unsigned char>> keep;  // registered files must outlive the test
  keep.push_back(damaged(c.source, c.keep, c.scramble));
  static std::vector<std::string> names;
  names.push_back(std::string("pictures/") + c.file);
  const vcl::EmbeddedFile table[] = {{names.back().c_str(), keep.back().data(), keep.back().size()}};
  vcl::RegisterEmbeddedFiles(table, 1);

  const bool onForm = *c.owner == 0;
  std::string text = std::string("object WizardPage: TForm\n  Caption = 'Page'\n") + c.owner +
                     (onForm ? "  " : "    ") + c.property + " = '" + c.file + "'\n" + (onForm ? "" : "  end\n") + "end\n";
  auto* f = new vcl::TForm(vcl::Application);
  const std::string named = std::string("Picture '") + c.file + "': ";
  if (!c.atLoad) {
    ASSERT_NO_THROW(vcl::LoadFormText(f, text, "WizPage.dfm")) << "the header is sound";
    vcl::TPicture* pic = pictureOf(f, c);
    ASSERT_TRUE(pic && pic->Graphic());
    EXPECT_EQ(pic->Width(), vcl::LoadPicture(c.source)->Width()) << "the size comes from the header";
    EXPECT_FALSE(pic->Graphic()->Decoded()) << "a form not shown decodes nothing";
    std::vector<std::string> seen;
    vcl::Application->OnException = [&](vcl::TObject*, const std::exception& e) { seen.push_back(e.what()); };
    f->Show();
    vcl::Application->ProcessMessages();
    ASSERT_EQ(seen.size(), 1u) << "one error, through the application's handler";
    EXPECT_EQ(seen[0].rfind(named, 0), 0u) << seen[0];
    EXPECT_TRUE(ui.prop(ui.control("WizardPage", "Img"), "Picture").isNull()) << "the image shows nothing";
    EXPECT_TRUE(f->Visible) << "the form shows all the same";
    // Code that asks for the pixels gets the error itself, each time.
    for (int i = 0; i < 2; ++i) {
      try {
        pic->Graphic()->Current();
        ADD_FAILURE() << "drew a damaged " << c.file;
      } catch (const vcl::EInvalidGraphic& e) {
        EXPECT_EQ(e.Message().str(), seen[0]);
      }
    }
    delete f;
    return;
  }
  try {
    vcl::LoadFormText(f, text, "WizPage.dfm");
    ADD_FAILURE() << "loaded a damaged " << c.file;
  } catch (const vcl::EFormError& e) {
    const std::string m = e.Message().str();
    const std::string where = std::string("WizPage.dfm:") + (onForm ? "3" : "4") + ": ";
    EXPECT_EQ(m.rfind(where, 0), 0u) << "the resource and line first: " << m;
    EXPECT_NE(m.find("form WizardPage"), std::string::npos) << m;
    EXPECT_NE(m.find(named), std::string::npos) << m;
  }
  delete f;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedPictureInAForm,
    ::testing::Values(
        // JPEG: markers scrambled / the scan cut.
        DamagedCase{"t_header_scrambled.jpg", "printer.jpg", 1.0, true, "  object Img: TImage\n", "Picture.File", true},
        DamagedCase{"t_header_cut.jpg", "printer.jpg", 0.5, false, "  object Img: TImage\n", "Picture.File", false},
        DamagedCase{"t_header_tiny.jpg", "printer.jpg", 0.02, false, "  object Img: TImage\n", "Picture.File", true},
        // GIF: the screen is sound, the frames are cut or scrambled; a file cut inside its screen.
        DamagedCase{"t_server_cut.gif", "server.gif", 0.5, false, "  object Img: TImage\n", "Picture.File", false},
        DamagedCase{"t_server_scrambled.gif", "server.gif", 1.0, true, "  object Img: TImage\n", "Picture.File", false},
        DamagedCase{"t_server_tiny.gif", "server.gif", 0.01, false, "  object Img: TImage\n", "Picture.File", true},
        // Bitmaps and icons: pixels or images outside the file, scrambled image headers.
        DamagedCase{"t_side_cut.bmp", "wizard_side.bmp", 0.3, false, "  object Img: TImage\n", "Picture.File", true},
        DamagedCase{"t_glyph_cut.bmp", "help_glyph.bmp", 0.5, false, "  object Btn: TSpeedButton\n", "Glyph.File", true},
        DamagedCase{"t_icon_cut.ico", "pravon.ico", 0.4, false, "", "Icon.File", true},
        DamagedCase{"t_icon_scrambled.ico", "pravon.ico", 1.0, true, "", "Icon.File", true}),
    [](const ::testing::TestParamInfo<DamagedCase>& i) {
      std::string n = i.param.file + 2;
      for (char& ch : n)
        if (ch == '.') ch = '_';
      return n;
    });

class ImageAnimation : public simhost::testing::AppTest {
 protected:
  std::int64_t frame() { return ui.integer(ui.control("Status", "ImgDial"), "Picture.Frame"); }
};

TEST_F(ImageAnimation, FramesAdvanceOnTheVirtualClockByTheirDelays) {
  auto gif = vcl::LoadPicture("dialing.gif");
  const int n = gif->frameCount();
  ASSERT_GT(n, 2);
  std::vector<int> delays;
  for (int i = 0; i < n; ++i) delays.push_back(gif->delayMs(i));

  UiThread t([&] {
    auto* f = new vcl::TForm(vcl::Application);
    vcl::TImage* image = nullptr;
    f->RegisterHandlerFn<vcl::TNotifyEvent>("ToggleClick", [&image](vcl::TObject*) { image->SetVisible(!image->GetVisible()); });
    vcl::LoadFormText(f, kStatus, "status.dfm");
    image = f->Find<vcl::TImage>("ImgDial");
    f->Show();
    // A loop of our own: the form is not the application's main form.
    while (!vcl::Application->GetTerminated()) vcl::Application->HandleMessage();
    vcl::ResetApplicationForTesting();
    return 0;
  });
  ASSERT_TRUE(waitForForm("Status")) << t.failure();

  // Two rounds: the last frame's delay leads back to the first.
  int at = 0;
  for (int step = 0; step < 2 * n; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int delay = delays[static_cast<std::size_t>(at)];
    ui.runFor(delay - 1);
    EXPECT_EQ(frame(), at) << "still within the frame's delay";
    ui.runFor(1);
    at = (at + 1) % n;
    ASSERT_EQ(frame(), at);
  }

  // A hidden image stops; shown again, it goes on from the frame it stood at.
  ui.click(ui.control("Status", "BtnToggle"));
  ui.runFor(10 * delays[static_cast<std::size_t>(at)]);
  EXPECT_EQ(frame(), at) << "hidden: no frame changes";
  ui.click(ui.control("Status", "BtnToggle"));
  ui.runFor(delays[static_cast<std::size_t>(at)]);
  EXPECT_EQ(frame(), (at + 1) % n);
  t.quit();
  ASSERT_TRUE(t.join());
}

// Whether the process has a library of that name mapped.
TEST(PictureDecoders, AreLoadedWhenTheFirstPictureOfTheirKindIsDecoded) {
  auto jpeg = vcl::LoadPicture("printer.jpg");
  auto gif = vcl::LoadPicture("server.gif");
  // Run alone (as ctest runs it), nothing has decoded a JPEG or GIF yet; reading headers
  // loads neither library.
  const bool alone = ::testing::UnitTest::GetInstance()->test_to_run_count() == 1;
  if (alone) {
    EXPECT_FALSE(mapsFile("libjpeg"));
    EXPECT_FALSE(mapsFile("libgif"));
  }
  ASSERT_NE(jpeg->Frames(), nullptr);
  EXPECT_TRUE(mapsFile("libjpeg"));
  if (alone) {
    EXPECT_FALSE(mapsFile("libgif"));
  }
  ASSERT_NE(gif->Frames(), nullptr);
  EXPECT_TRUE(mapsFile("libgif"));
}

TEST(PictureSharing, ControlsShowingOnePictureShareOneDecodingAndOneDesktopBitmap) {
  vcl::TPicture a, b, plain, keyed;
  a.LoadFromFile("printer.jpg");
  b.LoadFromFile("printer.jpg");
  EXPECT_EQ(a.Graphic()->Frames(), b.Graphic()->Frames()) << "decoded once";
  const desktop::BitmapPtr pa = vcl::PictureValue(&a).asBitmap();
  ASSERT_TRUE(pa);
  EXPECT_EQ(pa.get(), vcl::PictureValue(&b).asBitmap().get()) << "one bitmap for both controls";
  EXPECT_EQ(pa->width, a.Width());

  // The same bitmap drawn with its transparent colour left out is a picture of its own.
  plain.LoadFromFile("wizard_side.bmp");
  keyed.LoadFromFile("wizard_side.bmp");
  keyed.Graphic()->Transparent = true;
  const desktop::BitmapPtr pp = vcl::PictureValue(&plain).asBitmap(), pk = vcl::PictureValue(&keyed).asBitmap();
  ASSERT_TRUE(pp && pk);
  EXPECT_NE(pp.get(), pk.get());
  const std::size_t bottomLeft = static_cast<std::size_t>(pp->height - 1) * static_cast<std::size_t>(pp->width);
  EXPECT_EQ(pp->argb[bottomLeft] >> 24, 0xFFu);
  EXPECT_EQ(pk->argb[bottomLeft] >> 24, 0u);
  EXPECT_EQ(vcl::PictureValue(&keyed).asBitmap().get(), pk.get());
  EXPECT_EQ(pp->argb.data(), plain.Graphic()->frame(0).argb.data()) << "drawn as decoded: the frame's own pixels";
  EXPECT_NE(pk->argb.data(), keyed.Graphic()->frame(0).argb.data());
}

TEST(PictureSharing, TheDesktopsBitmapOfAPictureOutlivesThePicture) {
  vcl::Bitmap32 pixels(3, 2, 0xFF102030u);
  pixels.pixel(2, 1) = 0xFFABCDEFu;
  desktop::BitmapPtr shown;
  {
    vcl::TPicture made;
    made.Assign(std::make_unique<vcl::TBitmap>(pixels));
    shown = vcl::PictureValue(&made).asBitmap();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->argb.data(), made.Graphic()->frame(0).argb.data());
  }
  ASSERT_EQ(shown->width, 3);
  ASSERT_EQ(shown->height, 2);
  EXPECT_EQ(shown->argb, pixels.argb) << "the pixels live on while the desktop holds them";
}

}  // namespace
