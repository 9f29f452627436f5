#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <jpeglib.h>

#include <string>
#include <vector>

#include "picture_builders.h"
#include "vcl/graphics.h"
#include "vcl/resources.h"
#include "vcl/sysutils.h"

namespace {

using namespace picture_test;
using vcl::Bitmap32;
using vcl::PictureFrames;

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u;

std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const vcl::EInvalidGraphic& e) {
    return e.what();
  }
  return "(no error)";
}

// ---------------------------------------------------------------- bitmaps

// 3 x 2 pixels: top row red green blue, bottom row black white red.
struct Expected3x2 {
  std::uint32_t px[2][3] = {{kRed, kGreen, kBlue}, {kBlack, 0xFFFFFFFFu, kRed}};
};

Bytes rows24(bool topDown) {
  // Each row 3 pixels * 3 bytes = 9, padded to 12.
  Bytes top = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
  Bytes bottom = {0, 0, 0, 255, 255, 255, 0, 0, 255, 0, 0, 0};
  Bytes r = topDown ? top : bottom;
  const Bytes& second = topDown ? bottom : top;
  r.insert(r.end(), second.begin(), second.end());
  return r;
}

void expect3x2(const Bitmap32& b) {
  Expected3x2 e;
  ASSERT_EQ(b.width, 3);
  ASSERT_EQ(b.height, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(b.pixel(x, y), e.px[y][x]) << x << "," << y;
}

TEST(BitmapDecoding, DepthsAndRowOrders) {
  const std::vector<std::uint32_t> pal = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF};
  struct Case {
    const char* what;
    Bytes file;
  };
  // Palette indices: top row 2 3 4, bottom row 0 1 2.
  std::vector<Case> cases = {
      {"24-bit bottom-up", bmpFile(dib(3, 2, 24, 0, {}, rows24(false)), 0)},
      {"24-bit top-down", bmpFile(dib(3, -2, 24, 0, {}, rows24(true)), 0)},
      {"8-bit", bmpFile(dib(3, 2, 8, 0, pal, {0, 1, 2, 0, 2, 3, 4, 0}), pal.size() * 4)},
      {"4-bit", bmpFile(dib(3, 2, 4, 0, pal, {0x01, 0x20, 0, 0, 0x23, 0x40, 0, 0}), pal.size() * 4)},
      {"RLE8", bmpFile(dib(3, 2, 8, 1, pal, {1, 0, 1, 1, 1, 2, 0, 0, 1, 2, 1, 3, 1, 4, 0, 1}), pal.size() * 4)},
      {"RLE8 absolute run", bmpFile(dib(3, 2, 8, 1, pal, {0, 3, 0, 1, 2, 0, 0, 0, 0, 3, 2, 3, 4, 0, 0, 1}), pal.size() * 4)},
      {"32-bit", bmpFile(dib(3, 2, 32, 0, {}, {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0,
                                                0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0}), 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PictureFrames f = vcl::DecodeBmp(c.file.data(), c.file.size(), "t.bmp");
    ASSERT_EQ(f.frames.size(), 1u);
    expect3x2(f.frames[0]);
  }
}

TEST(BitmapDecoding, OneBitAndSixteenBit) {
  Bytes one = bmpFile(dib(9, 1, 1, 0, {0x000000, 0xFFFFFF}, {0xA5, 0x80, 0, 0}), 8);
  Bitmap32 b = vcl::DecodeBmp(one.data(), one.size(), "one.bmp").frames[0];
  const int bits[9] = {1, 0, 1, 0, 0, 1, 0, 1, 1};
  for (int x = 0; x < 9; ++x) EXPECT_EQ(b.pixel(x, 0), bits[x] ? 0xFFFFFFFFu : kBlack) << x;

  // 5-5-5: pure red 0x7C00 and pure blue 0x001F.
  Bytes sixteen = bmpFile(dib(2, 1, 16, 0, {}, {0x00, 0x7C, 0x1F, 0x00}), 0);
  Bitmap32 s = vcl::DecodeBmp(sixteen.data(), sixteen.size(), "s.bmp").frames[0];
  EXPECT_EQ(s.pixel(0, 0), kRed);
  EXPECT_EQ(s.pixel(1, 0), kBlue);
}

TEST(BitmapDecoding, TransparentColourIsTheBottomLeftPixel) {
  vcl::TBitmap bmp;
  Bytes file = bmpFile(dib(3, 2, 24, 0, {}, rows24(false)), 0);
  bmp.LoadFromMemory(file.data(), file.size(), "glyph.bmp");
  EXPECT_EQ(bmp.TransparentColor(), 0x000000u);
  EXPECT_EQ(bmp.Current().pixel(0, 1), kBlack);
  bmp.Transparent = true;
  EXPECT_EQ(bmp.Current().pixel(0, 1), 0u);
  EXPECT_EQ(bmp.Current().pixel(0, 0), kRed);
}

struct BadFile {
  const char* what;
  Bytes data;
  const char* message;
};

Bytes goodBmp() { return bmpFile(dib(3, 2, 24, 0, {}, rows24(false)), 0); }
Bytes patched(Bytes b, std::size_t at, std::uint32_t v) {
  set32(b, at, v);
  return b;
}
Bytes patched16(Bytes b, std::size_t at, unsigned v) {
  b[at] = static_cast<unsigned char>(v & 0xFF);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
  return b;
}
Bytes cut(Bytes b, std::size_t n) {
  b.resize(n);
  return b;
}

// A 3 x 2 RLE8 bitmap that states its stream's length.
Bytes rle8Bmp() {
  const std::vector<std::uint32_t> pal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  return bmpFile(dib(3, 2, 8, 1, pal, {1, 0, 1, 1, 1, 2, 0, 0, 1, 2, 1, 3, 1, 4, 0, 1}), pal.size() * 4);
}

TEST(BitmapDecoding, DamagedFilesAreClearErrors) {
  const std::vector<BadFile> bad = {
      {"wrong magic", patched16(goodBmp(), 0, 0x4D42 + 1), "not a bitmap"},
      {"only the file header", cut(goodBmp(), 14), "header is truncated"},
      {"header cut", cut(goodBmp(), 30), "header is truncated"},
      {"odd header size", patched(goodBmp(), 14, 20), "unknown bitmap header size"},
      {"two planes", patched16(goodBmp(), 26, 2), "planes"},
      {"3 bits per pixel", patched16(goodBmp(), 28, 3), "depth"},
      {"too wide", patched(goodBmp(), 18, 9000), "too large"},
      {"too high top-down", patched(goodBmp(), 22, static_cast<std::uint32_t>(-100000)), "too large"},
      {"zero width", patched(goodBmp(), 18, 0), "no pixels"},
      {"pixels cut", cut(goodBmp(), goodBmp().size() - 3), "truncated"},
      {"compressed pixels cut", cut(rle8Bmp(), rle8Bmp().size() - 4), "pixel data is truncated"},
      {"pixel offset beyond the end", patched(goodBmp(), 10, 100000), "outside the file"},
      {"PNG compression", patched(goodBmp(), 30, 5), "not supported"},
      {"RLE8 at 24 bits", patched(goodBmp(), 30, 1), "does not fit"},
      {"colour table too big", patched(patched16(goodBmp(), 28, 8), 46, 256), "colour table is truncated"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    std::string msg = errorOf([&] { vcl::DecodeBmp(c.data.data(), c.data.size(), "side.bmp"); });
    EXPECT_NE(msg.find("Picture 'side.bmp': "), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
  }
}

// ---------------------------------------------------------------- icons

// An icon image: `side` x `side` at 32 bits, every pixel `color`, AND mask from `masked`.
Bytes iconDib(int side, std::uint32_t bgra, bool maskTopLeft, bool withMask = true) {
  Bytes px;
  for (int i = 0; i < side * side; ++i) put32(px, bgra);
  const int mstride = ((side + 31) / 32) * 4;
  if (withMask) {
    for (int r = 0; r < side; ++r)
      for (int k = 0; k < mstride; ++k)
        // Stored bottom-up: the last stored row is the top row.
        px.push_back(static_cast<unsigned char>(maskTopLeft && r == side - 1 && k == 0 ? 0x80 : 0));
  }
  return dib(side, side * 2, 32, 0, {}, px);
}

TEST(IconDecoding, PicksTheLargestImageAndKeepsTheOthers) {
  Bytes ico = icoFile({{16, iconDib(16, 0x000000FF, false)}, {32, iconDib(32, 0x0000FF00, true)}});
  vcl::TIcon icon;
  icon.LoadFromMemory(ico.data(), ico.size(), "pravon.ico");
  EXPECT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.frameCount(), 2);
  EXPECT_EQ(icon.frame(0).pixel(1, 1), kGreen);
  EXPECT_EQ(icon.frame(0).pixel(0, 0), 0u) << "the AND mask makes the top-left pixel transparent";
  EXPECT_EQ(icon.ImageForSize(16).width, 16);
  EXPECT_EQ(icon.ImageForSize(24).width, 32);
  EXPECT_EQ(icon.ImageForSize(48).width, 32);
}

TEST(IconDecoding, AlphaChannelWinsOverTheMask) {
  Bytes ico = icoFile({{16, iconDib(16, 0x80FF0000, true)}});  // half-transparent red
  PictureFrames f = vcl::DecodeIco(ico.data(), ico.size(), "a.ico");
  EXPECT_EQ(f.frames[0].pixel(0, 0), 0x80FF0000u);
  // A 32-bit image with alpha may leave its mask out.
  Bytes noMask = icoFile({{16, iconDib(16, 0x80FF0000, false, false)}});
  EXPECT_EQ(vcl::DecodeIco(noMask.data(), noMask.size(), "b.ico").frames[0].pixel(5, 5), 0x80FF0000u);
}

TEST(IconDecoding, PngImagesAreSkippedOrRefused) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0};
  Bytes mixed = icoFile({{0, png}, {16, iconDib(16, 0x000000FF, false)}});
  EXPECT_EQ(vcl::DecodeIco(mixed.data(), mixed.size(), "m.ico").frames.size(), 1u);
  Bytes only = icoFile({{0, png}});
  EXPECT_NE(errorOf([&] { vcl::DecodeIco(only.data(), only.size(), "p.ico"); }).find("PNG"), std::string::npos);
}

TEST(IconDecoding, DamagedFilesAreClearErrors) {
  Bytes good = icoFile({{16, iconDib(16, 0x000000FF, false)}});
  Bytes noMask = icoFile({{16, iconDib(16, 0x000000FF, false, false)}});  // opaque: mask needed
  const std::vector<BadFile> bad = {
      {"not an icon", patched16(good, 2, 7), "not an icon"},
      {"no images", patched16(good, 4, 0), "no image"},
      {"directory cut", cut(good, 12), "directory is truncated"},
      {"image beyond the end", patched(good, 6 + 12, 1 << 30), "outside the file"},
      {"image size beyond the end", patched(good, 6 + 8, 1 << 30), "outside the file"},
      {"mask missing", noMask, "mask is truncated"},
      {"odd doubled height", patched(good, 22 + 8, 31), "twice"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    std::string msg = errorOf([&] { vcl::DecodeIco(c.data.data(), c.data.size(), "x.ico"); });
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
  }
}

// ---------------------------------------------------------------- JPEG

Bytes encodeJpeg(int w, int h, int comps, const std::function<std::uint32_t(int, int)>& color) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = comps;
  c.in_color_space = comps == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(static_cast<std::size_t>(w * comps));
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < w; ++x) {
      std::uint32_t v = color(x, static_cast<int>(c.next_scanline));
      if (comps == 3) {
        row[x * 3] = static_cast<unsigned char>(v >> 16);
        row[x * 3 + 1] = static_cast<unsigned char>(v >> 8);
        row[x * 3 + 2] = static_cast<unsigned char>(v);
      } else {
        row[x] = static_cast<unsigned char>(v);
      }
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes b(out, out + size);
  std::free(out);
  return b;
}

bool near(std::uint32_t a, std::uint32_t b, int tol = 12) {
  for (int s = 0; s < 32; s += 8) {
    int d = static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF);
    if (d > tol || d < -tol) return false;
  }
  return true;
}

