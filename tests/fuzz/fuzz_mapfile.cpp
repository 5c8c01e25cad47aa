// A map file: the test list's first map shown is replaced by the input, then loaded and drawn.
#include "fuzz_station.h"
#include "maps/maplist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  s.WithMaps();
  s.Write("MAPS\\REGION.MAP", vantro::fuzz::Bytes(data, size));
  vantro::fuzz::MayEnd([&] { vantro::LoadMapList(s.p, true); });
  return 0;
}
