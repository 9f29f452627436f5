// JPEG decoding through libjpeg. The library's default error handler prints and exits the
// process; ours jumps back to the decoder with the library's message instead, and treats
// warnings (premature end of data, corrupt entropy data) as errors too, since they mean the
// picture is damaged. No C++ object with a destructor lives in the frame that calls setjmp.
// libjpeg is loaded when the first JPEG is read, not at start.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "vcl/graphics.h"
#include "vcl/graphics_internal.h"
#include "win32/runtime_library.h"

namespace vcl {
namespace {

// The library's ABI version names its file.
static_assert(JPEG_LIB_VERSION == 62, "libjpeg's file name below is that of the version 6b ABI");
constexpr const char* kJpegLibrary = "libjpeg.so.62";

#define SIMHOST_JPEG_FUNCTIONS(X) \
  X(jpeg_std_error)               \
  X(jpeg_CreateDecompress)        \
  X(jpeg_mem_src)                 \
  X(jpeg_read_header)             \
  X(jpeg_start_decompress)        \
  X(jpeg_read_scanlines)          \
  X(jpeg_finish_decompress)       \
  X(jpeg_destroy_decompress)

SIMHOST_RUNTIME_TABLE(JpegLib, SIMHOST_JPEG_FUNCTIONS);

// The library's functions, loading it the first time; throws EInvalidGraphic naming the
// picture when it cannot be loaded.
const JpegLib& jpegLib(const std::string& name) {
  static win32::RuntimeLibrary library(kJpegLibrary);
  static JpegLib f;
  if (!library.load(f)) picture::Fail(name, "the JPEG library cannot be loaded (" + library.failure() + ")");
  return f;
}

struct ErrorManager {
  jpeg_error_mgr pub;  // first, so the library's pointer converts back
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void onMessage(j_common_ptr cinfo, int level) {
  if (level < 0) onError(cinfo);  // a warning: the data is corrupt
}

void onOutput(j_common_ptr) {}  // nothing reaches stderr

enum class Result { Ok, LibraryError, TooLarge, NoPixels, TooShort };

// The checks of a picture's stated size made before its pixels are allocated.
Result checkSize(unsigned long long w, unsigned long long h, std::size_t size) {
  if (w == 0 || h == 0) return Result::NoPixels;
  if (w > static_cast<unsigned>(kMaxPictureSide) || h > static_cast<unsigned>(kMaxPictureSide)) return Result::TooLarge;
  // Even a flat picture costs a few bits per 8x8 block: a file far too short for its size is
  // damaged, and refused before the pixels are allocated.
  if (w * h > static_cast<unsigned long long>(size) * 4096 + (1ULL << 20)) return Result::TooShort;
  return Result::Ok;
}

// The size in the frame header (SOFn) that follows the SOI and the segments before it, read
// without the library. False for anything else before it (what the library reads as an error
// or a warning, or a frame of no pixels): the library then reads the header and says why.
bool frameSize(const unsigned char* d, std::size_t n, long long* w, long long* h) {
  std::size_t p = 2;  // after SOI
  for (;;) {
    if (p >= n || d[p] != 0xFF) return false;
    while (p < n && d[p] == 0xFF) ++p;  // fill bytes
    if (p >= n) return false;
    const unsigned m = d[p++];
    // Markers without a length (TEM, RSTn, SOI, EOI) and the scan cannot come before the frame.
    if (m == 0x01 || (m >= 0xD0 && m <= 0xDA) || m == 0x00) return false;
    if (p + 2 > n) return false;
    const std::size_t len = (std::size_t{d[p]} << 8) | d[p + 1];
    if (len < 2 || len > n - p) return false;
    const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) {
      if (len < 8) return false;
      *h = (d[p + 3] << 8) | d[p + 4];
      *w = (d[p + 5] << 8) | d[p + 6];
      return *w > 0 && *h > 0;
    }
    p += len;
  }
}

// Decodes into `out` (resized here); on failure `message` holds the reason. Without `out`, reads
// the header only (the markers up to the first scan) and makes the same checks of its size.
Result decode(const JpegLib& lib, const unsigned char* data, std::size_t size, Bitmap32* out, char* message,
              long long* w, long long* h) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = lib.jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.pub.emit_message = onMessage;
  err.pub.output_message = onOutput;
  err.message[0] = '\0';
  if (setjmp(err.jump)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    lib.jpeg_destroy_decompress(&cinfo);
    return Result::LibraryError;
  }
  lib.jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof cinfo);
  // Without a backing store, a file that needs more working memory than this (a huge
  // progressive picture) fails cleanly instead of taking the machine's memory.
  cinfo.mem->max_memory_to_use = 192L * 1024 * 1024;
  lib.jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
  lib.jpeg_read_header(&cinfo, TRUE);
  *w = cinfo.image_width;
  *h = cinfo.image_height;
  const Result sized = checkSize(cinfo.image_width, cinfo.image_height, size);
  if (sized != Result::Ok) {
    lib.jpeg_destroy_decompress(&cinfo);
    return sized;
  }
  if (!out) {
    lib.jpeg_destroy_decompress(&cinfo);
    return Result::Ok;
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  lib.jpeg_start_decompress(&cinfo);
  const int width = static_cast<int>(cinfo.output_width), height = static_cast<int>(cinfo.output_height);
  const int comps = cinfo.output_components;
  out->width = width;
  out->height = height;
  out->argb.assign(static_cast<std::size_t>(width) * height, 0xFF000000u);
  JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(width * comps), 1);
  // Adobe writes CMYK inverted; the marker tells.
  const bool inverted = cmyk && cinfo.saw_Adobe_marker;
  while (cinfo.output_scanline < cinfo.output_height) {
    const int y = static_cast<int>(cinfo.output_scanline);
    if (lib.jpeg_read_scanlines(&cinfo, row, 1) != 1) break;
    std::uint32_t* dst = out->argb.data() + static_cast<std::size_t>(y) * width;
    const JSAMPLE* s = row[0];
    for (int x = 0; x < width; ++x) {
      if (comps == 3) {
        dst[x] = picture::Argb(255, s[x * 3], s[x * 3 + 1], s[x * 3 + 2]);
      } else if (comps == 4) {
        unsigned c = s[x * 4], m = s[x * 4 + 1], yy = s[x * 4 + 2], k = s[x * 4 + 3];
        if (!inverted) {
          c = 255 - c;
          m = 255 - m;
          yy = 255 - yy;
          k = 255 - k;
        }
        dst[x] = picture::Argb(255, c * k / 255, m * k / 255, yy * k / 255);
      } else {
        dst[x] = picture::Argb(255, s[x], s[x], s[x]);
      }
    }
  }
  lib.jpeg_finish_decompress(&cinfo);
  lib.jpeg_destroy_decompress(&cinfo);
  return Result::Ok;
}

