// Loading the NWS sites and the NWS hourly data.
#include "weather/nws.h"

#include <algorithm>
#include <cmath>

#include "core/display.h"
#include "core/filing.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/weather_text.h"
#include "platform/text.h"
#include "stations/tables.h"

namespace vantro {

namespace {

constexpr int kNoticeColour = 9;
constexpr float kSitesMinRange = 32;
constexpr float kSitesMaxRange = 256;
constexpr std::string_view kLoadingSites =
    "Loading P-List with POSITIONS of all NWS stations in range...                  ";
constexpr std::string_view kParsingData =
    "Parsing NWS data for all stations in P-List...                                 ";
constexpr std::string_view kGarbled = "NWS Wx garbled...                   ";
constexpr std::string_view kSiteText = "NWS in ";    // from column 45 of a loaded site
constexpr std::string_view kDataText = "/NWS data";  // ends the readings of a site
// Columns 21-24 are the last four characters of the station time AddSite writes at 19-24, so the
// observation time replaces only those.
constexpr int kColObservationTime = 21;              // 21-24 HHMM
constexpr int kColObservationEnd = 24;
// Follows the 25 characters AddSite copies from the position record, so a report takes the place
// of the site's name.
constexpr int kColNwsReport = 26;  // the latest list's copy of the report

// A coordinate in degrees as the DDMM number the site file writes (3930 for 39.5).
float DegreesMinutes(float degrees) {
  const float a = std::fabs(degrees);
  const float whole = std::floor(a);
  // Minutes are cut, not rounded: 39.99 gives 3900 + 59 = 3959. Larger degrees never give a
  // smaller number, so bounds and file fields compare directly as DDMM.
  const float dm = whole * 100 + std::floor((a - whole) * 60);
  return degrees < 0 ? -dm : dm;
}

// A number field of the site file: digits only, or nothing.
std::optional<float> SiteNumber(std::string_view text) {
  text = Trim(text);
  // A blank or malformed coordinate gives nothing, and LoadNwsSites then skips the line.
  if (text.empty() || text.find_first_not_of("0123456789") != text.npos) return std::nullopt;
  return ValueOf(text);
}

// Both lists grow by one unless they are at their last slot, which the next site then
// overwrites.
void AddSite(Program& p, std::string_view line) {
  StationTables& t = p.tables;
  // The loader fills the lists up to the slot past the capacity, which the list appends never
  // write.
  const int last = t.Slots() - 1;
  if (t.PositsCount < last) ++t.PositsCount;
  if (t.LatestCount < last) ++t.LatestCount;
  const std::string& now = p.stamps.StationTime;
  PositRecord& r = t.PositsList[static_cast<size_t>(t.PositsCount)];
  // The 6-character time twice fills columns 11-25: received time, blank, type "*", station time,
  // "/". IsNwsSite later looks for that "*".
  r.Assign(std::string(Mid(line, 1, 5)) + "     " + now + " *" + now + "/");
  Put(r, kColLatitude, std::string(Mid(line, 8, 4)) + ".  N/");
  Put(r, kColLongitude,
      std::string(Mid(line, 13, 5)) + ".  W_" + std::string(kSiteText) +
          std::string(MidFrom(line, 20)));
  // A reused slot could still carry the mark of the record it held before.
  t.PositsMark[static_cast<size_t>(t.PositsCount)] = 0;
  t.LatestList[static_cast<size_t>(t.LatestCount)].Assign(std::string(Left(r.view(), 25)) +
                                                          std::string(MidFrom(line, 20)));
}

bool AlreadyListed(const Program& p, std::string_view id) {
  const std::string call = CallField(id);
  // Sites added earlier in the same load are scanned too, so a site repeated in the file is
  // normally listed once.
  for (int slot = 1; slot <= p.tables.PositsCount; ++slot) {
    if (Field(p.tables.PositsList[static_cast<size_t>(slot)], kColCall, kColCallEnd) == call)
      return true;
  }
  return false;
}

}  // namespace

// Finds the values by the line's first three slashes. A report "132/75/60/2710/992" gives
// "270/010/T075/D060/B992/NWS data": direction 27 gains a final 0 and speed 10 a leading one.
std::string NwsWeatherText(std::string_view line) {
  const int p1 = InStr(1, line, "/");
  const int p2 = p1 > 0 ? InStr(p1 + 1, line, "/") : 0;
  const int p3 = p2 > 0 ? InStr(p2 + 1, line, "/") : 0;
  if (p3 == 0 || p1 < 4) return std::string(kGarbled);
  const std::string temperature = RightZeros(Mid(line, p1 + 1, p2 - p1 - 1), 3);
  const std::string dew = RightZeros(Mid(line, p2 + 1, p3 - p2 - 1), 3);
  const std::string direction = std::string(Mid(line, p3 + 1, 2)) + "0";
  const std::string speed = "0" + std::string(Mid(line, p3 + 3, 2));
  const std::string pressure(Mid(line, p3 + 6, 3));
  // These are text comparisons, which agree with numeric order because the values are three digits
  // wide. A letter sorts above the digits and so counts as garbled, while a leading "-" passes.
  // The size tests catch a line that ends too early.
  const bool garbled = "/D" + dew > "/D130" || "/T" + temperature > "/T130" || direction > "360" ||
                       direction.size() != 3 || speed.size() != 3;
  if (garbled) return std::string(kGarbled);
  return direction + "/" + speed + "/T" + temperature + "/D" + dew + "/B" + pressure +
         std::string(kDataText);
}

bool IsNwsSite(const PositRecord& record) {
  if (record.at(kColType) != '*' || record.at(kColSymbol) != '_') return false;
  const std::string_view text = FieldFrom(record, kColComment);
  // A garbled reading still counts, so a site stays recognised after a bad data line.
  return text.starts_with(kSiteText) || text.starts_with(kGarbled) ||
         text.find(kDataText) != std::string_view::npos;
}

void LoadNwsSites(Program& p) {
  ShowMessage(p, kLoadingSites, kNoticeColour);
  // Shows the notice before the file is read, which would otherwise hold it back.
  p.io.host.Present();
  const std::optional<std::string> text = ReadTextFile(p, kNwsSitesFile);
  BlankRow(p, MenuRow(p));
  if (!text) return;
  MapView& v = p.view;
  // This changes the map's own range, and only once the file has been read.
  v.ViewRange = std::clamp(v.ViewRange, kSitesMinRange, kSitesMaxRange);
  const float r = v.ViewRange;
  // The bounds in the file's DDMM form; a site on a bound is outside.
  const float north = DegreesMinutes(v.CursorLat + r / 60);
  const float south = DegreesMinutes(v.CursorLat - r / 60);
  // Longitude counts positive to the west, so west is the larger bound. With range 120 and CosLat
  // 0.5 the box reaches 2 degrees north and south but 4 degrees east and west.
  const float west = DegreesMinutes(v.CursorLon + r / (60 * v.CosLat));
  const float east = DegreesMinutes(v.CursorLon - r / (60 * v.CosLat));
  for (std::string_view line : TextLines(*text)) {
    const std::optional<float> lat = SiteNumber(Mid(line, 8, 4));
    const std::optional<float> lon = SiteNumber(Mid(line, 13, 5));
    if (!lat || !lon || !(*lat > south && *lat<north&& * lon> east && *lon < west)) continue;
    if (AlreadyListed(p, Mid(line, 1, 5))) continue;
    AddSite(p, line);
  }
  // AddSite writes the slots directly, so the index is rebuilt once after the last site.
  RebuildCallIndex(p.tables);
}

void LoadNwsData(Program& p) {
  std::string name(Trim(AskLine(p, "Enter filename for NWS data if other than NWSDATA.TXT")));
  ClearPromptLine(p);
  if (name.empty()) name = kNwsDataFile;
  ShowMessage(p, kParsingData, kNoticeColour);
  p.io.host.Present();
  const std::optional<std::string> text = ReadTextFile(p, name);
  BlankRow(p, MenuRow(p));
  if (!text) return;
  StationTables& t = p.tables;
  // No slot before the first weather symbol can be a site, so each line's search starts here. With
  // none, first ends past PositsCount and the position loop does nothing.
  int first = 1;
  while (first <= t.PositsCount && t.PositsList[static_cast<size_t>(first)].at(kColSymbol) != '_')
    ++first;
  for (std::string_view line : TextLines(*text)) {
    if (line.size() < 4) continue;
    const std::string_view id = Left(line, 4);
    const std::string_view time = Mid(line, 8, 4);
    for (int slot = first; slot <= t.PositsCount; ++slot) {
      PositRecord& r = t.PositsList[static_cast<size_t>(slot)];
      if (Field(r, 1, 4) != id) continue;
      PutField(r, kColObservationTime, kColObservationEnd, time);
      // Starts after the symbol, so the "_" stays and the record remains a weather station.
      PutField(r, kColWindDirection, kPositWidth, NwsWeatherText(line));
      break;
    }
    // Unlike the position search, this one has no break: every entry with the identifier is
    // updated.
    for (int slot = 1; slot <= t.LatestCount; ++slot) {
      LatestRecord& r = t.LatestList[static_cast<size_t>(slot)];
      if (Field(r, 1, 4) != id) continue;
      // Joins the report kind to the report and leaves out the time between them, which goes to
      // its own columns.
      PutField(r, kColNwsReport, kLatestWidth,
               std::string(Mid(line, 5, 3)) + std::string(MidFrom(line, 13)));
      PutField(r, kColObservationTime, kColObservationEnd, time);
    }
  }
}

}  // namespace vantro
