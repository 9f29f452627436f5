// Windows bitmaps and icons: the device-independent bitmap reader shared by both.
#include <algorithm>
#include <cstring>

#include "vcl/graphics.h"
#include "vcl/graphics_internal.h"

namespace vcl {
namespace picture {
namespace {

enum : std::uint32_t { BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_JPEG = 4, BI_PNG = 5 };

// One colour channel described by a bit mask, widened to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (!m) return;
    while (!((m >> shift) & 1u)) ++shift;
    while (shift + bits < 32 && ((m >> (shift + bits)) & 1u)) ++bits;
  }
  unsigned get(std::uint32_t v) const {
    if (!mask) return 0;
    std::uint32_t x = (v & mask) >> shift;
    if (bits >= 8) return static_cast<unsigned>(x >> (bits - 8));
    std::uint32_t maxv = (1u << bits) - 1u;
    return static_cast<unsigned>((x * 255u + maxv / 2) / maxv);
  }
};

// The pixels an RLE stream draws into: its rows run bottom-up (y 0 is the picture's last row),
// each pixel the palette's colour of its index; what the stream skips keeps index 0's colour.
struct RleTarget {
  int width, height;
  std::uint32_t* argb;            // the picture's rows, top-down
  const std::uint32_t* palette;   // 1 << depth entries: every index of the stream is inside
  std::uint32_t* row(int y) const { return argb + static_cast<std::size_t>(height - 1 - y) * width; }
  void put(int x, int y, std::uint8_t v) {
    if (x >= 0 && x < width && y >= 0 && y < height) row(y)[x] = palette[v];
  }
  // `count` pixels of `v` from x on, clipped to the row.
  void fill(int x, int y, unsigned count, std::uint8_t v) {
    if (x < 0 || x >= width || y < 0 || y >= height) return;
    const long long end = std::min<long long>(static_cast<long long>(x) + count, width);
    std::fill_n(row(y) + x, end - x, palette[v]);
  }
};

// RLE8 and RLE4 streams; a stream that ends without its end marker keeps what it drew.
void DecodeRle(const unsigned char* p, std::size_t n, bool four, RleTarget t) {
  std::size_t i = 0;
  int x = 0, y = 0;
  while (i + 1 < n && y < t.height) {
    unsigned count = p[i], value = p[i + 1];
    i += 2;
    if (count > 0) {
      if (!four || (value >> 4) == (value & 15)) {
        t.fill(x, y, count, static_cast<std::uint8_t>(four ? (value & 15) : value));
        x += static_cast<int>(count);
      } else {
        for (unsigned k = 0; k < count; ++k, ++x)
          t.put(x, y, static_cast<std::uint8_t>((k & 1) ? (value & 15) : (value >> 4)));
      }
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return;
    } else if (value == 2) {  // delta
      if (i + 1 >= n) return;
      x += p[i];
      y += p[i + 1];
      i += 2;
    } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
      std::size_t bytes = four ? (value + 1) / 2 : value;
      if (i + bytes > n) bytes = n - i;
      for (unsigned k = 0; k < value; ++k, ++x) {
        std::size_t b = four ? k / 2 : k;
        if (b >= bytes) break;
        unsigned v = p[i + b];
        t.put(x, y, static_cast<std::uint8_t>(four ? ((k & 1) ? (v & 15) : (v >> 4)) : v));
      }
      i += (bytes + 1) & ~std::size_t{1};
    }
  }
}

// Bytes a row of an icon's AND mask takes (one bit a pixel, rows padded to 32 bits).
std::size_t maskStride(int width) { return ((static_cast<std::size_t>(width) + 31) / 32) * 4; }

}  // namespace

