// Track replay of a track-history file (FILE Replay): the file's records played on the map one
// after another, for every station.
#include <filesystem>

#include "app/replay.h"
#include "fuzz_station.h"
#include "maps/maplist.h"
#include "maps/view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  s.WithMaps();
  std::filesystem::create_directory(s.tp.dir / "HSTS");
  s.Write("HSTS\\TK201200.HST", vantro::fuzz::Bytes(data, std::min<size_t>(size, 3000)));
  vantro::LoadMapList(s.p, true);
  s.p.view.MapCenterLat = 39.25f;
  s.p.view.MapCenterLon = 76.6f;
  s.p.view.ViewRange = 8;
  s.p.core.DisplayPage = "MAP";
  vantro::SelectAndDrawMap(s.p);
  s.tp.keyboard.PushText("TK201200");
  s.tp.keyboard.Push("\r");
  s.tp.keyboard.Push("\r");  // every station
  s.tp.keyboard.Push("f");   // the fastest pace
  vantro::ReplayFile(s.p);
  return 0;
}
