// Stations on the screen: taking one off and putting back what it covered; tracks.
#include "plot/onscreen.h"

#include <algorithm>
#include <cmath>

#include "core/program.h"
#include "maps/view.h"
#include "plot/cursor.h"
#include "plot/plot.h"

namespace vantro {

namespace {

// Keeps a record of the stations drawn on the map so that one can be removed without redrawing the
// whole screen. NoteDrawn files a station under an id, its call and the text cells its body
// touches. TakeOff and MoveLabel undo that record, then PutBack restores the kept map picture and
// redraws the tracks, symbols and hook circle that touched the area. KeepMapBackground must run
// while the screen shows the map without stations, since that picture is what gets restored.
// Tracks are kept by call and outlive the drawn stations.
constexpr int kColumns = 80;
constexpr int kCellWidth = 8;
constexpr int kHookRadius = 20;

using Extent = platform::Surface::Extent;

// Edges are inclusive, so boxes sharing a single pixel line overlap; an empty box overlaps
// nothing.
bool Overlap(const Extent& a, const Extent& b) {
  return !a.empty() && !b.empty() && a.left <= b.right && b.left <= a.right && a.top <= b.bottom &&
         b.top <= a.bottom;
}

// Row 7, column 53, length 4 with 14-pixel characters gives pixels 416 to 447 across and 84 to 97
// down. No label gives an empty box, which the put-back steps skip.
Extent LabelBox(const Program& p, const LabelPlace& l) {
  if (l.length <= 0) return {};
  const int ch = p.core.CharHeight;
  return {(l.col - 1) * kCellWidth, (l.row - 1) * ch, (l.col + l.length - 1) * kCellWidth - 1,
          l.row * ch - 1};
}

OnScreen& Layer(Program& p) {
  OnScreen& o = p.plot.Drawn;
  const int rows = p.io.screen.text_rows();
  // A new row count empties the per-cell lists but leaves the stations; ForgetStationsOnScreen
  // clears both.
  if (o.rows != rows) {
    o.rows = rows;
    o.cells.assign(static_cast<size_t>(rows) * kColumns, {});
  }
  return o;
}

// Calls `visit` for each text cell (its index) a pixel box touches.
template <typename Visit>
void ForCells(const Program& p, int rows, const Extent& box, Visit visit) {
  if (box.empty()) return;
  const int ch = std::max(p.core.CharHeight, 1);
  const int row1 = std::max(box.top / ch, 0), row2 = std::min(box.bottom / ch, rows - 1);
  const int col1 = std::max(box.left / kCellWidth, 0);
  const int col2 = std::min(box.right / kCellWidth, kColumns - 1);
  // Rows and columns count from 0 here, unlike the label grid's, but the resulting index has the
  // same layout.
  for (int r = row1; r <= row2; ++r)
    for (int c = col1; c <= col2; ++c) visit(static_cast<size_t>(r) * kColumns + c);
}

// The map picture put back in a box, on the free rows only (the text rows keep their text).
void PutBackMap(Program& p, const Extent& box, const std::vector<uint8_t>& free_rows) {
  if (box.empty()) return;
  platform::Surface& s = p.io.screen;
  const platform::Image& bg = p.plot.Drawn.background;
  // Without a picture of the screen's present size, the box is filled with pixel value 0 instead.
  const bool have = bg.width == s.width() && bg.height == s.height();
  const int ch = std::max(p.core.CharHeight, 1);
  platform::Image line;
  line.width = box.right - box.left + 1;
  line.height = 1;
  // The box goes back one pixel line at a time because it may cross rows that are closed. It must
  // lie inside the screen, as the copy from the picture is not clipped.
  for (int y = box.top; y <= box.bottom; ++y) {
    const size_t row = static_cast<size_t>(y / ch + 1);
    if (row >= free_rows.size() || !free_rows[row]) continue;
    if (have) {
      const auto from = bg.pixels.begin() + static_cast<ptrdiff_t>(y) * bg.width + box.left;
      line.pixels.assign(from, from + line.width);
    } else {
      line.pixels.assign(static_cast<size_t>(line.width), 0);
    }
    s.Put(box.left, y, line);
  }
  s.RefreshText(box.left, box.top, box.right, box.bottom);
}

bool CursorIn(const Program& p, const Extent& box) {
  if (!CursorOnScreen(p)) return false;
  const int x = ToPixel(p.view.CursorX), y = ToPixel(p.view.CursorY);
  return Overlap(box, Extent{x - 4, y - 3, x + 4, y + 3});
}

// Positions are converted with the current view, so the box fits the map as it is shown now. A
// track without points leaves the box empty.
Extent TrackBox(const Program& p, const Track& t) {
  Extent e;
  for (const auto& [lat, lon] : t.points) {
    const int x = ToPixel(LonToX(p, lon)), y = ToPixel(LatToY(p, lat));
    e.left = std::min(e.left, x);
    e.right = std::max(e.right, x);
    e.top = std::min(e.top, y);
    e.bottom = std::max(e.bottom, y);
  }
  return e;
}

// Draws again what touched the boxes: tracks first, then the other stations' symbols.
void DrawAgainAround(Program& p, const Extent& a, const Extent& b) {
  OnScreen& o = p.plot.Drawn;
  // Tracks come before symbols so that the lines do not cross over them. The box test is coarse: a
  // diagonal track may be redrawn although no part of its line was wiped.
  for (const std::string& call : o.moving) {
    const auto drawn = o.by_call.find(call);
    const auto track = o.tracks.find(call);
    if (drawn == o.by_call.end() || track == o.tracks.end()) continue;
    const Extent box = TrackBox(p, track->second);
    if (Overlap(box, a) || Overlap(box, b)) {
      const DrawnStation& d = o.stations[static_cast<size_t>(drawn->second)];
      RedrawStationBody(p, d.record, d.mark, d.mode, true);
    }
  }
  std::vector<int> near;
  for (const Extent& box : {a, b})
    ForCells(p, o.rows, box, [&](size_t cell) {
      for (int id : o.cells[cell]) near.push_back(id);
    });
  // A station is listed in each cell its body touches, so repeats are removed before drawing.
  std::sort(near.begin(), near.end());
  near.erase(std::unique(near.begin(), near.end()), near.end());
  for (int id : near) {
    const DrawnStation& d = o.stations[static_cast<size_t>(id)];
    // A cell is coarser than the boxes, so sharing one does not prove contact; the pixel boxes
    // decide.
    if (d.live && (Overlap(d.body, a) || Overlap(d.body, b)))
      RedrawStationBody(p, d.record, d.mark, d.mode, false);
  }
  const PlotState& ps = p.plot;
  if (ps.HookCircleShown) {
    const int x = ToPixel(ps.HookCircleX), y = ToPixel(ps.HookCircleY);
    const Extent ring{x - kHookRadius, y - kHookRadius, x + kHookRadius, y + kHookRadius};
    if (Overlap(ring, a) || Overlap(ring, b))
      p.io.screen.Circle(x, y, kHookRadius, ps.HookCircleColour);
  }
}

// The map put back in two boxes and what else touched them drawn again; the cursor stays.
void PutBack(Program& p, const Extent& a, const Extent& b) {
  // The cursor is drawn by XOR, so it must come off before the pixels under it change, and the
  // saved answer makes sure it is drawn again exactly when it was removed.
  const bool cursor = CursorIn(p, a) || CursorIn(p, b);
  if (cursor) XorCursorGlyph(p);
  const std::vector<uint8_t> free_rows = FreeMapRows(p);
  // Both boxes are restored before anything is redrawn; otherwise the second could wipe out what
  // was just drawn for the first.
  PutBackMap(p, a, free_rows);
  PutBackMap(p, b, free_rows);
  {
    // The clip ends with this block, so both cursor XORs run under the same clip and cancel out.
    MapClip clip(p, free_rows);
    DrawAgainAround(p, a, b);
  }
  if (cursor) XorCursorGlyph(p);
}

}  // namespace

// Ids held from before are invalid afterwards, as numbering starts again at 0. The background goes
// too, so KeepMapBackground is needed before the map can be put back. Tracks stay.
void ForgetStationsOnScreen(Program& p) {
  OnScreen& o = Layer(p);
  o.stations.clear();
  o.free_ids.clear();
  o.by_call.clear();
  for (auto& cell : o.cells) cell.clear();
  o.background = {};
  p.plot.KeptMapStale = false;
  ResetLabelGrid(p.plot.Labels, p.io.screen.text_rows());
}

void KeepMapBackground(Program& p) {
  const platform::Surface& s = p.io.screen;
  p.plot.Drawn.background = s.Get(0, 0, s.width() - 1, s.height() - 1);
}

int DrawnId(const Program& p, const std::string& call) {
  if (p.plot.Drawn.by_call.empty()) return -1;
  const auto it = p.plot.Drawn.by_call.find(call);
  return it == p.plot.Drawn.by_call.end() ? -1 : it->second;
}

int NoteDrawn(Program& p, const PositRecord& record, float mark, int mode, const Extent& body,
              const Extent& symbol) {
  OnScreen& o = Layer(p);
  int id;
  // Freed slots are used again, so an id names a station just until TakeOff; a stale id may later
  // mean another one.
  if (!o.free_ids.empty()) {
    id = o.free_ids.back();
    o.free_ids.pop_back();
  } else {
    id = static_cast<int>(o.stations.size());
    o.stations.emplace_back();
  }
  DrawnStation& d = o.stations[static_cast<size_t>(id)];
  d.live = true;
  d.call = std::string(Field(record, kColCall, kColCallEnd));
  d.record = record;
  d.mark = mark;
  d.mode = mode;
  d.body = body;
  d.symbol = symbol;
  d.label = {};
  // The call now leads to this drawing. An earlier one of the same call stays live until its own
  // id is taken off.
  o.by_call[d.call] = id;
  // The body box decides what is redrawn after damage, while the symbol box blocks other stations'
  // labels.
  ForCells(p, o.rows, body, [&](size_t cell) { o.cells[cell].push_back(id); });
  if (!symbol.empty()) NoteSymbolCells(p, id, symbol.left, symbol.top, symbol.right, symbol.bottom);
  return id;
}

void TakeOff(Program& p, int id) {
  OnScreen& o = Layer(p);
  // Ignoring a station already taken off keeps its id from entering free_ids twice, which would
  // give two stations the same slot.
  if (id < 0 || static_cast<size_t>(id) >= o.stations.size() ||
      !o.stations[static_cast<size_t>(id)].live)
    return;
  DrawnStation& d = o.stations[static_cast<size_t>(id)];
  d.live = false;
  const Extent body = d.body, symbol = d.symbol, label = LabelBox(p, d.label);
  ForCells(p, o.rows, body, [&](size_t cell) {
    auto& ids = o.cells[cell];
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  });
  if (!symbol.empty())
    ForgetSymbolCells(p, id, symbol.left, symbol.top, symbol.right, symbol.bottom);
  EraseLabel(p, d.label);
  const auto it = o.by_call.find(d.call);
  // The call may already point to a newer drawing, whose entry must stay.
  if (it != o.by_call.end() && it->second == id) o.by_call.erase(it);
  o.free_ids.push_back(id);

  // This comes last: with the station out of the lists and its label erased, the redraw cannot
  // bring it back.
  PutBack(p, body, label);
}

void PutBackBox(Program& p, const Extent& box) {
  PutBack(p, box, {});
}

void MoveLabel(Program& p, int id, const std::vector<uint8_t>& free_rows) {
  OnScreen& o = Layer(p);
  if (id < 0 || static_cast<size_t>(id) >= o.stations.size()) return;
  DrawnStation& d = o.stations[static_cast<size_t>(id)];
  if (!d.live || d.label.length <= 0) return;
  const Extent box = LabelBox(p, d.label);
  EraseLabel(p, d.label);
  d.label = {};
  // The old place is restored before the new label is printed, since the two may overlap. If
  // PlaceLabel finds no room the length is 0, and later calls leave this station alone.
  PutBack(p, box, {});
  d.label = PlaceLabel(p, id, d.label_x, d.label_y, d.label_text, free_rows);
}

// Adds a position to a call's track and marks it as recently used. The returned reference should
// not be kept, as a later call may evict that track.
const Track& AddTrackPoint(Program& p, const std::string& call, float lat, float lon) {
  OnScreen& o = p.plot.Drawn;
  const size_t limit = 2 * static_cast<size_t>(p.tables.Slots());
  if (o.tracks.size() >= limit && !o.tracks.contains(call)) {
    // The least recently seen half goes.
    std::vector<uint64_t> ages;
    for (const auto& [c, t] : o.tracks) ages.push_back(t.used);
    std::nth_element(ages.begin(), ages.begin() + static_cast<ptrdiff_t>(ages.size() / 2),
                     ages.end());
    // Tracks up to and including this age go. For ages 1 to 10 the cut is 6, so six are dropped
    // and four stay.
    const uint64_t cut = ages[ages.size() / 2];
    std::erase_if(o.tracks, [&](const auto& entry) {
      if (entry.second.used > cut) return false;
      o.moving.erase(entry.first);
      return true;
    });
  }
  Track& t = o.tracks[call];
  t.used = ++o.clock;
  // A repeat of the last position adds nothing, so a station standing still does not fill its
  // track; going back to an earlier place does add a point.
  if (t.points.empty() || t.points.back() != std::make_pair(lat, lon)) {
    if (t.points.size() >= kTrackPoints) t.points.erase(t.points.begin());
    t.points.emplace_back(lat, lon);
  }
  // DrawAgainAround looks at these calls alone, as one point makes no line.
  if (t.points.size() >= 2) o.moving.insert(call);
  return t;
}

const Track* FindTrack(const Program& p, const std::string& call) {
  const auto it = p.plot.Drawn.tracks.find(call);
  return it == p.plot.Drawn.tracks.end() ? nullptr : &it->second;
}

// Joins neighbouring points in the order they were added. Nothing here limits the lines to the map
// rows; that is left to the clip in force.
void DrawTrack(Program& p, const Track& track, int colour) {
  platform::Surface& s = p.io.screen;
  for (size_t i = 1; i < track.points.size(); ++i) {
    const auto [lat1, lon1] = track.points[i - 1];
    const auto [lat2, lon2] = track.points[i];
    s.Line(ToPixel(LonToX(p, lon1)), ToPixel(LatToY(p, lat1)), ToPixel(LonToX(p, lon2)),
           ToPixel(LatToY(p, lat2)), colour);
  }
}

}  // namespace vantro
