// The PC bitmap fonts of the text layer, indexed by code page 437 byte.
//
// Each glyph is one byte per pixel row, bit 7 the leftmost pixel.  The tables are generated at
// build time from the Linux console fonts by tools/psf2cpp.
#pragma once

#include <cstdint>

namespace vantro::platform {

extern const uint8_t kFont8x14[256][14];  // 25-row text on the 350-line screen
extern const uint8_t kFont8x8[256][8];    // 43-row text and the 200-line screens

}  // namespace vantro::platform