DibLayout ReadDibHeader(const unsigned char* dib, std::size_t size, std::size_t pixelOffset, bool iconMask,
                        const std::string& name) {
  if (size < 12) Fail(name, "bitmap header is truncated");
  DibLayout l;
  const std::uint32_t hdr = Le32(dib);
  long long width, height;
  unsigned planes;
  std::uint32_t clrUsed = 0, sizeImage = 0;
  std::size_t paletteEntry = 4;
  if (hdr == 12) {
    width = Le16(dib + 4);
    height = static_cast<std::int16_t>(Le16(dib + 6));
    planes = Le16(dib + 8);
    l.bpp = Le16(dib + 10);
    paletteEntry = 3;
  } else if (hdr >= 40 && hdr <= 124) {
    if (size < hdr) Fail(name, "bitmap header is truncated");
    width = static_cast<std::int32_t>(Le32(dib + 4));
    height = static_cast<std::int32_t>(Le32(dib + 8));
    planes = Le16(dib + 12);
    l.bpp = Le16(dib + 14);
    l.compression = Le32(dib + 16);
    sizeImage = Le32(dib + 20);
    clrUsed = Le32(dib + 32);
    if (hdr >= 52) {
      l.masks[0] = Le32(dib + 40);
      l.masks[1] = Le32(dib + 44);
      l.masks[2] = Le32(dib + 48);
      l.haveMasks = true;
      if (hdr >= 56) l.masks[3] = Le32(dib + 52);
    }
  } else {
    Fail(name, "unknown bitmap header size " + std::to_string(hdr));
  }
  const unsigned bpp = l.bpp;
  const std::uint32_t compression = l.compression;
  if (planes != 1) Fail(name, "bitmap has " + std::to_string(planes) + " planes");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    Fail(name, "unsupported bitmap depth of " + std::to_string(bpp) + " bits");
  if (compression == BI_JPEG || compression == BI_PNG)
    Fail(name, "JPEG or PNG data inside a bitmap is not supported");
  if (compression > BI_BITFIELDS) Fail(name, "unknown bitmap compression " + std::to_string(compression));
  if ((compression == BI_RLE8 && bpp != 8) || (compression == BI_RLE4 && bpp != 4) ||
      (compression == BI_BITFIELDS && bpp != 16 && bpp != 32))
    Fail(name, "bitmap compression does not fit its depth");

  l.topDown = height < 0;
  if (l.topDown) height = -height;
  if (iconMask) {
    if (height % 2) Fail(name, "icon image height is not twice the image");
    height /= 2;
    l.topDown = false;
  }
  if (l.topDown && (compression == BI_RLE8 || compression == BI_RLE4))
    Fail(name, "a compressed bitmap cannot be stored top-down");
  CheckSize(name, width, height);
  l.width = static_cast<int>(width);
  l.height = static_cast<int>(height);
  const int w = l.width, h = l.height;

  std::size_t pos = hdr;
  if (compression == BI_BITFIELDS && hdr == 40) {
    if (size < pos + 12) Fail(name, "bitmap colour masks are truncated");
    l.masks[0] = Le32(dib + 40);
    l.masks[1] = Le32(dib + 44);
    l.masks[2] = Le32(dib + 48);
    l.haveMasks = true;
    pos += 12;
  }
  std::size_t nColors = clrUsed;
  if (bpp <= 8) {
    std::size_t maxColors = std::size_t{1} << bpp;
    if (nColors == 0 || nColors > maxColors) nColors = maxColors;
  } else if (nColors > 256) {
    Fail(name, "bitmap colour table is too large");
  }
  if (size < pos || (size - pos) / paletteEntry < nColors) Fail(name, "bitmap colour table is truncated");
  l.palettePos = pos;
  l.paletteEntry = paletteEntry;
  l.nColors = nColors;
  pos += nColors * paletteEntry;
  if (pixelOffset != 0) pos = pixelOffset;
  if (pos > size) Fail(name, "bitmap pixel data lies outside the file");
  l.pixelPos = pos;
  const std::size_t avail = size - pos;
  l.stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;

  if (compression == BI_RLE8 || compression == BI_RLE4) {
    // Runs of at most 255 pixels a line, a line end each row: far fewer bytes than this
    // cannot cover the picture, and would only make us allocate for nothing.
    if (static_cast<unsigned long long>(w) * h > static_cast<unsigned long long>(avail) * 256 + 65536)
      Fail(name, "bitmap pixel data is truncated");
    // A compressed bitmap states the length of its stream: a file cut short of it is damaged,
    // however much of the picture its first runs would draw.
    if (sizeImage > avail) Fail(name, "bitmap pixel data is truncated");
    return l;
  }
  if (avail / l.stride < static_cast<std::size_t>(h)) Fail(name, "bitmap pixel data is truncated");
  // An icon image below 32 bits always draws through its AND mask (a 32-bit one only when its
  // alpha is empty, which only its pixels tell).
  if (iconMask && bpp < 32 && (avail - l.stride * h) / maskStride(w) < static_cast<std::size_t>(h))
    Fail(name, "icon mask is truncated");
  return l;
}

