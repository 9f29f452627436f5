// A picture as the display takes it; the class library's decoded frames are of this kind too, so
// that a frame is handed to the display without copying its pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace desktop {

// width x height pixels, row by row, 0xAARRGGBB.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
};

using BitmapPtr = std::shared_ptr<const Bitmap>;

}  // namespace desktop
