// The map list, the map store and its slots, map file loading and the map commands.
#include "maps/maplist.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "core/errors.h"
#include "core/program.h"
#include "core/program_end.h"
#include "core/record.h"
#include "core/screen_text.h"
#include "core/waits.h"
#include "maps/draw.h"
#include "maps/reader.h"
#include "maps/view.h"
#include "plot/cursor.h"
#include "plot/plot.h"
#include "plot/symbols.h"
#include "screens/lists.h"

namespace vantro {

namespace {

constexpr std::string_view kBeginLine = "* BEGIN *";
constexpr double kTooManyMapsWait = 4;
constexpr double kMissingMapWait = 1;
// How long a message that ends the program stays on the screen.
constexpr double kStopMessageWait = 5;

std::string Padded(std::string_view name) {
  std::string s(name.substr(0, std::min(name.size(), kMapNameWidth)));
  s.resize(kMapNameWidth, ' ');
  return s;
}

// A message on a cleared screen that stays until read, then the program ends with a status
// that tells the shell it could not run.
constexpr int kNoMapsStatus = 3;
[[noreturn]] void StopWith(Program& p, const std::string& message) {
  p.io.screen.Cls(p.core.BackColour);
  MapPrint(p, 1, 1, message);
  p.io.host.Present();
  Wait(p, kStopMessageWait);
  ProgramEnd(p, kNoMapsStatus);
}

// A two-line notice in the middle of a cleared screen, shown for a few seconds.
void CentredNotice(Program& p, int col1, std::string_view line1, int col2, std::string_view line2) {
  const int rows = p.core.ScreenRows;
  p.io.screen.Cls(p.core.BackColour);
  MapPrint(p, static_cast<int>(std::lrint(0.48 * rows)), col1, line1);
  MapPrint(p, static_cast<int>(std::lrint(0.56 * rows)), col2, line2);
  p.io.host.Present();
  Wait(p, kTooManyMapsWait);
}

struct ListHeader {
  float values[4] = {0, 0, 0, 0};
  std::string rest[4];
  bool bad = false;
};

ListHeader ReadListHeader(MapTextReader& r) {
  ListHeader h;
  for (int i = 0; i < 4; ++i) {
    if (r.Number(h.values[i]) == MapTextReader::Item::kBad) h.bad = true;
    h.rest[i] = r.RestOfLine();
  }
  return h;
}

// Entries after "* BEGIN *", up to the capacity.  Comment entries ("*" names) take no place.
// Returns the next free position; false in `bad` tells of an item that was not a number.
int ReadListEntries(MapTextReader& r, MapStore& m, bool& bad) {
  int next = 1;
  while (next <= kMaxMapEntries && !r.OnlySpaceLeft()) {
    MapEntry e;
    if (!r.Text(e.Name, kMapNameWidth)) break;
    MapTextReader::Item items[3] = {r.Number(e.Lat), r.Number(e.Lon), r.Number(e.Range)};
    if (std::find(std::begin(items), std::end(items), MapTextReader::Item::kBad) !=
        std::end(items)) {
      bad = true;
      break;
    }
    if (items[2] != MapTextReader::Item::kOk) break;  // cut off at the end of the file
    r.RestOfLine();
    if (e.Name[0] == '*') continue;
    m.MapEntries[next] = e;
    m.MapCount = next;
    ++next;
  }
  return next;
}

enum class MapFault { kNone, kBadNumber, kTooBig };

bool FitsInt16(long v) {
  return v >= INT16_MIN && v <= INT16_MAX;
}

// Reads a map file's text into a slot.  What fits is kept; the first fault is returned.
MapFault ReadMapFile(std::string_view text, MapSlot& slot, float vert_scale) {
  using Item = MapTextReader::Item;
  MapTextReader r(text);
  slot.PointCount = 0;
  slot.LabelCount = 0;
  MapFault fault = MapFault::kNone;
  auto note = [&fault](MapFault f) {
    if (fault == MapFault::kNone) fault = f;
  };

  float header[7] = {0, 0, 1, 0, 0, 0, 0};
  for (float& value : header) {
    const Item item = r.Number(value);
    if (item != Item::kOk) return item == Item::kBad ? MapFault::kBadNumber : MapFault::kNone;
    r.RestOfLine();
  }
  slot.OriginLat = header[0];
  slot.OriginLon = header[1];
  slot.UnitsPerDeg = header[2];
  r.RestOfLine();  // title

  // Vector records, up to the label marker (a start record whose y is -1).
  for (;;) {
    float x = 0, y = 0, colour = 0;
    Item item = r.Number(x);
    if (item == Item::kOk) item = r.Number(y);
    const long ix = std::lrint(x);
    long iy = std::lrint(y * vert_scale);
    if (item == Item::kOk && ix == 0) {
      item = r.Number(colour);
      r.RestOfLine();  // the polyline's name
      iy = std::lrint(colour);
    }
    if (item != Item::kOk) {  // a record cut off at the end ends the reading
      if (item == Item::kBad) note(MapFault::kBadNumber);
      return fault;
    }
    if (ix == 0 && y == -1) break;
    if (!FitsInt16(ix) || !FitsInt16(iy)) {
      note(MapFault::kBadNumber);
      return fault;
    }
    if (slot.PointCount == kMaxSlotPoints) {
      note(MapFault::kTooBig);  // read on to reach the labels
      continue;
    }
    ++slot.PointCount;
    slot.PtX[slot.PointCount] = static_cast<int16_t>(ix);
    slot.PtY[slot.PointCount] = static_cast<int16_t>(iy);
  }

  while (!r.OnlySpaceLeft()) {
    MapLabel label;
    if (!r.Text(label.Name, kMapNameWidth)) break;
    const Item items[3] = {r.Number(label.Lat), r.Number(label.Lon), r.Number(label.MaxRange)};
    for (Item item : items) {
      if (item == Item::kBad) note(MapFault::kBadNumber);
      if (item != Item::kOk) return fault;
    }
    if (slot.LabelCount == kMaxSlotLabels) {
      note(MapFault::kTooBig);
      continue;
    }
    slot.Labels[++slot.LabelCount] = label;
  }
  return fault;
}

// "MAPS\" + name, unless the name already says where it is.
std::string MapFilePath(std::string_view name) {
  if ((name.size() > 1 && name[1] == ':') || name.front() == '\\' || name.front() == '.')
    return std::string(name);
  return "MAPS\\" + std::string(name);
}

// The slot holding entry `name` (the highest one if several do), -1 when none.
int FindSlot(const MapStore& m, const std::string& name) {
  for (int s = kMapSlots - 1; s >= 0; --s)
    if (!m.Slots[s].SlotName.empty() && m.Slots[s].SlotName == name) return s;
  return -1;
}

}  // namespace

void LoadMapList(Program& p, bool use_list_centre, bool keep_covered_view) {
  MapStore& m = p.maps;
  const std::string name(RightTrimmed(p.core.MapListName));
  const std::optional<std::string> text =
      p.io.files.Resolve(name).empty() ? std::nullopt : p.io.files.ReadAll(name);
  if (!text) {
    FileError(p, name, kErrFileNotFound);
    if (std::floor(p.view.MapCenterLat) != 0 || std::floor(p.view.MapCenterLon) != 0) {
      p.io.screen.Cls(p.core.BackColour);
      MapPrint(p, 1, 1, "FILE NOT FOUND");
      p.core.MapListName = std::string(kDefaultMapListName);
      return;
    }
    StopWith(p, "Can't run without " + name + " file!");
  }

  MapTextReader r(*text);
  const ListHeader h = ReadListHeader(r);
  m.DefaultList = InStr(1, h.rest[0], "DEFAULT") >= 15;
  if (h.rest[3].size() == 24 && h.rest[3].starts_with("!APRS1<"))
    SetSsidSymbolTable(p, std::string_view(h.rest[3]).substr(7));

  bool begun = RightTrimmed(h.rest[3]) == kBeginLine;
  while (!begun && !r.AtEnd()) begun = RightTrimmed(r.RestOfLine()) == kBeginLine;

  m.MapEntries = {};
  m.MapCount = 0;
  bool bad = h.bad;
  int next = 1;
  if (begun) next = ReadListEntries(r, m, bad);
  m.ListFault.clear();
  if (bad) {
    m.ListFault = name + " line " + std::to_string(r.BadLine()) + ": not a number";
    FileError(p, name, kErrSyntax);
  }

  if (!begun) {
    CentredNotice(p, 20, "No \"* BEGIN *\" line in " + name + " file:", 20, "no maps are listed.");
  } else if (next >= 169) {
    CentredNotice(p, 25, "Too many MAPS in MAPLIST.map file", 16,
                  "Remove mapnames for maps you dont need from the file.");
  }

  if (use_list_centre && !(keep_covered_view && AnyEntryCoversView(p))) {
    p.view.MapCenterLat = h.values[0];
    p.view.MapCenterLon = h.values[1];
    p.view.ViewRange = h.values[2];
    p.view.CursorLat = p.view.MapCenterLat;
    p.view.CursorLon = p.view.MapCenterLon;
  }
  p.view.ViewRange = RoundRangeDown(p.view.ViewRange);
  SelectAndDrawMap(p);
}

void ShowMapDefaultedNotice(Program& p) {
  const int rows = p.core.ScreenRows;
  MapPrint(p, rows - 2, 1,
           "** MAP is defaulted to Lat/Long/Rng given on 1st 3 lines of MAPLIST.vnt file **"
           "** Non-US stations should use text editor to center this map on your country **");
  p.io.screen.Box(0, RowTop(p, rows - 2), 639, RowBottom(p, rows - 1), 12, false);
}

bool EntryCoversView(const Program& p, int i) {
  const MapEntry& e = p.maps.MapEntries[i];
  const MapView& v = p.view;
  return std::fabs(LonDifference(v.MapCenterLon, e.Lon)) * 60 * v.CosLat + v.ViewRange < e.Range &&
         std::fabs(v.MapCenterLat - e.Lat) * 60 + v.ViewRange < e.Range;
}

bool AnyEntryCoversView(Program& p) {
  p.view.CosLat = std::cos(p.view.MapCenterLat / kRadiansPerDegree);
  for (int i = 1; i <= p.maps.MapCount; ++i)
    if (EntryCoversView(p, i)) return true;
  return false;
}

void SelectAndDrawMap(Program& p) {
  MapStore& m = p.maps;
  m.CurrentEntry = 1;
  p.core.DisplayPage = "MAP";
  p.view.CosLat = std::cos(p.view.MapCenterLat / kRadiansPerDegree);
  if (m.MapLock == -1) {
    // The last covering entry wins: with the list ordered from large to small, the most
    // detailed map; the covering entry before it becomes the alternate.
    for (int i = 1; i <= m.MapCount; ++i) {
      if (!EntryCoversView(p, i)) continue;
      m.AltEntry = m.CurrentEntry;
      m.CurrentEntry = i;
    }
  }
  RedrawMap(p);
}

void RedrawMap(Program& p) {
  MapStore& m = p.maps;
  // A locked slot is drawn whatever the entry, so nothing is looked up or loaded for it (a
  // load could even replace the locked map).
  if (m.MapLock == -1) {
    const int slot = FindSlot(m, Padded(m.MapEntries[m.CurrentEntry].Name));
    if (slot >= 0)
      m.CurrentSlot = slot;
    else
      LoadMapFile(p);
  }
  if (!m.MapLoadedOnce) {
    if (!m.ListFault.empty()) StopWith(p, m.ListFault);
    StopWith(p, "Can't find MAPS!  Did you use PKUNZIP -d when you installed VANTRO???");
  }

  PrepareRedraw(p);
  PltLines(p);

  p.view.CursorLat = p.view.MapCenterLat;
  p.view.CursorLon = p.view.MapCenterLon;
  PlotCur(p);
  if (IsOn(p.plot.DfPlotOn)) PlotDfLevels(p, p.plot.DfPlotWhich);
  PlotAllStations(p);
  RehookAfterRedraw(p);
  if (IsOn(p.plot.OwnPositionUnset)) OwnPositionPrompt(p, m.DefaultList);
  // The show-just label stays on the map while a filter is active.
  if (!IsOn(p.screens.ShowAll)) ShowJustLabel(p, p.screens.ShowJustFilter);

  // The map was drawn on its page while the old picture stayed in view; show it now.
  const int page = MapPage(p);
  p.io.screen.SetPages(page, page);
}

void LoadMapFile(Program& p) {
  MapStore& m = p.maps;
  if (m.NextSlot >= kMapSlots) {
    int least = 0;
    for (int s = 1; s < kMapSlots; ++s)
      if (m.Slots[s].UseCount < m.Slots[least].UseCount) least = s;
    m.NextSlot = least;
    for (MapSlot& slot : m.Slots) slot.UseCount = 1;
  }

  const std::string listed = Padded(m.MapEntries[m.CurrentEntry].Name);
  const std::string name(RightTrimmed(listed));
  const int row = p.core.ScreenRows;
  MapPrint(p, row, 1,
           "   ******   LOADING  NEW  MAP  (" + name + ")  INTO  ON-LINE  MEMORY   ******   ");
  FrameRows(p, row, row, 12);

  const std::string path = name.empty() ? std::string() : MapFilePath(name);
  const bool good_name = !path.empty() && !p.io.files.Resolve(path).empty();
  const std::optional<std::string> text = good_name ? p.io.files.ReadAll(path) : std::nullopt;
  if (!text) {
    FileError(p, path.empty() ? listed : path,
              good_name || path.empty() ? kErrFileNotFound : kErrBadFileName);
    m.CurrentSlot = 0;
    p.io.host.Present();
    Wait(p, kMissingMapWait);
    return;
  }

  m.MapLoadedOnce = true;
  MapSlot& slot = m.Slots[m.NextSlot];
  const MapFault fault = ReadMapFile(*text, slot, static_cast<float>(p.core.VertScale));
  if (fault != MapFault::kNone) FileError(p, path, kErrSyntax);
  slot.SlotName = listed;
  m.CurrentSlot = m.NextSlot;
  ++m.NextSlot;
}

void AltMap(Program& p) {
  p.screens.ShowAll = kOn;
  std::swap(p.maps.CurrentEntry, p.maps.AltEntry);
  RedrawMap(p);
}

void OverlayMap(Program& p) {
  p.drawing.OverlayFlag = kOn;
  AltMap(p);
}

void ToggleMapLock(Program& p) {
  MapStore& m = p.maps;
  int colour = 0;
  if (m.MapLock == -1) {
    m.MapLock = m.CurrentSlot;
    colour = 15;
  } else {
    m.MapLock = -1;
  }
  p.io.screen.Box(1, 1, 639, ToPixel(336 * static_cast<float>(p.core.VertScale)), colour, false);
}

void ChangeMapListPrompt(Program& p) {
  const int row = p.core.ScreenRows - 2;
  MapPrint(p, row, 1, std::string(79, ' '));
  FrameRows(p, row, row, 14);
  MapPrint(p, row, 2, "Current MAPLIST is " + p.core.MapListName + ".  Enter another extension");
}

bool ChangeMapList(Program& p, std::string_view extension) {
  if (extension.empty() || extension.size() > 3) return false;
  std::string ext(extension);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ext.resize(3, ' ');
  std::string stem = p.core.MapListName.substr(0, std::min<size_t>(8, p.core.MapListName.size()));
  stem.resize(8, ' ');
  p.core.MapListName = stem + ext;
  LoadMapList(p, true, true);
  return true;
}

}  // namespace vantro
