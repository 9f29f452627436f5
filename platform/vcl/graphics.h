// Pictures of the class library: decoded pixels, the graphic classes (bitmap, icon, JPEG, GIF)
// and TPicture, which loads an embedded picture file by name.
//
// Every decoder takes untrusted bytes: a damaged or hostile file is an EInvalidGraphic naming
// the picture, never a crash, an exit or an unbounded allocation (each side is at most
// kMaxPictureSide pixels, and an animation at most kMaxGifFrames frames).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "desktop/bitmap.h"

namespace vcl {

constexpr int kMaxPictureSide = 8192;
constexpr int kMaxGifFrames = 1024;

// Decoded pixels: rows top-down, each pixel 0xAARRGGBB, not premultiplied (alpha 0 is fully
// transparent, 255 opaque). It is the desktop's bitmap, so that a decoded frame reaches the
// display without a copy of its pixels.
struct Bitmap32 : desktop::Bitmap {
  Bitmap32() = default;
  Bitmap32(int w, int h, std::uint32_t fill = 0)
      : desktop::Bitmap{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill)} {}
  bool empty() const { return width <= 0 || height <= 0; }
  std::uint32_t pixel(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t& pixel(int x, int y) { return argb[static_cast<std::size_t>(y) * width + x]; }
};

// The class library's rule for bitmaps drawn transparently (glyphs, TImage with Transparent):
// every pixel of `color` (0xRRGGBB, alpha ignored) becomes fully transparent.
Bitmap32 MakeColorTransparent(const Bitmap32& bmp, std::uint32_t color);
// The colour the library takes as transparent for a bitmap: its bottom-left pixel (0xRRGGBB).
std::uint32_t BottomLeftColor(const Bitmap32& bmp);

// Decoded frames shared between copies of a graphic (pictures are immutable once decoded).
struct PictureFrames {
  std::vector<Bitmap32> frames;   // each the full canvas, already composed
  std::vector<int> delaysMs;      // one per frame (0 for still pictures)
  int loopCount = 0;              // GIF: 0 loops for ever
};

struct PictureSize {
  int width = 0;
  int height = 0;
};

// Base of the graphic classes. A still picture has one frame.
//
// A picture loaded by name (LoadPicture) is checked at once from its header and decoded when
// its pixels are first asked for (frameCount, frame, Current, Frames ...): forms that are not
// shown cost no decoding. Width, Height, Empty and Name come from the header and never decode.
// A file whose header is sound but whose body is damaged throws its EInvalidGraphic from the
// call that first needs the pixels, and from every later one (it is decoded once a run).
// One UI thread uses a graphic; the decoding cache behind it is shared safely.
class TGraphic {
 public:
  virtual ~TGraphic() = default;

  // Decodes `size` bytes; `name` labels errors ("wizard_side.bmp"). Throws EInvalidGraphic.
  void LoadFromMemory(const void* data, std::size_t size, const std::string& name);
  // Loads an embedded picture ("wizard_side.bmp" or "pictures/wizard_side.bmp").
  void LoadFromFile(const std::string& embeddedName);

  int Width() const;
  int Height() const;
  bool Empty() const { return !frames_ && !pending_; }
  const std::string& Name() const { return name_; }
  // Whether the pixels are there (decoded, or never deferred); false while a picture waits for
  // its first use and after its body failed to decode.
  bool Decoded() const { return frames_ != nullptr; }

  // When set, the drawing code leaves out the bitmap's transparent colour (bitmaps only; icons
  // and GIFs carry their own transparency in the alpha channel).
  bool Transparent = false;

  int frameCount() const { return decoded() ? static_cast<int>(frames_->frames.size()) : 0; }
  const Bitmap32& frame(int i) const;  // i in [0, frameCount()); throws on a bad index
  int delayMs(int i) const;
  // The pixels to draw now: the current frame of an animation, else the only frame, with
  // Transparent applied for bitmaps.
  virtual Bitmap32 Current() const;
  // The decoded frame Current() hands out unchanged, or null when Current() makes a new image
  // (a bitmap drawn transparently). Lives as long as Frames().
  virtual const Bitmap32* CurrentAsDecoded() const;

  // For the decoders and for pictures made in code.
  void SetFrames(std::shared_ptr<const PictureFrames> f, const std::string& name);
  std::shared_ptr<const PictureFrames> Frames() const { return decoded() ? frames_ : nullptr; }
  // The file kind this class decodes, for messages ("bitmap", "icon", "JPEG", "GIF").
  virtual const char* KindName() const = 0;

