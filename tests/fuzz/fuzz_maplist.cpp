// The map list, read at start-up with its own centre; the maps it names are the test maps.
#include "fuzz_station.h"
#include "maps/maplist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  s.WithMaps();
  s.Write("MAPLIST.VNT", vantro::fuzz::Bytes(data, size));
  vantro::fuzz::MayEnd([&] { vantro::LoadMapList(s.p, true); });
  return 0;
}
