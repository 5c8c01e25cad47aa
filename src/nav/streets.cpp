// The street-map file.
#include "nav/streets.h"

#include <algorithm>
#include <string>

#include "core/errors.h"
#include "core/filing.h"
#include "core/numtext.h"
#include "core/program.h"
#include "plot/plot.h"

namespace vantro {

namespace {

// Builds the whole list in memory from the end of PositsList, then writes and renames it, stopping
// at the first file step that fails.
constexpr int kStationsWritten = 50;
constexpr size_t kNumberColumn = 14;
constexpr std::string_view kTempName = "temp.pos";
constexpr std::string_view kStreetsName = "STREETS.GPS";

std::string NumberColumn(double value) {
  std::string text = NumText(value);
  // Longer text is not cut and would shift the columns after it.
  if (text.size() < kNumberColumn) text.resize(kNumberColumn, ' ');
  return text;
}

}  // namespace

void WriteStreetsFile(Program& p) {
  p.core.TraceText = "In WriteStreetsFile";
  p.io.screen.PrintAt(1, 18, " *** outputing STREETS.GPS *** ");
  const StationTables& t = p.tables;
  const int last = std::min(t.PositsCount, t.Slots() - 1);
  std::string text;
  // PositsCount 120 gives slots 71 to 120; 49 or fewer starts at slot 0, the own record.
  for (int slot = std::max(0, last - (kStationsWritten - 1)); slot <= last; ++slot) {
    const PositRecord& record = t.PositsList[static_cast<size_t>(slot)];
    float lat = 0, lon = 0;
    RecordToLatLon(record, lat, lon);
    // Either one being zero drops the record, even for a real place on the equator.
    if (lat == 0 || lon == 0) continue;
    text += NumberColumn(lat) + NumberColumn(-lon) + " Type" + record.at(kColSymbol) + " " +
            std::string(Field(record, kColCall, 9)) + "\r\n";
  }
  if (!WriteTextFile(p, kTempName, text)) return;
  if (!p.io.files.Replace(kTempName, kStreetsName))
    FileError(p, std::string(kStreetsName), kErrBadFileNumber);
}

}  // namespace vantro