  // A picture waiting for its first use: the embedded file and, once decoded, its frames or
  // its error, shared by every graphic loaded under one name.
  struct Deferred;
  // For LoadPicture: a picture whose header passed, decoded on first use.
  void SetDeferred(std::shared_ptr<Deferred> d, const std::string& name);
  // Checks the header of `size` bytes as the class decodes them and gives the picture's size;
  // throws EInvalidGraphic for a file that can never decode.
  virtual PictureSize Probe(const unsigned char* data, std::size_t size, const std::string& name) const = 0;

 protected:
  virtual std::shared_ptr<const PictureFrames> Decode(const unsigned char* data, std::size_t size,
                                                      const std::string& name) const = 0;

 private:
  // Decodes a deferred picture now; false for a graphic without a picture. Throws the
  // picture's EInvalidGraphic when its body does not decode.
  bool decoded() const;

  mutable std::shared_ptr<const PictureFrames> frames_;
  mutable std::shared_ptr<Deferred> pending_;  // its header gives the size while it waits
  std::string name_;
};

// Windows bitmap (.bmp): 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed, RLE8, RLE4 and
// bit fields; bottom-up and top-down.
class TBitmap : public TGraphic {
 public:
  TBitmap() = default;
  explicit TBitmap(Bitmap32 pixels);
  const char* KindName() const override { return "bitmap"; }
  PictureSize Probe(const unsigned char* data, std::size_t size, const std::string& name) const override;
  Bitmap32 Current() const override;
  const Bitmap32* CurrentAsDecoded() const override;
  // The colour left out when Transparent is set; by default the bottom-left pixel.
  std::uint32_t TransparentColor() const;
  void SetTransparentColor(std::uint32_t rgb) { transparentColor_ = rgb; hasTransparentColor_ = true; }

 protected:
  std::shared_ptr<const PictureFrames> Decode(const unsigned char* data, std::size_t size,
                                              const std::string& name) const override;

 private:
  std::uint32_t transparentColor_ = 0;
  bool hasTransparentColor_ = false;
};

// Windows icon (.ico): every image of the file is decoded (bitmap images with their AND mask, or
// 32-bit images with alpha); frame(0) is the best one (the largest, then the deepest colour).
// Images stored as PNG are skipped; an icon holding only PNG images is refused.
class TIcon : public TGraphic {
 public:
  const char* KindName() const override { return "icon"; }
  PictureSize Probe(const unsigned char* data, std::size_t size, const std::string& name) const override;
  // The image closest to `side` pixels (the smallest not below it, else the largest).
  const Bitmap32& ImageForSize(int side) const;

 protected:
  std::shared_ptr<const PictureFrames> Decode(const unsigned char* data, std::size_t size,
                                              const std::string& name) const override;
};

// JPEG (.jpg, .jpeg) through libjpeg; grayscale, YCbCr and CMYK files.
class TJPEGImage : public TGraphic {
 public:
  const char* KindName() const override { return "JPEG"; }
  PictureSize Probe(const unsigned char* data, std::size_t size, const std::string& name) const override;

 protected:
  std::shared_ptr<const PictureFrames> Decode(const unsigned char* data, std::size_t size,
                                              const std::string& name) const override;
};

// The GIF library's drawing options; only goAnimate changes anything here.
enum TGIFDrawOption { goAsync, goTransparent, goAnimate, goLoop, goLoopContinously, goValidateCanvas,
                      goDirectDraw, goClearOnLoop, goTile, goDither, goAutoDither };
class TGIFDrawOptions {
 public:
  TGIFDrawOptions() = default;
  TGIFDrawOptions(std::initializer_list<TGIFDrawOption> opts) {
    for (auto o : opts) *this << o;
  }
  TGIFDrawOptions& operator<<(TGIFDrawOption o) { bits_ |= 1u << o; return *this; }
  TGIFDrawOptions& operator>>(TGIFDrawOption o) { bits_ &= ~(1u << o); return *this; }
  bool Contains(TGIFDrawOption o) const { return (bits_ >> o) & 1u; }
  friend bool operator==(TGIFDrawOptions a, TGIFDrawOptions b) { return a.bits_ == b.bits_; }

