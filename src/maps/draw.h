// Drawing the background map of the current view: the polylines in their colours through the
// feature filter, the place-name labels, the marks at the centres of maps of similar scale, the
// outlines of all listed maps in border mode, the scale bar and the status texts around the
// map; and the operator's feature switches.  Stations and the cursor are drawn afterwards by
// the plotting code.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/state.h"
#include "maps/state.h"

namespace vantro {

struct Program;

// Polyline colours.
constexpr int kWaterColour = 3;
constexpr int kBorderColour = 6;
constexpr int kDashedColour = 8;
constexpr uint16_t kDashPattern = 0x00FF;  // 8 pixels on, 8 off

// The feature filter for a polyline of colour c: false when it is hidden; c may be dimmed.
bool PolylineVisible(const Program& p, int& c);

// The page the map is drawn on: the second page when the display has one.
int MapPage(const Program& p);
// Draws the whole background map of the current slot (or of the locked one).
void PltLines(Program& p);
void DrawMapLabels(Program& p);
// Prints `text` on the map so that it ends just left of pixel x, `up` rows above y.  A text
// starting with "$" draws a symbol first: its 2nd character is the symbol code, its 3rd the
// colour ("0".."9", "A".."F").
void DrawTextAt(Program& p, float x, float y, std::string_view text, int up);
// The centre marks of maps of about this scale and, in border mode, the outlines of all maps.
void DrawMapBorders(Program& p);

// Border commands.
void ShowMapBorders(Program& p);     // "Brdrs"
void ShowMapHierarchy(Program& p);   // "Hrchry"
void SmallerMapBorders(Program& p);  // F3
void LargerMapBorders(Program& p);   // F4

// The FEATURES menu.  FeaturesAnswer applies an answer (toggles its switch and redraws what
// changed, returning what that was); FeaturesMenu asks for it first.
constexpr std::string_view kFeaturesMenuText =
    "FEATURES: All, Borders, Calls, Dim, Headings, Labels, Roads, Water, Tint";
enum class FeatureRedraw { kNothing, kEverything, kStations, kLabels };
FeatureRedraw FeaturesAnswer(Program& p, std::string_view answer);
FeatureRedraw FeaturesMenu(Program& p);

}  // namespace vantro
