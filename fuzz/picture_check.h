// What every picture target checks: the header check made at load is never stricter than the
// decoder (a file that decodes passes it, with the decoded size), and a file that passes it but
// does not decode gives an EInvalidGraphic like any other; anything else aborts the run.
#pragma once

#include <cstdlib>

#include "vcl/graphics.h"
#include "vcl/sysutils.h"

template <typename Probe, typename Decode>
void checkPicture(Probe probe, Decode decode) {
  bool passed = false;
  vcl::PictureSize size;
  try {
    size = probe();
    passed = true;
  } catch (const vcl::EInvalidGraphic&) {
  }
  try {
    const vcl::PictureFrames f = decode();
    if (!passed || f.frames.empty() || f.frames[0].width != size.width || f.frames[0].height != size.height)
      std::abort();
  } catch (const vcl::EInvalidGraphic&) {
  }
}
