// GIF decoding through giflib (loaded when the first GIF is decoded), record by record (not DGifSlurp) so that every frame's size is
// checked before its pixels are read, and frames are composed here onto the logical screen.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "vcl/graphics.h"
#include "vcl/graphics_internal.h"
#include "win32/runtime_library.h"

namespace vcl {
namespace {

// The library's major version names its file.
static_assert(GIFLIB_MAJOR == 5, "giflib's file name below is that of giflib 5");
constexpr const char* kGifLibrary = "libgif.so.7";

#define SIMHOST_GIF_FUNCTIONS(X) \
  X(DGifOpen)                    \
  X(DGifCloseFile)               \
  X(DGifGetRecordType)           \
  X(DGifGetExtension)            \
  X(DGifGetExtensionNext)        \
  X(DGifExtensionToGCB)          \
  X(DGifGetImageDesc)            \
  X(DGifGetLine)                 \
  X(GifErrorString)

SIMHOST_RUNTIME_TABLE(GifLib, SIMHOST_GIF_FUNCTIONS);

// Filled once the library is loaded (loadGifLib); every call into giflib goes through it.
GifLib loadedGif;
const GifLib* const giflib = &loadedGif;

// Loads giflib the first time; throws EInvalidGraphic naming the picture when it cannot be.
void loadGifLib(const std::string& name) {
  static win32::RuntimeLibrary library(kGifLibrary);
  if (!library.load(loadedGif)) picture::Fail(name, "the GIF library cannot be loaded (" + library.failure() + ")");
}

struct MemoryReader {
  const unsigned char* data;
  std::size_t size;
  std::size_t pos;
};

int readFromMemory(GifFileType* gif, GifByteType* buf, int len) {
  auto* r = static_cast<MemoryReader*>(gif->UserData);
  if (len <= 0) return 0;
  std::size_t n = std::min(static_cast<std::size_t>(len), r->size - r->pos);
  std::memcpy(buf, r->data + r->pos, n);
  r->pos += n;
  return static_cast<int>(n);
}

struct GifCloser {
  void operator()(GifFileType* g) const {
    int err = 0;
    giflib->DGifCloseFile(g, &err);
  }
};

std::string gifError(int code) {
  const char* s = giflib->GifErrorString(code);
  return s ? s : ("giflib error " + std::to_string(code));
}

// Viewers show delays below 20 ms as 100 ms; files written for them rely on it.
constexpr long long kMaxGifPixels = 32LL * 1024 * 1024;

int effectiveDelayMs(int centiseconds) { return centiseconds < 2 ? 100 : centiseconds * 10; }

using GifFile = std::unique_ptr<GifFileType, GifCloser>;

bool hasGifSignature(const unsigned char* data, std::size_t size) {
  return size >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0);
}

// Reads the header, the logical screen and its colour table, and checks the screen's size.
GifFile openGif(MemoryReader& reader, const std::string& name) {
  using picture::Fail;
  const unsigned char* data = reader.data;
  if (!hasGifSignature(data, reader.size)) Fail(name, "not a GIF file");
  loadGifLib(name);
  int err = 0;
  GifFile gif(giflib->DGifOpen(&reader, readFromMemory, &err));
  if (!gif) Fail(name, "bad GIF header: " + gifError(err));
  picture::CheckSize(name, gif->SWidth, gif->SHeight);
  return gif;
}

}  // namespace

PictureSize ProbeGif(const unsigned char* data, std::size_t size, const std::string& name) {
  using picture::Fail;
  // What DGifOpen reads, without its decoder state: the signature, the logical screen and its
  // colour table, each of which it refuses when cut short.
  if (!hasGifSignature(data, size)) Fail(name, "not a GIF file");
  if (size < 13) Fail(name, "bad GIF header: the file ends inside its logical screen");
  const unsigned flags = data[10];
  if ((flags & 0x80) && (size - 13) / 3 < (std::size_t{1} << ((flags & 7) + 1)))
    Fail(name, "bad GIF header: the file ends inside its colour table");
  const int w = picture::Le16(data + 6), h = picture::Le16(data + 8);
  picture::CheckSize(name, w, h);
  // Every frame is kept composed at the screen's size: a screen beyond the bound never decodes.
  if (static_cast<long long>(w) * h > kMaxGifPixels) Fail(name, "GIF animation is too large");
  return {w, h};
}

