// The graphic classes, TPicture and the loading of embedded pictures.
#include "vcl/graphics.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "vcl/graphics_internal.h"
#include "vcl/resources.h"
#include "vcl/sysutils.h"

namespace vcl {

namespace picture {

void Fail(const std::string& name, const std::string& what) {
  throw EInvalidGraphic(AnsiString("Picture '" + name + "': " + what));
}

void CheckSize(const std::string& name, long long width, long long height) {
  if (width <= 0 || height <= 0) Fail(name, "picture has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  if (width > kMaxPictureSide || height > kMaxPictureSide)
    Fail(name, "picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + "; at most " +
                   std::to_string(kMaxPictureSide) + " pixels a side)");
}

}  // namespace picture

namespace {

std::string lowerAscii(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string extensionOf(const std::string& fileName) {
  auto slash = fileName.find_last_of("/\\");
  auto dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  return lowerAscii(fileName.substr(dot));
}

std::string baseName(const std::string& fileName) {
  auto slash = fileName.find_last_of("/\\");
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// Magic bytes of each kind, so that a file renamed to the wrong extension is refused clearly.
bool hasMagic(const TGraphic& g, const unsigned char* d, std::size_t n) {
  const std::string kind = g.KindName();
  if (kind == "bitmap") return n >= 2 && d[0] == 'B' && d[1] == 'M';
  if (kind == "icon") return n >= 4 && d[0] == 0 && d[1] == 0 && (d[2] == 1 || d[2] == 2) && d[3] == 0;
  if (kind == "JPEG") return n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF;
  if (kind == "GIF") return n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0);
  return false;
}

// Refuses an empty file and one of another kind than the graphic's class.
void checkKind(const TGraphic& g, const unsigned char* d, std::size_t n, const std::string& name) {
  if (!d || n == 0) picture::Fail(name, "the file is empty");
  if (!hasMagic(g, d, n)) picture::Fail(name, std::string("not a ") + g.KindName() + " file");
}

// Refuses frames whose delays do not match them in number.
void checkFrames(const std::shared_ptr<const PictureFrames>& f, const std::string& name) {
  if (f && f->delaysMs.size() != f->frames.size()) picture::Fail(name, "frames and delays differ in number");
}

struct Cache {
  std::mutex lock;
  std::unordered_map<std::string, std::shared_ptr<TGraphic::Deferred>> byName;
};
Cache& cache() {
  static Cache c;
  return c;
}

std::shared_ptr<const PictureFrames> still(PictureFrames f) {
  return std::make_shared<const PictureFrames>(std::move(f));
}

}  // namespace

// One embedded picture, from its header check to its decoded frames or its decoding error.
struct TGraphic::Deferred {
  const unsigned char* data = nullptr;  // the embedded file: lives as long as the program
  std::size_t size = 0;
  PictureSize header;  // set before the entry is shared, never changed: read without the lock
  std::mutex lock;  // held while decoding, so that two threads decode a picture once
  bool done = false;
  std::shared_ptr<const PictureFrames> frames;
  std::string error;  // the EInvalidGraphic's message when the body did not decode
};

Bitmap32 MakeColorTransparent(const Bitmap32& bmp, std::uint32_t color) {
  Bitmap32 out = bmp;
  const std::uint32_t rgb = color & 0xFFFFFFu;
  for (auto& p : out.argb)
    if ((p & 0xFFFFFFu) == rgb) p = 0;
  return out;
}

std::uint32_t BottomLeftColor(const Bitmap32& bmp) {
  if (bmp.empty()) return 0;
  return bmp.pixel(0, bmp.height - 1) & 0xFFFFFFu;
}

// --- TGraphic ---

void TGraphic::LoadFromMemory(const void* data, std::size_t size, const std::string& name) {
  const auto* d = static_cast<const unsigned char*>(data);
  checkKind(*this, d, size, name);
  SetFrames(Decode(d, size, name), name);
}

void TGraphic::LoadFromFile(const std::string& embeddedName) {
  std::string full = embeddedName;
  if (lowerAscii(full).rfind("pictures/", 0) != 0) full = "pictures/" + full;
  const EmbeddedFile* f = FindEmbeddedFile(full);
  if (!f) picture::Fail(baseName(embeddedName), "no such picture among the program's files");
  LoadFromMemory(f->data, f->size, baseName(embeddedName));
}

int TGraphic::Width() const {
  if (frames_) return frames_->frames.empty() ? 0 : frames_->frames[0].width;
  return pending_ ? pending_->header.width : 0;
}
int TGraphic::Height() const {
  if (frames_) return frames_->frames.empty() ? 0 : frames_->frames[0].height;
  return pending_ ? pending_->header.height : 0;
}

bool TGraphic::decoded() const {
  if (frames_) return true;
  if (!pending_) return false;
  Deferred& d = *pending_;
  std::lock_guard<std::mutex> lock(d.lock);
  if (!d.done) {
    try {
      auto f = Decode(d.data, d.size, name_);
      checkFrames(f, name_);
      d.frames = std::move(f);
    } catch (const EInvalidGraphic& e) {
      d.error = e.Message().str();
    }
    d.done = true;
  }
  if (!d.frames) throw EInvalidGraphic(AnsiString(d.error));
  frames_ = d.frames;
  pending_.reset();
  return true;
}

void TGraphic::SetDeferred(std::shared_ptr<Deferred> d, const std::string& name) {
  frames_.reset();
  pending_ = std::move(d);
  name_ = name;
}

const Bitmap32& TGraphic::frame(int i) const {
  if (i < 0 || i >= frameCount())
    throw EInvalidGraphic(AnsiString("Picture '" + name_ + "': no frame " + std::to_string(i)));
  return frames_->frames[static_cast<std::size_t>(i)];
}

int TGraphic::delayMs(int i) const {
  frame(i);  // checks the index
  return frames_->delaysMs[static_cast<std::size_t>(i)];
}

Bitmap32 TGraphic::Current() const { return frameCount() ? frame(0) : Bitmap32(); }

const Bitmap32* TGraphic::CurrentAsDecoded() const { return frameCount() ? &frame(0) : nullptr; }

void TGraphic::SetFrames(std::shared_ptr<const PictureFrames> f, const std::string& name) {
  checkFrames(f, name);
  frames_ = std::move(f);
  pending_.reset();
  name_ = name;
}

// --- TBitmap ---

TBitmap::TBitmap(Bitmap32 pixels) {
  PictureFrames f;
  f.frames.push_back(std::move(pixels));
  f.delaysMs.push_back(0);
  SetFrames(still(std::move(f)), "");
}

std::uint32_t TBitmap::TransparentColor() const {
  if (hasTransparentColor_) return transparentColor_;
  return frameCount() ? BottomLeftColor(frame(0)) : 0;
}

Bitmap32 TBitmap::Current() const {
  if (!frameCount()) return Bitmap32();
  if (!Transparent) return frame(0);
  return MakeColorTransparent(frame(0), TransparentColor());
}

const Bitmap32* TBitmap::CurrentAsDecoded() const { return Transparent ? nullptr : TGraphic::CurrentAsDecoded(); }

std::shared_ptr<const PictureFrames> TBitmap::Decode(const unsigned char* d, std::size_t n,
                                                     const std::string& name) const {
  return still(DecodeBmp(d, n, name));
}

PictureSize TBitmap::Probe(const unsigned char* d, std::size_t n, const std::string& name) const {
  return ProbeBmp(d, n, name);
}

// --- TIcon ---

const Bitmap32& TIcon::ImageForSize(int side) const {
  if (!frameCount()) throw EInvalidGraphic(AnsiString("Picture '" + Name() + "': the icon is empty"));
  // Frames run from the largest to the smallest.
  int best = 0;
  for (int i = 0; i < frameCount(); ++i)
    if (frame(i).width >= side) best = i;
  return frame(best);
}

std::shared_ptr<const PictureFrames> TIcon::Decode(const unsigned char* d, std::size_t n,
                                                   const std::string& name) const {
  return still(DecodeIco(d, n, name));
}

PictureSize TIcon::Probe(const unsigned char* d, std::size_t n, const std::string& name) const {
  return ProbeIco(d, n, name);
}

// --- TJPEGImage ---

std::shared_ptr<const PictureFrames> TJPEGImage::Decode(const unsigned char* d, std::size_t n,
                                                        const std::string& name) const {
  return still(DecodeJpeg(d, n, name));
}

PictureSize TJPEGImage::Probe(const unsigned char* d, std::size_t n, const std::string& name) const {
  return ProbeJpeg(d, n, name);
}

// --- TGIFImage ---

TGIFDrawOptions GIFImageDefaultDrawOptions{goAsync, goTransparent, goAnimate, goLoop, goValidateCanvas};

TGIFImage::TGIFImage() : DrawOptions(GIFImageDefaultDrawOptions) {}

std::shared_ptr<const PictureFrames> TGIFImage::Decode(const unsigned char* d, std::size_t n,
                                                       const std::string& name) const {
  return still(DecodeGif(d, n, name));
}

PictureSize TGIFImage::Probe(const unsigned char* d, std::size_t n, const std::string& name) const {
  return ProbeGif(d, n, name);
}

Bitmap32 TGIFImage::Current() const {
  if (!frameCount()) return Bitmap32();
  return frame(std::min(current_, frameCount() - 1));
}

const Bitmap32* TGIFImage::CurrentAsDecoded() const {
  return frameCount() ? &frame(std::min(current_, frameCount() - 1)) : nullptr;
}

void TGIFImage::SetCurrentFrame(int i) {
  frame(i);
  stopped_ = false;
  if (i == current_) return;
  current_ = i;
  if (OnFrameChange) OnFrameChange(current_);
}

int TGIFImage::LoopCount() const {
  const auto f = Frames();
  return f ? f->loopCount : 0;
}

int TGIFImage::AdvanceFrame() {
  const int n = frameCount();
  if (n <= 1 || stopped_) return 0;
  int next = current_ + 1;
  if (next >= n) {
    ++loopsDone_;
    // A finite loop count shows the animation that many times and then keeps the last frame.
    if (LoopCount() > 0 && loopsDone_ >= LoopCount()) {
      stopped_ = true;
      return 0;
    }
    next = 0;
  }
  current_ = next;
  if (OnFrameChange) OnFrameChange(current_);
  return delayMs(current_);
}

// --- loading by name ---

std::unique_ptr<TGraphic> NewGraphicForExtension(const std::string& fileName) {
  const std::string ext = extensionOf(fileName);
  if (ext == ".bmp") return std::make_unique<TBitmap>();
  if (ext == ".ico") return std::make_unique<TIcon>();
  if (ext == ".jpg" || ext == ".jpeg") return std::make_unique<TJPEGImage>();
  if (ext == ".gif") return std::make_unique<TGIFImage>();
  throw EInvalidGraphic(AnsiString("Unknown picture file extension (" + ext + ")"));
}

std::unique_ptr<TGraphic> LoadPicture(const std::string& embeddedName) {
  std::string full = embeddedName;
  if (lowerAscii(full).rfind("pictures/", 0) != 0) full = "pictures/" + full;
  const std::string label = baseName(embeddedName);
  std::unique_ptr<TGraphic> g = NewGraphicForExtension(label);

  const std::string key = lowerAscii(full);
  Cache& c = cache();
  {
    std::lock_guard<std::mutex> lock(c.lock);
    auto it = c.byName.find(key);
    if (it != c.byName.end()) {
      g->SetDeferred(it->second, label);
      std::lock_guard<std::mutex> decoding(it->second->lock);
      if (it->second->frames) g->SetFrames(it->second->frames, label);
      return g;
    }
  }
  const EmbeddedFile* f = FindEmbeddedFile(full);
  if (!f) picture::Fail(label, "no such picture among the program's files");
  const auto* d = static_cast<const unsigned char*>(f->data);
  checkKind(*g, d, f->size, label);
  auto entry = std::make_shared<TGraphic::Deferred>();
  entry->data = d;
  entry->size = f->size;
  entry->header = g->Probe(d, f->size, label);
  {
    std::lock_guard<std::mutex> lock(c.lock);
    entry = c.byName.emplace(key, std::move(entry)).first->second;
  }
  g->SetDeferred(entry, label);
  return g;
}

}  // namespace vcl
