// The text layer's characters are code page 437 bytes, as the PC showed them; a text written
// for a person to read (a dump of the screen) carries them as the same glyphs in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vantro::platform {

// `cells` as UTF-8: printable ASCII as it is, every other byte (the control codes a terminal
// would act on among them) as the glyph the screen draws for it.
std::string GlyphsAsUtf8(std::string_view cells);

}  // namespace vantro::platform
