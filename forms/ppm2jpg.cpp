// Converts a binary PPM (P6) to a baseline JPEG with libjpeg; used by make_pictures.py.
//   ppm2jpg IN.ppm OUT.jpg QUALITY
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: ppm2jpg IN.ppm OUT.jpg QUALITY\n");
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "rb");
  if (!in) return 1;
  int w = 0, h = 0, maxv = 0;
  if (std::fscanf(in, "P6 %d %d %d", &w, &h, &maxv) != 3 || maxv != 255 || w <= 0 || h <= 0) return 1;
  std::fgetc(in);
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 3);
  if (std::fread(px.data(), 1, px.size(), in) != px.size()) return 1;
  std::fclose(in);

  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) return 1;
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, out);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, std::atoi(argv[3]), TRUE);
  c.optimize_coding = TRUE;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &px[static_cast<std::size_t>(c.next_scanline) * w * 3];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(out);
  return 0;
}
