// The station lists as GeoJSON.
#include "stations/geojson.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "core/program.h"
#include "core/record.h"
#include "platform/text.h"

namespace vantro {

namespace {

// Text as a JSON string.  Bytes above 127 (code page 437 on the air) are written as the
// Latin-1 characters of the same number, so the document stays valid UTF-8.
void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += ch;
    }
  }
  out += '"';
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The course and speed of a "ccc/sss" data extension at the start of the comment.
bool CourseSpeed(const PositRecord& r, int* course, int* speed) {
  const std::string_view ext = Field(r, kColComment, kColCourseSpeedEnd);
  if (ext.size() != 7 || ext[3] != '/' || !AllDigits(ext.substr(0, 3)) ||
      !AllDigits(ext.substr(4, 3)))
    return false;
  *course = static_cast<int>(ValueOf(ext.substr(0, 3)));
  *speed = static_cast<int>(ValueOf(ext.substr(4, 3)));
  return true;
}

// The record's received stamp (DDHHMM on the station's clock) as UTC in ISO 8601.
std::string HeardUtc(const Program& p, const PositRecord& r, std::time_t now_utc) {
  const std::string_view stamp = Field(r, kColTime, kColTimeEnd);
  if (!AllDigits(stamp)) return {};
  std::tm now{};
  gmtime_r(&now_utc, &now);
  const bool utc = IsOn(p.core.ClockIsZulu) || IsOn(p.core.HfMode);
  const std::time_t shift = utc ? 0 : static_cast<std::time_t>(-p.core.TimeZone * 3600);
  std::time_t heard = 0;
  for (int months_back = 0; months_back < 2; ++months_back) {
    std::tm t{};
    t.tm_year = now.tm_year;
    t.tm_mon = now.tm_mon - months_back;
    t.tm_mday = static_cast<int>(ValueOf(stamp.substr(0, 2)));
    t.tm_hour = static_cast<int>(ValueOf(stamp.substr(2, 2)));
    t.tm_min = static_cast<int>(ValueOf(stamp.substr(4, 2)));
    heard = timegm(&t) + shift;
    if (heard <= now_utc + 86400) break;
  }
  std::tm h{};
  gmtime_r(&heard, &h);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &h);
  return text;
}

bool HasPosition(const PositRecord& r) {
  const char ns = r.at(kColLatitudeEnd), ew = r.at(kColLongitudeEnd);
  return (ns == 'N' || ns == 'S') && (ew == 'E' || ew == 'W');
}

void AppendFeature(std::string& out, const Program& p, const PositRecord& r, bool internet,
                   std::time_t now_utc) {
  float lat = 0, lon = 0;
  RecordToLatLon(r, lat, lon);
  char coordinates[64];
  // Records keep longitudes west-positive; GeoJSON has them east-positive.
  std::snprintf(coordinates, sizeof coordinates, "[%.5f,%.5f]", -static_cast<double>(lon),
                static_cast<double>(lat));
  out += R"({"type":"Feature","geometry":{"type":"Point","coordinates":)";
  out += coordinates;
  out += R"(},"properties":{"call":)";
  AppendString(out, RightTrimmed(Field(r, kColCall, kColCallEnd)));
  out += ",\"symbol\":";
  AppendString(out, std::string{r.at(kColSymbolTable), r.at(kColSymbol)});
  int course = 0, speed = 0;
  const bool moving = CourseSpeed(r, &course, &speed);
  out += ",\"course\":" + (moving ? std::to_string(course) : "null");
  out += ",\"speed\":" + (moving ? std::to_string(speed) : "null");
  const std::string heard = HeardUtc(p, r, now_utc);
  out += ",\"heard\":";
  if (heard.empty()) {
    out += "null";
  } else {
    AppendString(out, heard);
  }
  out += ",\"comment\":";
  AppendString(out, Trim(FieldFrom(r, moving ? kColCourseSpeedEnd + 1 : kColComment)));
  out += internet ? R"(,"via":"is"}})" : R"(,"via":"rf"}})";
}

// A station heard through the internet has the APRS-IS markers in its path.
bool HeardOnInternet(std::string_view path) {
  return path.find("TCPIP") != std::string_view::npos || path.find(",qA") != std::string_view::npos;
}

}  // namespace

std::string StationsGeoJson(const Program& p, std::time_t now_utc) {
  const StationTables& t = p.tables;
  // The digipeater path of each call, from the latest list.
  std::unordered_map<std::string_view, std::string_view> paths;
  for (int i = 1; i <= t.LatestCount; ++i)
    paths[Field(t.LatestList[i], kColCall, kColCallEnd)] = t.DigiList[i].view();
  std::string out = R"({"type":"FeatureCollection","features":[)";
  bool first = true;
  for (int i = 0; i <= t.PositsCount; ++i) {
    const PositRecord& r = t.PositsList[i];
    if (!HasPosition(r)) continue;
    if (!first) out += ',';
    first = false;
    const auto path = paths.find(Field(r, kColCall, kColCallEnd));
    AppendFeature(out, p, r, path != paths.end() && HeardOnInternet(path->second), now_utc);
  }
  out += "]}\n";
  return out;
}

}  // namespace vantro
