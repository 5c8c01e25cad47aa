// A raw TNC byte stream through the receive path: framing, screening, every decoder (the
// original position forms, compressed, Mic-E, weather, messages, objects) and the store.
#include "app/heard.h"
#include "fuzz_station.h"
#include "tnc/receive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  std::string_view bytes = vantro::fuzz::Bytes(data, size);
  // In pieces no bigger than the port's buffer, each taken as the main loop would.
  while (!bytes.empty()) {
    const size_t piece = std::min<size_t>(bytes.size(), 700);
    s.tnc->Inject(bytes.substr(0, piece));
    bytes.remove_prefix(piece);
    for (int turn = 0; turn < 8; ++turn) {
      vantro::RcvPkt(s.p);
      if (!vantro::LinesHeldBack(s.p) && s.tnc->Waiting() == 0) break;
    }
  }
  s.tp.clock.Advance(2);  // a last partial line is due
  vantro::RcvPkt(s.p);
  return 0;
}
