// Serial mouse packets on the device port, decoded and applied to the cursor.
#include "fuzz_station.h"
#include "plot/mouse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  s.p.core.MouseMode = vantro::kOn;
  std::string_view bytes = vantro::fuzz::Bytes(data, size);
  while (!bytes.empty()) {
    const size_t piece = std::min<size_t>(bytes.size(), 48);
    s.device->Inject(bytes.substr(0, piece));
    bytes.remove_prefix(piece);
    const vantro::MouseReading m = vantro::ReadMouse(s.p);
    if (m.key.empty()) vantro::ApplyMouseMotion(s.p, m);
  }
  return 0;
}