Bytes halves() {
  return encodeJpeg(32, 16, 3, [](int x, int) { return x < 16 ? 0xFF0000u : 0x0000FFu; });
}

TEST(JpegDecoding, ColourAndGrayscale) {
  Bytes j = halves();
  vcl::TJPEGImage img;
  img.LoadFromMemory(j.data(), j.size(), "header.jpg");
  EXPECT_EQ(img.Width(), 32);
  EXPECT_EQ(img.Height(), 16);
  EXPECT_TRUE(near(img.frame(0).pixel(4, 8), kRed)) << std::hex << img.frame(0).pixel(4, 8);
  EXPECT_TRUE(near(img.frame(0).pixel(28, 8), kBlue)) << std::hex << img.frame(0).pixel(28, 8);

  Bytes g = encodeJpeg(8, 8, 1, [](int, int) { return 0x80u; });
  Bitmap32 gray = vcl::DecodeJpeg(g.data(), g.size(), "g.jpg").frames[0];
  EXPECT_TRUE(near(gray.pixel(3, 3), 0xFF808080u, 3)) << std::hex << gray.pixel(3, 3);
}

// The frame header (SOF0) of a baseline file: height and width follow the marker.
std::size_t sofAt(const Bytes& j) {
  for (std::size_t i = 2; i + 9 < j.size(); ++i)
    if (j[i] == 0xFF && j[i + 1] == 0xC0) return i;
  return 0;
}

