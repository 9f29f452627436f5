// Small writers of picture files for the decoder tests: every byte is chosen here, so a test
// can build exactly the good or damaged file it needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace picture_test {

using Bytes = std::vector<unsigned char>;

inline void put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v & 0xFF));
  b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
inline void put32(Bytes& b, std::uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
inline void set32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// A BITMAPINFOHEADER image (no file header): `rows` are the stored rows in file order, already
// padded to 4 bytes; `palette` holds 0xRRGGBB entries.
inline Bytes dib(int w, int h, int bpp, std::uint32_t compression, const std::vector<std::uint32_t>& palette,
                 const Bytes& pixels) {
  Bytes b;
  put32(b, 40);
  put32(b, static_cast<std::uint32_t>(w));
  put32(b, static_cast<std::uint32_t>(h));
  put16(b, 1);
  put16(b, static_cast<unsigned>(bpp));
  put32(b, compression);
  put32(b, static_cast<std::uint32_t>(pixels.size()));
  put32(b, 2835);
  put32(b, 2835);
  put32(b, static_cast<std::uint32_t>(palette.size()));
  put32(b, 0);
  for (auto c : palette) {
    b.push_back(static_cast<unsigned char>(c & 0xFF));
    b.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
    b.push_back(static_cast<unsigned char>((c >> 16) & 0xFF));
    b.push_back(0);
  }
  b.insert(b.end(), pixels.begin(), pixels.end());
  return b;
}

// A .bmp file around a DIB.
inline Bytes bmpFile(const Bytes& d, std::size_t paletteBytes) {
  Bytes b{'B', 'M'};
  put32(b, static_cast<std::uint32_t>(14 + d.size()));
  put32(b, 0);
  put32(b, static_cast<std::uint32_t>(14 + 40 + paletteBytes));
  b.insert(b.end(), d.begin(), d.end());
  return b;
}

// An icon file of several images, each a DIB (with doubled height and AND mask) or PNG bytes.
inline Bytes icoFile(const std::vector<std::pair<int, Bytes>>& images) {  // (side, data)
  Bytes b;
  put16(b, 0);
  put16(b, 1);
  put16(b, static_cast<unsigned>(images.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (const auto& im : images) {
    b.push_back(static_cast<unsigned char>(im.first & 0xFF));
    b.push_back(static_cast<unsigned char>(im.first & 0xFF));
    b.push_back(0);
    b.push_back(0);
    put16(b, 1);
    put16(b, 32);
    put32(b, static_cast<std::uint32_t>(im.second.size()));
    put32(b, offset);
    offset += static_cast<std::uint32_t>(im.second.size());
  }
  for (const auto& im : images) b.insert(b.end(), im.second.begin(), im.second.end());
  return b;
}

// GIF writer. Pixels are coded as LZW literals with a clear code every 100 codes, so the code
// width stays 9 bits: simple, and valid for any decoder.
struct GifFrame {
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height palette indices
  int disposal = 0;                  // 0 none, 1 keep, 2 background, 3 previous
  int transparent = -1;
  int delayCs = 0;
  bool writeGcb = true;
  std::vector<std::uint32_t> localPalette;  // empty: use the global one
  bool interlaced = false;                  // pixels are given in display order
};

inline void putPalette(Bytes& b, const std::vector<std::uint32_t>& pal, unsigned& sizeBits) {
  sizeBits = 0;
  while ((2u << sizeBits) < pal.size()) ++sizeBits;
  for (unsigned i = 0; i < (2u << sizeBits); ++i) {
    std::uint32_t c = i < pal.size() ? pal[i] : 0;
    b.push_back(static_cast<unsigned char>((c >> 16) & 0xFF));
    b.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
    b.push_back(static_cast<unsigned char>(c & 0xFF));
  }
}

inline Bytes lzwLiterals(const std::vector<std::uint8_t>& px) {
  Bytes codes;  // packed bits
  std::uint32_t acc = 0;
  int nbits = 0;
  auto emit = [&](unsigned code) {
    acc |= code << nbits;
    nbits += 9;
    while (nbits >= 8) {
      codes.push_back(static_cast<unsigned char>(acc & 0xFF));
      acc >>= 8;
      nbits -= 8;
    }
  };
  for (std::size_t i = 0; i < px.size(); ++i) {
    if (i % 100 == 0) emit(256);
    emit(px[i]);
  }
  emit(257);
  if (nbits > 0) codes.push_back(static_cast<unsigned char>(acc & 0xFF));
  Bytes b{8};  // minimum code size
  for (std::size_t i = 0; i < codes.size(); i += 255) {
    std::size_t n = std::min<std::size_t>(255, codes.size() - i);
    b.push_back(static_cast<unsigned char>(n));
    b.insert(b.end(), codes.begin() + static_cast<long>(i), codes.begin() + static_cast<long>(i + n));
  }
  b.push_back(0);
  return b;
}

inline Bytes gifFile(int w, int h, const std::vector<std::uint32_t>& palette, const std::vector<GifFrame>& frames,
                     int loopCount = -1) {
  Bytes b{'G', 'I', 'F', '8', '9', 'a'};
  put16(b, static_cast<unsigned>(w));
  put16(b, static_cast<unsigned>(h));
  unsigned bits = 0;
  Bytes pal;
  if (!palette.empty()) putPalette(pal, palette, bits);
  b.push_back(static_cast<unsigned char>((palette.empty() ? 0 : 0x80) | 0x70 | bits));
  b.push_back(0);  // background index
  b.push_back(0);  // aspect
  b.insert(b.end(), pal.begin(), pal.end());
  if (loopCount >= 0) {
    b.push_back(0x21);
    b.push_back(0xFF);
    b.push_back(11);
    for (char c : std::string("NETSCAPE2.0")) b.push_back(static_cast<unsigned char>(c));
    b.push_back(3);
    b.push_back(1);
    put16(b, static_cast<unsigned>(loopCount));
    b.push_back(0);
  }
  for (const auto& f : frames) {
    if (f.writeGcb) {
      b.push_back(0x21);
      b.push_back(0xF9);
      b.push_back(4);
      b.push_back(static_cast<unsigned char>((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0)));
      put16(b, static_cast<unsigned>(f.delayCs));
      b.push_back(static_cast<unsigned char>(f.transparent >= 0 ? f.transparent : 0));
      b.push_back(0);
    }
    b.push_back(0x2C);
    put16(b, static_cast<unsigned>(f.left));
    put16(b, static_cast<unsigned>(f.top));
    put16(b, static_cast<unsigned>(f.width));
    put16(b, static_cast<unsigned>(f.height));
    Bytes lp;
    unsigned lbits = 0;
    if (!f.localPalette.empty()) putPalette(lp, f.localPalette, lbits);
    b.push_back(static_cast<unsigned char>((f.localPalette.empty() ? 0 : 0x80) | (f.interlaced ? 0x40 : 0) | lbits));
    b.insert(b.end(), lp.begin(), lp.end());
    std::vector<std::uint8_t> stored = f.pixels;
    if (f.interlaced) {
      stored.clear();
      static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < f.height; y += step[pass])
          stored.insert(stored.end(), f.pixels.begin() + y * f.width, f.pixels.begin() + (y + 1) * f.width);
    }
    Bytes data = lzwLiterals(stored);
    b.insert(b.end(), data.begin(), data.end());
  }
  b.push_back(0x3B);
  return b;
}

inline GifFrame solid(int left, int top, int w, int h, std::uint8_t index) {
  GifFrame f;
  f.left = left;
  f.top = top;
  f.width = w;
  f.height = h;
  f.pixels.assign(static_cast<std::size_t>(w * h), index);
  return f;
}

}  // namespace picture_test