PictureFrames DecodeGif(const unsigned char* data, std::size_t size, const std::string& name) {
  using picture::Fail;
  MemoryReader reader{data, size, 0};
  GifFile gif = openGif(reader, name);
  const int W = gif->SWidth, H = gif->SHeight;

  PictureFrames out;
  Bitmap32 canvas;  // made at the first frame
  GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
  std::vector<GifPixelType> line;
  bool done = false;
  while (!done) {
    GifRecordType type;
    if (giflib->DGifGetRecordType(gif.get(), &type) == GIF_ERROR) {
      // A file cut after its last complete frame (no trailer) still shows what it has.
      if (!out.frames.empty()) break;
      Fail(name, "bad GIF data: " + gifError(gif->Error));
    }
    switch (type) {
      case EXTENSION_RECORD_TYPE: {
        int code = 0;
        GifByteType* ext = nullptr;
        if (giflib->DGifGetExtension(gif.get(), &code, &ext) == GIF_ERROR) Fail(name, "bad GIF extension: " + gifError(gif->Error));
        bool first = true;
        bool netscape = false;
        while (ext) {
          if (first && code == GRAPHICS_EXT_FUNC_CODE) {
            if (ext[0] < 4 || giflib->DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_ERROR)
              Fail(name, "bad GIF graphic control block");
          } else if (first && code == APPLICATION_EXT_FUNC_CODE) {
            netscape = ext[0] == 11 && (std::memcmp(ext + 1, "NETSCAPE2.0", 11) == 0 || std::memcmp(ext + 1, "ANIMEXTS1.0", 11) == 0);
          } else if (netscape && ext[0] >= 3 && ext[1] == 1) {
            out.loopCount = ext[2] | (ext[3] << 8);
          }
          first = false;
          if (giflib->DGifGetExtensionNext(gif.get(), &ext) == GIF_ERROR) Fail(name, "bad GIF extension: " + gifError(gif->Error));
        }
        break;
      }
      case IMAGE_DESC_RECORD_TYPE: {
        if (static_cast<int>(out.frames.size()) >= kMaxGifFrames)
          Fail(name, "GIF has more than " + std::to_string(kMaxGifFrames) + " frames");
        // Every frame is kept composed at full size; bound the whole animation.
        if (static_cast<long long>(out.frames.size() + 1) * W * H > kMaxGifPixels)
          Fail(name, "GIF animation is too large");
        if (giflib->DGifGetImageDesc(gif.get()) == GIF_ERROR) Fail(name, "bad GIF frame: " + gifError(gif->Error));
        const GifImageDesc& d = gif->Image;
        const int frameNo = static_cast<int>(out.frames.size()) + 1;
        if (d.Width <= 0 || d.Height <= 0 || d.Width > kMaxPictureSide || d.Height > kMaxPictureSide)
          Fail(name, "GIF frame " + std::to_string(frameNo) + " has a bad size (" + std::to_string(d.Width) + " x " +
                         std::to_string(d.Height) + ")");
        // One LZW code stands for at most 4096 pixels: a frame larger than its remaining data
        // could code is damaged, and is refused before its raster is allocated.
        const long long remaining = static_cast<long long>(size - reader.pos);
        if (static_cast<long long>(d.Width) * d.Height > remaining * 2731 + 4096)
          Fail(name, "GIF frame " + std::to_string(frameNo) + " is damaged: its data is too short");
        if (canvas.empty()) canvas = Bitmap32(W, H, 0);
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map || !map->Colors) Fail(name, "GIF frame " + std::to_string(frameNo) + " has no colour table");

        // Read every row (in file order, then placed for interlaced frames).
        std::vector<GifPixelType> pixels(static_cast<std::size_t>(d.Width) * d.Height);
        std::vector<int> rowOf(static_cast<std::size_t>(d.Height));
        if (d.Interlace) {
          int k = 0;
          static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
          for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < d.Height; y += step[pass]) rowOf[static_cast<std::size_t>(k++)] = y;
        } else {
          for (int y = 0; y < d.Height; ++y) rowOf[static_cast<std::size_t>(y)] = y;
        }
        for (int r = 0; r < d.Height; ++r) {
          GifPixelType* row = pixels.data() + static_cast<std::size_t>(rowOf[static_cast<std::size_t>(r)]) * d.Width;
          if (giflib->DGifGetLine(gif.get(), row, d.Width) == GIF_ERROR)
            Fail(name, "GIF frame " + std::to_string(frameNo) + " is damaged: " + gifError(gif->Error));
        }

        // Compose: keep the canvas for "previous" disposal, draw the clipped frame.
        Bitmap32 before;
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) before = canvas;
        const int x0 = std::max(0, d.Left), y0 = std::max(0, d.Top);
        const int x1 = std::min(W, d.Left + d.Width), y1 = std::min(H, d.Top + d.Height);
        for (int y = y0; y < y1; ++y) {
          const GifPixelType* src = pixels.data() + static_cast<std::size_t>(y - d.Top) * d.Width;
          for (int x = x0; x < x1; ++x) {
            const int idx = src[x - d.Left];
            if (idx == gcb.TransparentColor || idx >= map->ColorCount) continue;
            const GifColorType& c = map->Colors[idx];
            canvas.pixel(x, y) = picture::Argb(255, c.Red, c.Green, c.Blue);
          }
        }
        out.frames.push_back(canvas);
        out.delaysMs.push_back(effectiveDelayMs(gcb.DelayTime));

        // Dispose before the next frame is drawn.
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
          for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) canvas.pixel(x, y) = 0;
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
          canvas = std::move(before);
        }
        gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        break;
      }
      case TERMINATE_RECORD_TYPE:
        done = true;
        break;
      default:
        Fail(name, "bad GIF record");
    }
  }
  if (out.frames.empty()) Fail(name, "GIF holds no image");
  if (out.frames.size() == 1) out.delaysMs[0] = 0;
  return out;
}

}  // namespace vcl
