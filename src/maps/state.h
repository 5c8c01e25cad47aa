// State of the maps: the view (projection, range, cursor, saved views), the map list and the four
// loaded maps, the feature switches and border display, the search-grid table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/state.h"

namespace vantro {

// A view as the quick-recall table and the start-up copy keep it.
struct ViewPoint {
  float Lat = 0;
  float Lon = 0;
  float Range = 0;
};

constexpr float kMinViewRange = 0.125f;
constexpr float kMaxViewRange = 8192;
// Pixel-aspect correction of the 350-line display (480 / 350).
constexpr float kAspect350 = 1.3714286f;
constexpr float kRadiansPerDegree = 57.296f;
constexpr int kScreenCenterX = 320;
constexpr int kSavedViewCount = 11;  // entries 0..10; 1 (the USA view), 3, 5, 7, 9 are used

struct MapView {
  float MapCenterLat = 0;
  float MapCenterLon = 0;
  float ViewRange = 64;  // about the statute miles spanned by 200 pixels across
  // Derived values: CosLat follows the centre when a view is selected; the other three are
  // recomputed at every map redraw (PrepareRedraw).
  float CosLat = 1;
  float PixPerDeg = 10000 / 64.0f;
  float LonFactor = kAspect350;
  float PixPerDegY = 10000 / 64.0f;

  float CursorLat = 0, CursorLon = 0;  // where the cursor is on the earth
  float CursorX = 0, CursorY = 0;      // where its glyph was last drawn

  // Quick-recall views; entry 1 starts as the whole of the United States.
  std::array<ViewPoint, kSavedViewCount> SavedViews{
      {{}, {39, 96, 1024}, {}, {}, {}, {}, {}, {}, {}, {}, {}}};
  ViewPoint StartupView;

  // The mouse zoom bar: open between a right-button press and the next left-button press;
  // the cursor goes back to where it was when the bar opened.
  bool ZoomBarOpen = false;
  float ZoomBarLat = 0, ZoomBarLon = 0;
};

constexpr int kMaxMapEntries = 170;
constexpr int kMapSlots = 4;
constexpr int kMaxSlotPoints = 3000;
constexpr int kMaxSlotLabels = 99;
constexpr size_t kMapNameWidth = 12;
constexpr std::string_view kDefaultMapListName = "MAPLIST.VNT";

struct MapEntry {
  std::string Name = std::string(kMapNameWidth, ' ');  // 12 characters, blank padded
  float Lat = 0;
  float Lon = 0;    // west positive
  float Range = 0;  // miles from the centre, at 60 miles per degree
};

struct MapLabel {
  std::string Name = std::string(kMapNameWidth, ' ');
  float Lat = 0;
  float Lon = 0;
  float MaxRange = 0;  // drawn only while the view range is at most this
};

struct MapSlot {
  std::string SlotName;  // the map's name as listed, 12 characters; empty while unused
  float OriginLat = 0;
  float OriginLon = 0;
  float UnitsPerDeg = 1;
  int PointCount = 0;
  float UseCount = 0;  // draws since the last replacement
  // Vector records 1..PointCount (index 0 unused).  PtX = 0 starts a polyline whose PtY is its
  // colour; otherwise PtY is already multiplied by the screen's vertical scale.
  std::array<int16_t, kMaxSlotPoints + 1> PtX{};
  std::array<int16_t, kMaxSlotPoints + 1> PtY{};
  std::array<MapLabel, kMaxSlotLabels + 1> Labels{};  // 1..LabelCount
  int LabelCount = 0;
};

struct MapStore {
  std::array<MapEntry, kMaxMapEntries + 1> MapEntries{};  // 1..MapCount
  int MapCount = 0;
  int CurrentEntry = 1;
  int AltEntry = 1;
  bool DefaultList = false;  // the list calls itself a default list (own-position prompt)

  std::array<MapSlot, kMapSlots> Slots{};
  int NextSlot = 0;
  int CurrentSlot = 0;
  int MapLock = -1;  // -1: chosen automatically; otherwise the locked slot
  bool MapLoadedOnce = false;
  // What was wrong with the map list last read ("MAPLIST.VNT line 6: not a number"); told
  // instead of the missing-maps message when nothing could be loaded.
  std::string ListFault;
};

// The operator's feature switches (on -1, off 0).
struct MapFeatures {
  int All = kOn;       // off: no map polylines at all
  int Borders = kOn;   // off: colour 6 hidden
  int Calls = kOn;     // station call labels
  int Dim = kOff;      // on: colours 9..15 drawn as colour - 8
  int Headings = kOn;  // course vectors of moving stations
  int Labels = kOn;    // map place names
  int Roads = kOn;     // off: colours 4, 7 and 12 hidden
  int Water = kOn;     // off: colour 3 hidden
  int Tint = kOff;     // on: dark text on a light background
};

struct MapDrawing {
  MapFeatures Features;
  int BorderMode = kOff;        // the outlines of all maps are shown
  int HierarchyFill = kOff;     // ... filled, largest first
  float BorderThreshold = 256;  // only maps larger than this get an outline
  int OverlayFlag = kOff;       // the next map is drawn over the present screen
};

// Entries of "CAPGRID.dat": 24 characters each, columns 1-6 the name, 8-12 the latitude of the
// north-west corner, 14-18 its longitude (west positive), 20-21 the number of quarter-degree
// columns, 23-24 the number of quarter-degree rows.
constexpr int kSearchGridEntries = 37;
constexpr int kSearchGridEntryWidth = 24;
constexpr std::string_view kSearchGridFile = "CAPGRID.dat";

struct GridState {
  std::array<std::string, kSearchGridEntries> SearchGrid;
  // The table is loaded once its first entry names the first chart ("ALB...").
  bool SearchGridLoaded() const { return SearchGrid[0].starts_with("ALB"); }
};

}  // namespace vantro
