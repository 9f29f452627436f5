// Bitmaps and icons: any bytes decode or give an EInvalidGraphic, and the header check agrees.
#include "fuzz_targets.h"
#include "picture_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size >= 2 && data[0] == 'B')
    checkPicture([&] { return vcl::ProbeBmp(data, size, "fuzz.bmp"); }, [&] { return vcl::DecodeBmp(data, size, "fuzz.bmp"); });
  else
    checkPicture([&] { return vcl::ProbeIco(data, size, "fuzz.ico"); }, [&] { return vcl::DecodeIco(data, size, "fuzz.ico"); });
  return 0;
}