TEST(JpegDecoding, DamagedFilesAreClearErrorsAndNeverExit) {
  Bytes good = halves();
  std::size_t sof = sofAt(good);
  ASSERT_GT(sof, 0u);
  Bytes huge = good;
  huge[sof + 5] = 0x23;  // height 9000
  huge[sof + 6] = 0x28;
  Bytes zero = good;
  zero[sof + 7] = 0;  // width 0
  zero[sof + 8] = 0;
  Bytes garbage = good;
  for (std::size_t i = sof + 40; i < good.size() - 2; ++i) garbage[i] = static_cast<unsigned char>(i * 37);
  const std::vector<BadFile> bad = {
      {"not a JPEG", Bytes{'G', 'I', 'F'}, "not a JPEG"},
      {"only the start marker", Bytes{0xFF, 0xD8, 0xFF}, "corrupt JPEG data"},
      {"cut in half", cut(good, good.size() / 2), "corrupt JPEG data"},
      {"cut before the end marker", cut(good, good.size() - 2), "corrupt JPEG data"},
      {"header cut", cut(good, sof + 4), "corrupt JPEG data"},
      {"too large", huge, "too large"},
      {"zero width", zero, "JPEG"},
      {"scrambled data", garbage, "corrupt JPEG data"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    std::string msg = errorOf([&] { vcl::DecodeJpeg(c.data.data(), c.data.size(), "header.jpg"); });
    EXPECT_NE(msg.find("Picture 'header.jpg': "), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
  }
}

// ---------------------------------------------------------------- GIF

const std::vector<std::uint32_t> kPal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

TEST(GifDecoding, StillPictureWithTransparency) {
  GifFrame f = solid(0, 0, 3, 1, 0);
  f.pixels = {1, 3, 2};
  f.transparent = 3;
  Bytes g = gifFile(3, 1, kPal, {f});
  vcl::TGIFImage img;
  img.LoadFromMemory(g.data(), g.size(), "note.gif");
  ASSERT_EQ(img.frameCount(), 1);
  EXPECT_EQ(img.frame(0).pixel(0, 0), kRed);
  EXPECT_EQ(img.frame(0).pixel(1, 0), 0u);
  EXPECT_EQ(img.frame(0).pixel(2, 0), kGreen);
  EXPECT_EQ(img.delayMs(0), 0);
  EXPECT_FALSE(img.Animate()) << "one frame does not animate";
}

TEST(GifDecoding, DisposalMethods) {
  // 4 x 4 screen. Frame 1 fills it red and keeps it; frame 2 draws a green 2x2 block at (1,1)
  // and asks to be replaced by what was before it; frame 3 draws a blue pixel at (0,0) and asks
  // to be cleared to the background; frame 4 draws nothing visible (all transparent).
  GifFrame f1 = solid(0, 0, 4, 4, 1);
  f1.disposal = 1;
  GifFrame f2 = solid(1, 1, 2, 2, 2);
  f2.disposal = 3;
  GifFrame f3 = solid(0, 0, 1, 1, 3);
  f3.disposal = 2;
  GifFrame f4 = solid(0, 0, 4, 4, 0);
  f4.transparent = 0;
  Bytes g = gifFile(4, 4, kPal, {f1, f2, f3, f4});
  PictureFrames p = vcl::DecodeGif(g.data(), g.size(), "anim.gif");
  ASSERT_EQ(p.frames.size(), 4u);
  EXPECT_EQ(p.frames[0].pixel(2, 2), kRed);
  EXPECT_EQ(p.frames[1].pixel(2, 2), kGreen);
  EXPECT_EQ(p.frames[1].pixel(0, 0), kRed);
  EXPECT_EQ(p.frames[2].pixel(2, 2), kRed) << "'previous' removed the green block";
  EXPECT_EQ(p.frames[2].pixel(0, 0), kBlue);
  EXPECT_EQ(p.frames[3].pixel(0, 0), 0u) << "'background' cleared the blue pixel to transparent";
  EXPECT_EQ(p.frames[3].pixel(1, 0), kRed);
  EXPECT_EQ(p.frames[3].pixel(3, 3), kRed) << "transparent pixels show what lies below";
}

TEST(GifDecoding, FramesAreClippedToTheScreen) {
  GifFrame inside = solid(0, 0, 4, 4, 1);
  GifFrame over = solid(2, 2, 4, 4, 2);        // half outside
  GifFrame far = solid(60000, 60000, 3, 3, 3);  // wholly outside
  Bytes g = gifFile(4, 4, kPal, {inside, over, far});
  PictureFrames p = vcl::DecodeGif(g.data(), g.size(), "clip.gif");
  ASSERT_EQ(p.frames.size(), 3u);
  for (const auto& f : p.frames) {
    EXPECT_EQ(f.width, 4);
    EXPECT_EQ(f.height, 4);
  }
  EXPECT_EQ(p.frames[1].pixel(1, 1), kRed);
  EXPECT_EQ(p.frames[1].pixel(3, 3), kGreen);
  EXPECT_EQ(p.frames[2].argb, p.frames[1].argb);
}

TEST(GifDecoding, InterlacedLocalPaletteDelaysAndLoops) {
  GifFrame a = solid(0, 0, 1, 10, 0);
  for (int y = 0; y < 10; ++y) a.pixels[y] = static_cast<std::uint8_t>(y % 2);
  a.interlaced = true;
  a.localPalette = {0x0000FF, 0x00FF00};
  a.delayCs = 25;
  GifFrame b = solid(0, 0, 1, 1, 1);
  b.delayCs = 0;
  Bytes g = gifFile(1, 10, kPal, {a, b}, 2);
  PictureFrames p = vcl::DecodeGif(g.data(), g.size(), "i.gif");
  for (int y = 0; y < 10; ++y) EXPECT_EQ(p.frames[0].pixel(0, y), y % 2 ? kGreen : kBlue) << y;
  EXPECT_EQ(p.delaysMs, (std::vector<int>{250, 100}));
  EXPECT_EQ(p.loopCount, 2);
}

TEST(GifDecoding, DamagedFilesAreClearErrors) {
  Bytes good = gifFile(4, 4, kPal, {solid(0, 0, 4, 4, 1)});
  Bytes noTable = gifFile(4, 4, {}, {solid(0, 0, 4, 4, 1)});
  Bytes noFrames = gifFile(4, 4, kPal, {});
  Bytes wide = patched16(good, 6, 9000);
  GifFrame empty = solid(0, 0, 1, 1, 0);
  empty.width = 0;
  empty.pixels.clear();
  Bytes emptyFrame = gifFile(4, 4, kPal, {empty});
  Bytes junk = good;
  junk[6 + 7 + 12 + 8] = 0x99;  // a record that is neither extension, image nor trailer
  const std::vector<BadFile> bad = {
      {"not a GIF", Bytes{'G', 'I', 'F', '8', '8', 'a', 0, 0}, "not a GIF"},
      {"header only", cut(good, 8), "bad GIF header"},
      {"screen too wide", wide, "too large"},
      {"no colour table", noTable, "no colour table"},
      {"no frames", noFrames, "no image"},
      {"frame cut", cut(good, good.size() - 8), "damaged"},
      {"empty frame", emptyFrame, "bad size"},
      {"junk record", junk, "bad GIF"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.what);
    std::string msg = errorOf([&] { vcl::DecodeGif(c.data.data(), c.data.size(), "dial.gif"); });
    EXPECT_NE(msg.find("Picture 'dial.gif': "), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
  }
  // A file cut after its last complete frame keeps the frames it has.
  Bytes twoFrames = gifFile(4, 4, kPal, {solid(0, 0, 4, 4, 1), solid(0, 0, 4, 4, 2)});
  EXPECT_EQ(vcl::DecodeGif(twoFrames.data(), twoFrames.size() - 1, "t.gif").frames.size(), 2u);
}

TEST(GifAnimation, AdvancesWrapsAndStopsAfterItsLoops) {
  GifFrame a = solid(0, 0, 1, 1, 1), b = solid(0, 0, 1, 1, 2), c = solid(0, 0, 1, 1, 3);
  a.delayCs = 10;
  b.delayCs = 20;
  c.delayCs = 30;
  Bytes forever = gifFile(1, 1, kPal, {a, b, c}, 0);
  vcl::TGIFImage img;
  img.LoadFromMemory(forever.data(), forever.size(), "dial.gif");
  std::vector<int> seen;
  img.OnFrameChange = [&](int i) { seen.push_back(i); };
  EXPECT_TRUE(img.Animate());
  EXPECT_EQ(img.Current().pixel(0, 0), kRed);
  EXPECT_EQ(img.AdvanceFrame(), 200);
  EXPECT_EQ(img.AdvanceFrame(), 300);
  EXPECT_EQ(img.AdvanceFrame(), 100);
  EXPECT_EQ(img.Current().pixel(0, 0), kRed);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));

  Bytes once = gifFile(1, 1, kPal, {a, b}, 1);
  vcl::TGIFImage one;
  one.LoadFromMemory(once.data(), once.size(), "once.gif");
  EXPECT_EQ(one.AdvanceFrame(), 200);
  EXPECT_EQ(one.AdvanceFrame(), 0) << "one loop shown: stays on the last frame";
  EXPECT_EQ(one.CurrentFrame(), 1);
}

TEST(GifAnimation, DefaultDrawOptionsDecideAnimate) {
  Bytes g = gifFile(1, 1, kPal, {solid(0, 0, 1, 1, 1), solid(0, 0, 1, 1, 2)});
  vcl::TGIFDrawOptions saved = vcl::GIFImageDefaultDrawOptions;
  vcl::GIFImageDefaultDrawOptions >> vcl::goAnimate;
  vcl::TGIFImage still;
  still.LoadFromMemory(g.data(), g.size(), "a.gif");
  EXPECT_FALSE(still.Animate());
  vcl::GIFImageDefaultDrawOptions << vcl::goAnimate;
  vcl::TGIFImage moving;
  moving.LoadFromMemory(g.data(), g.size(), "a.gif");
  EXPECT_TRUE(moving.Animate());
  vcl::GIFImageDefaultDrawOptions = saved;
}

// ---------------------------------------------------------------- loading by name

TEST(PictureLoading, ChoosesTheClassByExtensionAndChecksTheMagic) {
  static const Bytes bmp = goodBmp();
  static const Bytes gif = gifFile(2, 2, kPal, {solid(0, 0, 2, 2, 1)});
  static const Bytes broken = cut(halves(), 200);
  static const vcl::EmbeddedFile table[] = {
      {"pictures/T_Good.BMP", bmp.data(), bmp.size()},
      {"pictures/t_good.gif", gif.data(), gif.size()},
      {"pictures/t_really_bmp.gif", bmp.data(), bmp.size()},
      {"pictures/t_broken.jpg", broken.data(), broken.size()},
      {"pictures/t_empty.ico", bmp.data(), 0},
      {"pictures/t_thing.png", bmp.data(), bmp.size()},
  };
  vcl::RegisterEmbeddedFiles(table, sizeof table / sizeof table[0]);

  auto b = vcl::LoadPicture("t_good.bmp");
  EXPECT_NE(dynamic_cast<vcl::TBitmap*>(b.get()), nullptr);
  EXPECT_EQ(b->Width(), 3);
  EXPECT_EQ(b->Name(), "t_good.bmp");
  auto again = vcl::LoadPicture("pictures/T_GOOD.bmp");
  EXPECT_EQ(again->Frames(), b->Frames()) << "decoded once, shared after";

  vcl::TPicture pic;
  pic.LoadFromFile("t_good.gif");
  ASSERT_NE(pic.GIF(), nullptr);
  EXPECT_EQ(pic.Width(), 2);
  EXPECT_EQ(pic.Bitmap(), nullptr);

  struct Case {
    const char* file;
    const char* message;
  };
  for (const Case& c : {Case{"t_really_bmp.gif", "Picture 't_really_bmp.gif': not a GIF file"},
                        Case{"t_empty.ico", "Picture 't_empty.ico': the file is empty"},
                        Case{"t_missing.bmp", "Picture 't_missing.bmp': no such picture"},
                        Case{"t_thing.png", "Unknown picture file extension (.png)"}}) {
    SCOPED_TRACE(c.file);
    std::string msg = errorOf([&] { vcl::LoadPicture(c.file); });
    EXPECT_EQ(msg.rfind(c.message, 0), 0u) << msg;
  }
  // A JPEG cut after its frame header loads; its pixels fail where they are first needed.
  ASSERT_NO_THROW(pic.LoadFromFile("t_broken.jpg"));
  EXPECT_EQ(pic.Width(), 32);
  const std::string msg = errorOf([&] { pic.Graphic()->Frames(); });
  EXPECT_EQ(msg.rfind("Picture 't_broken.jpg': corrupt JPEG data", 0), 0u) << msg;
}

TEST(PictureLoading, ReadsTheHeaderAtLoadAndDecodesOnFirstUseOnce) {
  static const Bytes bmp = goodBmp();
  static const Bytes gif = gifFile(2, 2, kPal, {solid(0, 0, 2, 2, 1)});
  static const Bytes cutGif(gif.begin(), gif.end() - 6);  // the screen is whole, its frame is not
  static const vcl::EmbeddedFile table[] = {
      {"pictures/t_lazy.bmp", bmp.data(), bmp.size()},
      {"pictures/t_lazy_cut.gif", cutGif.data(), cutGif.size()},
  };
  vcl::RegisterEmbeddedFiles(table, sizeof table / sizeof table[0]);

  auto a = vcl::LoadPicture("t_lazy.bmp");
  EXPECT_FALSE(a->Decoded());
  EXPECT_EQ(a->Width(), 3);
  EXPECT_EQ(a->Height(), 2);
  EXPECT_FALSE(a->Decoded()) << "the size comes from the header";
  auto b = vcl::LoadPicture("t_lazy.bmp");
  ASSERT_NE(b->Frames(), nullptr);
  EXPECT_EQ(a->Frames(), b->Frames()) << "one decoding for every graphic of the name";
  EXPECT_TRUE(vcl::LoadPicture("t_lazy.bmp")->Decoded()) << "a picture decoded before comes decoded";

  auto bad = vcl::LoadPicture("t_lazy_cut.gif");
  EXPECT_EQ(bad->Width(), 2);
  EXPECT_FALSE(bad->Empty());
  const std::string first = errorOf([&] { bad->Current(); });
  EXPECT_EQ(first.rfind("Picture 't_lazy_cut.gif': ", 0), 0u) << first;
  EXPECT_EQ(errorOf([&] { bad->frameCount(); }), first) << "the same error at every use";
  EXPECT_EQ(errorOf([&] { vcl::LoadPicture("t_lazy_cut.gif")->Frames(); }), first);
  EXPECT_FALSE(bad->Decoded());
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the repository's pictures

TEST(RepositoryPictures, EveryPictureDecodes) {
  auto names = vcl::EmbeddedFileNames("pictures/");
  int real = 0;
  for (const auto& n : names) {
    if (n.rfind("pictures/t_", 0) == 0) continue;  // the loading test's own table
    SCOPED_TRACE(n);
    std::unique_ptr<vcl::TGraphic> g;
    EXPECT_NO_THROW(g = vcl::LoadPicture(n));
    if (g) {
      EXPECT_GT(g->Width(), 0);
      ASSERT_NO_THROW(g->Frames());
      EXPECT_EQ(g->frame(0).width, g->Width()) << "the header's size is the decoded one";
      EXPECT_EQ(g->frame(0).height, g->Height());
      EXPECT_LE(vcl::FindEmbeddedFile(n)->size, 16u * 1024) << "pictures stay small";
    }
    ++real;
  }
  EXPECT_GE(real, 30);
}

TEST(RepositoryPictures, KindsAndSizesTheFormsRelyOn) {
  struct Want {
    const char* file;
    int w, h;
  };
  for (const Want& w : {Want{"wizard_side.bmp", 164, 338}, Want{"printer.jpg", 48, 48}, Want{"server.gif", 64, 64},
                        Want{"printer.gif", 64, 64}, Want{"remoteport.gif", 120, 72}, Want{"pravon.ico", 32, 32},
                        Want{"tunvia.ico", 32, 32}, Want{"help_glyph.bmp", 16, 16}, Want{"help2_glyph.bmp", 32, 16},
                        Want{"testpage_banner.bmp", 718, 84}}) {
    SCOPED_TRACE(w.file);
    auto g = vcl::LoadPicture(w.file);
    EXPECT_EQ(g->Width(), w.w);
    EXPECT_EQ(g->Height(), w.h);
  }
  auto dial = vcl::LoadPicture("dialing.gif");
  auto* gif = dynamic_cast<vcl::TGIFImage*>(dial.get());
  ASSERT_NE(gif, nullptr);
  EXPECT_GT(gif->frameCount(), 1);
  EXPECT_TRUE(gif->Animate());
  EXPECT_EQ(gif->LoopCount(), 0);
  EXPECT_EQ(gif->frame(0).pixel(0, 0) >> 24, 0u) << "transparent corner";

  auto icon = vcl::LoadPicture("pravon.ico");
  EXPECT_EQ(static_cast<vcl::TIcon*>(icon.get())->ImageForSize(16).width, 16);

  auto glyph = vcl::LoadPicture("help_glyph.bmp");
  EXPECT_EQ(static_cast<vcl::TBitmap*>(glyph.get())->TransparentColor(), 0x808000u) << "olive background";
}

}  // namespace
