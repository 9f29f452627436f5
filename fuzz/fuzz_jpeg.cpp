// Jpeg pictures: any bytes decode or give an EInvalidGraphic, and the header check agrees.
#include "fuzz_targets.h"
#include "picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkPicture([&] { return vcl::ProbeJpeg(data, size, "fuzz.jpeg"); }, [&] { return vcl::DecodeJpeg(data, size, "fuzz.jpeg"); });
  return 0;
}
