// Gif pictures: any bytes decode or give an EInvalidGraphic, and the header check agrees.
#include "fuzz_targets.h"
#include "picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  checkPicture([&] { return vcl::ProbeGif(data, size, "fuzz.gif"); }, [&] { return vcl::DecodeGif(data, size, "fuzz.gif"); });
  return 0;
}
