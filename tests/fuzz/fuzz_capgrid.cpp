// The CAP search grid file (CAPGRID.dat): read and drawn over the map, far out with the charts'
// names and close in with the quarter-degree lines and cell numbers of the chart under the
// cursor.
#include "fuzz_station.h"
#include "maps/grid.h"
#include "maps/view.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  s.Write(std::string(vantro::kSearchGridFile), vantro::fuzz::Bytes(data, size));
  s.p.view.MapCenterLat = s.p.view.CursorLat = 35.9f;
  s.p.view.MapCenterLon = s.p.view.CursorLon = 108.9f;
  s.p.view.CosLat = 0.81f;
  for (float range : {512.0f, 16.0f}) {
    s.p.view.ViewRange = range;
    vantro::PrepareRedraw(s.p);
    vantro::SearchGridOverlay(s.p);
  }
  return 0;
}
