// Helpers shared by the picture decoders; not part of the library's interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vcl/graphics.h"

namespace vcl::picture {

// Throws EInvalidGraphic "Picture '<name>': <what>".
[[noreturn]] void Fail(const std::string& name, const std::string& what);

// Refuses sides outside 1..kMaxPictureSide.
void CheckSize(const std::string& name, long long width, long long height);

inline std::uint32_t Argb(unsigned a, unsigned r, unsigned g, unsigned b) {
  return (std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | std::uint32_t{b};
}

// Little-endian reads from a bounded buffer; the caller checks the bounds first.
inline std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Le32(const unsigned char* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

// Where the parts of a device-independent bitmap lie, read from its header after every check
// that needs no pixel: the header, depth and compression, the size, the colour table and the
// pixel data within the buffer.
struct DibLayout {
  int width = 0;
  int height = 0;  // of the image alone (an icon's stored height also covers its mask)
  unsigned bpp = 0;
  std::uint32_t compression = 0;
  bool topDown = false;
  std::uint32_t masks[4] = {0, 0, 0, 0};
  bool haveMasks = false;
  std::size_t palettePos = 0;
  std::size_t paletteEntry = 4;
  std::size_t nColors = 0;
  std::size_t pixelPos = 0;
  std::size_t stride = 0;  // bytes a row of uncompressed pixels
};
DibLayout ReadDibHeader(const unsigned char* dib, std::size_t size, std::size_t pixelOffset, bool iconMask,
                        const std::string& name);

// A device-independent bitmap (info header, colour table, pixels) as stored in .bmp files after
// the file header and in icons, decoded from `layout`, what ReadDibHeader read of these bytes.
// `pixelOffset` there is where the pixels start, counted from `dib` (0: right after the colour
// table). In an icon the stored height covers the image and its AND mask; `iconMask` applies
// the mask.
Bitmap32 DecodeDib(const DibLayout& layout, const unsigned char* dib, std::size_t size, bool iconMask,
                   const std::string& name);

}  // namespace vcl::picture
