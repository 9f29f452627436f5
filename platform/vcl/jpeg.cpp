// JPEG decoding through libjpeg. The library's default error handler prints and exits the
// process; ours jumps back to the decoder with the library's message instead, and treats
// warnings (premature end of data, corrupt entropy data) as errors too, since they mean the
// picture is damaged. No C++ object with a destructor lives in the frame that calls setjmp.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "vcl/graphics.h"
#include "vcl/graphics_internal.h"

namespace vcl {
namespace {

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

// Decodes into `out` (resized here); on failure `message` holds the reason. Without `out`, reads
// the header only (the markers up to the first scan) and makes the same checks of its size.
Result decode(const unsigned char* data, std::size_t size, Bitmap32* out, char* message, long long* w,
              long long* h) {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.pub.emit_message = onMessage;
  err.pub.output_message = onOutput;
  err.message[0] = '\0';
  if (setjmp(err.jump)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
    jpeg_destroy_decompress(&cinfo);
    return Result::LibraryError;
  }
  jpeg_create_decompress(&cinfo);
  // Without a backing store, a file that needs more working memory than this (a huge
  // progressive picture) fails cleanly instead of taking the machine's memory.
  cinfo.mem->max_memory_to_use = 192L * 1024 * 1024;
  jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  *w = cinfo.image_width;
  *h = cinfo.image_height;
  if (cinfo.image_width == 0 || cinfo.image_height == 0) {
    jpeg_destroy_decompress(&cinfo);
    return Result::NoPixels;
  }
  if (cinfo.image_width > static_cast<unsigned>(kMaxPictureSide) ||
      cinfo.image_height > static_cast<unsigned>(kMaxPictureSide)) {
    jpeg_destroy_decompress(&cinfo);
    return Result::TooLarge;
  }
  // Even a flat picture costs a few bits per 8x8 block: a file far too short for its size is
  // damaged, and refused before the pixels are allocated.
  if (static_cast<unsigned long long>(cinfo.image_width) * cinfo.image_height >
      static_cast<unsigned long long>(size) * 4096 + (1ULL << 20)) {
    jpeg_destroy_decompress(&cinfo);
    return Result::TooShort;
  }
  if (!out) {
    jpeg_destroy_decompress(&cinfo);
    return Result::Ok;
  }
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&cinfo);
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
    if (jpeg_read_scanlines(&cinfo, row, 1) != 1) break;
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
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return Result::Ok;
}

// Decodes into `out`, or with nullptr checks the header only; gives the picture's size.
PictureSize decodeOrFail(const unsigned char* data, std::size_t size, Bitmap32* out, const std::string& name) {
  if (size < 3 || data[0] != 0xFF || data[1] != 0xD8 || data[2] != 0xFF) picture::Fail(name, "not a JPEG file");
  char message[JMSG_LENGTH_MAX] = {0};
  long long w = 0, h = 0;
  switch (decode(data, size, out, message, &w, &h)) {
    case Result::Ok: break;
    case Result::LibraryError: picture::Fail(name, std::string("corrupt JPEG data: ") + message);
    case Result::TooShort: picture::Fail(name, "corrupt JPEG data: the file is too short for its size");
    case Result::TooLarge:
    case Result::NoPixels: picture::CheckSize(name, w, h); picture::Fail(name, "bad JPEG size");
  }
  return {static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

PictureSize ProbeJpeg(const unsigned char* data, std::size_t size, const std::string& name) {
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
