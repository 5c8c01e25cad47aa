// The DF units' streams on the device port: the first byte picks the DFKIT or the Doppler unit.
#include "df/df.h"
#include "fuzz_station.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  vantro::fuzz::FuzzStation s;
  s.p.core.DfMode = (data[0] & 1) ? vantro::kDopplerUnit : 1;
  std::string_view bytes = vantro::fuzz::Bytes(data + 1, size - 1);
  for (int pass = 0; pass < 4 && !bytes.empty(); ++pass) {
    const size_t piece = std::min<size_t>(bytes.size(), 600);
    s.device->Inject(bytes.substr(0, piece));
    bytes.remove_prefix(piece);
    vantro::PositRecord record = s.p.tables.PositsList[0];
    vantro::ReadDfDevice(s.p, record, 1.5);
  }
  return 0;
}
