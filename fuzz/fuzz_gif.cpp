// Gif pictures: any bytes decode or give an EInvalidGraphic.
#include "fuzz_targets.h"
#include "vcl/graphics.h"
#include "vcl/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    vcl::DecodeGif(data, size, "fuzz.gif");
  } catch (const vcl::EInvalidGraphic&) {
  }
  return 0;
}
