// What each station left on the map, so that a station that moves or is heard again can be
// taken off and drawn anew without drawing the whole map again, and the tracks of moving
// stations.
//
// The map as drawn (before any station) is kept as a picture.  Each drawn station keeps the
// box its symbol, vector and lines covered and the place of its label; a grid of text cells
// lists the stations whose box touches each cell.  Taking a station off puts the map picture
// back in its box and label, then draws again the other stations, tracks and texts that
// touched those cells.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/surface.h"
#include "plot/labels.h"
#include "core/record.h"

namespace vantro {

struct Program;

struct DrawnStation {
  bool live = false;
  std::string call;    // the call field of its record
  PositRecord record;  // as plotted, to draw it again
  float mark = 0;
  int mode = 0;
  platform::Surface::Extent body;    // what its symbol, vector and lines covered
  platform::Surface::Extent symbol;  // what its symbol covered
  LabelPlace label;
  // Where its label hangs from and what it says, to place it again elsewhere.
  float label_x = 0, label_y = 0;
  std::string label_text;
};

// The positions a station was seen at, oldest first, and when it was last added to.
struct Track {
  std::vector<std::pair<float, float>> points;  // latitude, longitude
  uint64_t used = 0;
};

struct OnScreen {
  std::vector<DrawnStation> stations;  // by id
  std::vector<int> free_ids;
  std::unordered_map<std::string, int> by_call;
  std::vector<std::vector<int>> cells;  // per text cell: ids whose box touches it
  int rows = 0;
  platform::Image background;  // the map before any station was drawn on it
  std::unordered_map<std::string, Track> tracks;
  std::unordered_set<std::string> moving;  // calls whose track has two points or more
  uint64_t clock = 0;
};

// The points a track keeps, and how many tracks are kept before the least recently used go.
constexpr size_t kTrackPoints = 64;

// A new map is on the screen: nothing of the stations is on it (the tracks stay).
void ForgetStationsOnScreen(Program& p);
// The map is drawn: keeps its picture for taking stations off it later.
void KeepMapBackground(Program& p);

// The drawn station of a call, or -1.
int DrawnId(const Program& p, const std::string& call);
// Takes a drawn station off the screen and draws again what it had covered.
void TakeOff(Program& p, int id);
// Puts the map back in a pixel box and draws again the stations, tracks and texts that
// touched it (what a ring or mark drawn there hid comes back).
void PutBackBox(Program& p, const platform::Surface::Extent& box);
// Notes a station drawn: returns its id.
// `body` is all it covered, `symbol` the part that labels keep off.
int NoteDrawn(Program& p, const PositRecord& record, float mark, int mode,
              const platform::Surface::Extent& body, const platform::Surface::Extent& symbol);

// A label a symbol was just drawn over is taken off and given another place if one is free.
void MoveLabel(Program& p, int id, const std::vector<uint8_t>& free_rows);

// Adds a position to a call's track (when it differs from the last); returns the track.
const Track& AddTrackPoint(Program& p, const std::string& call, float lat, float lon);
const Track* FindTrack(const Program& p, const std::string& call);
// Draws a track as a line in `colour`.
void DrawTrack(Program& p, const Track& track, int colour);

}  // namespace vantro
