// A DX cluster node's lines heard in DX-cluster mode: spots (placed by the prefix table or a
// grid square) and announced in Morse, announcements, WX and WWV lines, the user database and the
// mail list.
#include "dxcluster/dxcluster.h"
#include "fuzz_station.h"
#include "screens/status.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  static const std::string prefixes =
      vantro::fuzz::SourceFile(std::filesystem::path(VANTRO_SOURCE_DIR) / "data" / "dxcalls.dat");
  s.Write(std::string(vantro::kDxPrefixFile), prefixes);
  vantro::SwitchDxClusterMode(s.p);
  s.p.core.CwEnabled = vantro::kOn;  // spots are announced in Morse
  vantro::fuzz::ForEachLine(vantro::fuzz::Bytes(data, size), 300, 30, [&](std::string_view line) {
    s.Hear("W3LPL-2>K1USR:" + std::string(line));
  });
  vantro::SortDxMail(s.p);
  return 0;
}
