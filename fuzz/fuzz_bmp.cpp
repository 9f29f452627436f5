// Bitmaps and icons: any bytes decode or give an EInvalidGraphic.
#include "fuzz_targets.h"
#include "vcl/graphics.h"
#include "vcl/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    if (size >= 2 && data[0] == 'B')
      vcl::DecodeBmp(data, size, "fuzz.bmp");
    else
      vcl::DecodeIco(data, size, "fuzz.ico");
  } catch (const vcl::EInvalidGraphic&) {
  }
  return 0;
}