Bitmap32 DecodeDib(const DibLayout& l, const unsigned char* dib, std::size_t size, bool iconMask,
                   const std::string& name) {
  const int w = l.width, h = l.height;
  const unsigned bpp = l.bpp;
  const std::uint32_t compression = l.compression;
  std::vector<std::uint32_t> palette;
  if (bpp <= 8) {
    palette.resize(std::size_t{1} << bpp, Argb(255, 0, 0, 0));
    for (std::size_t i = 0; i < l.nColors; ++i) {
      const unsigned char* e = dib + l.palettePos + i * l.paletteEntry;
      palette[i] = Argb(255, e[2], e[1], e[0]);
    }
  }
  const unsigned char* px = dib + l.pixelPos;
  const std::size_t avail = size - l.pixelPos;
  const std::size_t stride = l.stride;
  auto rowY = [&](int r) { return l.topDown ? r : h - 1 - r; };

  if (compression == BI_RLE8 || compression == BI_RLE4) {
    // A compressed bitmap is bottom-up (checked with the header).
    Bitmap32 out(w, h, palette[0]);
    DecodeRle(px, avail, compression == BI_RLE4, RleTarget{w, h, out.argb.data(), palette.data()});
    return out;
  }

  Bitmap32 out(w, h);
  Channel ch[4];
  bool useAlpha = false;
  if (bpp == 16 || bpp == 32) {
    if (compression == BI_BITFIELDS || l.haveMasks) {
      for (int i = 0; i < 4; ++i) ch[i] = Channel(l.masks[i]);
    } else if (bpp == 16) {
      ch[0] = Channel(0x7C00);
      ch[1] = Channel(0x03E0);
      ch[2] = Channel(0x001F);
    } else {
      ch[0] = Channel(0x00FF0000);
      ch[1] = Channel(0x0000FF00);
      ch[2] = Channel(0x000000FF);
      if (iconMask) ch[3] = Channel(0xFF000000);
    }
    useAlpha = ch[3].mask != 0;
  }
  bool anyAlpha = false;
  const std::uint32_t* pal = palette.data();
  // One loop a depth: the depth is the same on every row.
  for (int r = 0; r < h; ++r) {
    const unsigned char* row = px + static_cast<std::size_t>(r) * stride;
    std::uint32_t* dst = out.argb.data() + static_cast<std::size_t>(rowY(r)) * w;
    switch (bpp) {
      case 1:
        for (int x = 0; x < w; ++x) dst[x] = pal[(row[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        for (int x = 0; x < w; ++x) dst[x] = pal[(x & 1) ? (row[x >> 1] & 15) : (row[x >> 1] >> 4)];
        break;
      case 8:
        for (int x = 0; x < w; ++x) dst[x] = pal[row[x]];
        break;
      case 24:
        for (int x = 0; x < w; ++x) dst[x] = Argb(255, row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
        break;
      default:
        for (int x = 0; x < w; ++x) {
          std::uint32_t v = bpp == 16 ? Le16(row + x * 2) : Le32(row + x * 4);
          unsigned a = useAlpha ? ch[3].get(v) : 255;
          if (useAlpha && a) anyAlpha = true;
          dst[x] = Argb(a, ch[0].get(v), ch[1].get(v), ch[2].get(v));
        }
    }
  }
  // A 32-bit image whose alpha is zero throughout carries no alpha at all.
  if (useAlpha && !anyAlpha)
    for (auto& p : out.argb) p |= 0xFF000000u;

  if (iconMask && !anyAlpha) {
    const std::size_t mstride = maskStride(w);
    const std::size_t maskPos = stride * h;
    if ((avail - maskPos) / mstride < static_cast<std::size_t>(h)) Fail(name, "icon mask is truncated");
    for (int r = 0; r < h; ++r) {
      const unsigned char* row = px + maskPos + static_cast<std::size_t>(r) * mstride;
      const int y = rowY(r);
      for (int x = 0; x < w; ++x)
        if ((row[x >> 3] >> (7 - (x & 7))) & 1) out.pixel(x, y) = 0;
    }
  }
  return out;
}

}  // namespace picture

namespace {

// Checks the file header and gives where the bitmap's pixels start, counted from the info
// header (0: right after the colour table).
std::size_t bmpPixelOffset(const unsigned char* data, std::size_t size, const std::string& name) {
  if (size < 14 || data[0] != 'B' || data[1] != 'M') picture::Fail(name, "not a bitmap file");
  if (size < 14 + 12 || picture::Le32(data + 14) > size - 14) picture::Fail(name, "bitmap header is truncated");
  std::uint32_t off = picture::Le32(data + 10);
  if (off == 0) return 0;
  if (off < 14 + 12 || off > size) picture::Fail(name, "bitmap pixel data lies outside the file");
  return off - 14;
}

// Calls `each(image, bytes)` for every image of an icon's directory that is not stored as PNG;
// refuses a directory that is damaged or holds no such image.
template <typename Each>
void forEachIconImage(const unsigned char* data, std::size_t size, const std::string& name, Each each) {
  using picture::Fail;
  using picture::Le16;
  using picture::Le32;
  if (size < 6 || Le16(data) != 0 || (Le16(data + 2) != 1 && Le16(data + 2) != 2))
    Fail(name, "not an icon file");
  const unsigned count = Le16(data + 4);
  if (count == 0) Fail(name, "icon holds no image");
  if ((size - 6) / 16 < count) Fail(name, "icon directory is truncated");
  bool sawPng = false, sawImage = false;
  for (unsigned i = 0; i < count; ++i) {
    const unsigned char* e = data + 6 + i * 16;
    const std::uint32_t bytes = Le32(e + 8), offset = Le32(e + 12);
    if (offset > size || bytes > size - offset) Fail(name, "icon image " + std::to_string(i + 1) + " lies outside the file");
    const unsigned char* img = data + offset;
    if (bytes >= 8 && std::memcmp(img, "\x89PNG\r\n\x1a\n", 8) == 0) {
      sawPng = true;
      continue;
    }
    each(img, static_cast<std::size_t>(bytes));
    sawImage = true;
  }
  if (!sawImage) {
    if (sawPng) Fail(name, "icon images stored as PNG are not supported");
    Fail(name, "icon holds no image");
  }
}

// The icon's images run from the largest to the smallest, the deepest colour first.
bool iconImageBefore(long long areaA, unsigned bppA, long long areaB, unsigned bppB) {
  if (areaA != areaB) return areaA > areaB;
  return bppA > bppB;
}

}  // namespace

PictureFrames DecodeBmp(const unsigned char* data, std::size_t size, const std::string& name) {
  const std::size_t pixelOffset = bmpPixelOffset(data, size, name);
  const picture::DibLayout l = picture::ReadDibHeader(data + 14, size - 14, pixelOffset, false, name);
  PictureFrames f;
  f.frames.push_back(picture::DecodeDib(l, data + 14, size - 14, false, name));
  f.delaysMs.push_back(0);
  return f;
}

PictureSize ProbeBmp(const unsigned char* data, std::size_t size, const std::string& name) {
  const std::size_t pixelOffset = bmpPixelOffset(data, size, name);
  const picture::DibLayout l = picture::ReadDibHeader(data + 14, size - 14, pixelOffset, false, name);
  return {l.width, l.height};
}

PictureFrames DecodeIco(const unsigned char* data, std::size_t size, const std::string& name) {
  struct Img {
    Bitmap32 bmp;
    unsigned bpp;
  };
  std::vector<Img> images;
  forEachIconImage(data, size, name, [&](const unsigned char* img, std::size_t bytes) {
    const picture::DibLayout l = picture::ReadDibHeader(img, bytes, 0, true, name);
    images.push_back({picture::DecodeDib(l, img, bytes, true, name), l.bpp});
  });
  std::stable_sort(images.begin(), images.end(), [](const Img& a, const Img& b) {
    return iconImageBefore(static_cast<long long>(a.bmp.width) * a.bmp.height, a.bpp,
                           static_cast<long long>(b.bmp.width) * b.bmp.height, b.bpp);
  });
  PictureFrames f;
  for (auto& im : images) {
    f.frames.push_back(std::move(im.bmp));
    f.delaysMs.push_back(0);
  }
  return f;
}

PictureSize ProbeIco(const unsigned char* data, std::size_t size, const std::string& name) {
  // The size of frame(0) once decoded: the first of the best images, as the stable sort keeps it.
  PictureSize best;
  unsigned bestBpp = 0;
  forEachIconImage(data, size, name, [&](const unsigned char* img, std::size_t bytes) {
    const picture::DibLayout l = picture::ReadDibHeader(img, bytes, 0, true, name);
    if (best.width == 0 || iconImageBefore(static_cast<long long>(l.width) * l.height, l.bpp,
                                           static_cast<long long>(best.width) * best.height, bestBpp)) {
      best = {l.width, l.height};
      bestBpp = l.bpp;
    }
  });
  return best;
}

}  // namespace vcl