 private:
  unsigned bits_ = 0;
};
// Options a new TGIFImage starts with: goAsync, goTransparent, goAnimate, goLoop, goValidateCanvas.
extern TGIFDrawOptions GIFImageDefaultDrawOptions;

// GIF (.gif) through giflib: every frame, composed on the logical screen with the frame's
// disposal (none, background = cleared to transparent, previous), its transparent colour and
// clipped to the screen. Delays under 20 ms are shown as 100 ms, as other viewers do.
//
// Animation is driven from outside: the image control runs a timer of delayMs(CurrentFrame())
// and calls AdvanceFrame() on each tick while Animate() holds.
class TGIFImage : public TGraphic {
 public:
  TGIFImage();
  const char* KindName() const override { return "GIF"; }
  PictureSize Probe(const unsigned char* data, std::size_t size, const std::string& name) const override;
  Bitmap32 Current() const override;
  const Bitmap32* CurrentAsDecoded() const override;

  TGIFDrawOptions DrawOptions;   // copied from GIFImageDefaultDrawOptions at construction
  bool Animate() const { return DrawOptions.Contains(goAnimate) && frameCount() > 1; }
  int CurrentFrame() const { return current_; }
  void SetCurrentFrame(int i);
  // Moves to the next frame (wrapping to the first, counting loops: a finite loop count stops
  // on the last frame). Returns the delay before the following advance, 0 once stopped.
  int AdvanceFrame();
  int LoopCount() const;
  // Called with the new frame index whenever the current frame changes.
  std::function<void(int)> OnFrameChange;

 protected:
  std::shared_ptr<const PictureFrames> Decode(const unsigned char* data, std::size_t size,
                                              const std::string& name) const override;

 private:
  int current_ = 0;
  int loopsDone_ = 0;
  bool stopped_ = false;
};

// Decoders usable without a graphic object (tests, fuzz targets). `name` labels errors.
PictureFrames DecodeBmp(const unsigned char* data, std::size_t size, const std::string& name);
PictureFrames DecodeIco(const unsigned char* data, std::size_t size, const std::string& name);
PictureFrames DecodeJpeg(const unsigned char* data, std::size_t size, const std::string& name);
PictureFrames DecodeGif(const unsigned char* data, std::size_t size, const std::string& name);

// The header checks made when a picture is loaded, without decoding its pixels: the magic
// bytes, header sizes, depth, compression, sizes within bounds and, for bitmaps and icons, the
// colour table and pixels within the file (a JPEG: its markers up to the first scan; a GIF: its
// header and logical screen). A file they refuse never decodes; one they pass may still fail
// to decode when its body is damaged. The size is that of the decoded frame(0).
PictureSize ProbeBmp(const unsigned char* data, std::size_t size, const std::string& name);
PictureSize ProbeIco(const unsigned char* data, std::size_t size, const std::string& name);
PictureSize ProbeJpeg(const unsigned char* data, std::size_t size, const std::string& name);
PictureSize ProbeGif(const unsigned char* data, std::size_t size, const std::string& name);

// A new, empty graphic of the class for the file name's extension (.bmp, .ico, .jpg, .jpeg,
// .gif); EInvalidGraphic "Unknown picture file extension (.xyz)" otherwise.
std::unique_ptr<TGraphic> NewGraphicForExtension(const std::string& fileName);

// Loads an embedded picture for a form: "wizard_side.bmp" names "pictures/wizard_side.bmp"
// (a name that already starts with "pictures/" is taken as is). Chooses the class by the
// extension and checks the file's magic bytes and header now; the pixels are decoded on first
// use, once a run for each name, and shared by every graphic of that name. Throws
// EInvalidGraphic naming the picture when it is missing, of another kind than its extension
// says, or its header is bad; a damaged body throws where the pixels are first needed.
std::unique_ptr<TGraphic> LoadPicture(const std::string& embeddedName);

// The picture of an image control, a glyph or a form icon.
class TPicture {
 public:
  TPicture() = default;
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  void LoadFromFile(const std::string& embeddedName) { graphic_ = LoadPicture(embeddedName); }
  void Assign(std::unique_ptr<TGraphic> g) { graphic_ = std::move(g); }
  void Clear() { graphic_.reset(); }
  TGraphic* Graphic() const { return graphic_.get(); }
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }
  // The graphic as the given class, or nullptr.
  TBitmap* Bitmap() const { return dynamic_cast<TBitmap*>(graphic_.get()); }
  TIcon* Icon() const { return dynamic_cast<TIcon*>(graphic_.get()); }
  TGIFImage* GIF() const { return dynamic_cast<TGIFImage*>(graphic_.get()); }

 private:
  std::unique_ptr<TGraphic> graphic_;
};

}  // namespace vcl
