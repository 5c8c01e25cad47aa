// The DX prefix file (prefix, latitude, longitude a line): read for the spots that a few
// heard lines place, and for the prefix names printed on the map.
#include "dxcluster/dxcluster.h"
#include "fuzz_station.h"
#include "screens/status.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  s.Write(std::string(vantro::kDxPrefixFile), vantro::fuzz::Bytes(data, size));
  vantro::SwitchDxClusterMode(s.p);
  for (const char* call : {"JA1ABC", "VE3XYZ", "W1AW", "K9X", "G4ABC", "ZZ9ZZ"})
    (void)vantro::LookupDxPrefix(s.p, vantro::DxPrefixKey(call));
  s.Hear(
      "W3LPL-2>K1USR:DX de K1TTT:    14025.0  JA1ABC       CW up 2                        1200Z");
  vantro::DXall(s.p);
  return 0;
}