// Throws the picture's error for a result other than Ok.
void failOn(Result r, const char* message, long long w, long long h, const std::string& name) {
  switch (r) {
    case Result::Ok: return;
    case Result::LibraryError: picture::Fail(name, std::string("corrupt JPEG data: ") + message);
    case Result::TooShort: picture::Fail(name, "corrupt JPEG data: the file is too short for its size");
    case Result::TooLarge:
    case Result::NoPixels: picture::CheckSize(name, w, h); picture::Fail(name, "bad JPEG size");
  }
}

// Decodes into `out`, or with nullptr checks the header only; gives the picture's size.
PictureSize decodeOrFail(const unsigned char* data, std::size_t size, Bitmap32* out, const std::string& name) {
  if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) picture::Fail(name, "not a JPEG file");
  char message[JMSG_LENGTH_MAX] = {0};
  long long w = 0, h = 0;
  const JpegLib& lib = jpegLib(name);
  const Result r = decode(lib, data, size, out, message, &w, &h);
  failOn(r, message, w, h, name);
  return {static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

PictureSize ProbeJpeg(const unsigned char* data, std::size_t size, const std::string& name) {
  // The frame header's size is enough, and the library is not loaded for it; only a header that
  // is not plain is read by the library (which says what is wrong with it).
  long long w = 0, h = 0;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF && frameSize(data, size, &w, &h)) {
    failOn(checkSize(static_cast<unsigned long long>(w), static_cast<unsigned long long>(h), size), "", w, h, name);
    return {static_cast<int>(w), static_cast<int>(h)};
  }
  return decodeOrFail(data, size, nullptr, name);
}

PictureFrames DecodeJpeg(const unsigned char* data, std::size_t size, const std::string& name) {
  Bitmap32 bmp;
  decodeOrFail(data, size, &bmp, name);
  PictureFrames f;
  f.frames.push_back(std::move(bmp));
  f.delaysMs.push_back(0);
  return f;
}

}  // namespace vcl
