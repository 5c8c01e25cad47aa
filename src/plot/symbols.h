// The symbol vocabulary: the glyph of every symbol code, the symbol a station without one gets
// from its SSID, and the chart of all symbols.
//
// A symbol code is one printable character (32..126) from column 44 of a station record; a
// blank means no symbol.  Glyphs are drawn centred on the station's pixel, most within about
// 15 pixels of it, the weather glyphs within about 30.
#pragma once

#include <string>
#include <string_view>

#include "plot/state.h"

namespace vantro {

struct Program;

// Draws the glyph of `code` centred at pixel (x, y) in `colour`.  The course (degrees) turns
// the aircraft.  For an area object ("l") `colour` is the area code (shape + 10 x colour) and
// the second corner comes in place of the course (its y) and the speed (its x).
void DrawSymbol(Program& p, char code, float course, float speed, float x, float y, int colour);
// The laptop of today's primary table ("/l"): a screen over a keyboard, at pixel (x, y).
void DrawLaptop(Program& p, float x, float y, int colour);

// The symbol a station without one gets: character n of SsidSymbolTable for the SSID n after
// the "-" of its call, "/" for SSID 0 or none.
char SsidSymbol(const Program& p, std::string_view call);
// A "!APRS1<" line (from a map list or heard on the air) replaces the whole table by the 17
// characters after its head.
void SetSsidSymbolTable(Program& p, std::string_view table);

// The chart of all symbols from code 32 to 126, in yellow, on a cleared screen.
void SymbolChart(Program& p);

}  // namespace vantro
