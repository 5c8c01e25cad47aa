// The own weather station's lines: each line decoded directly at three calibrations, and the
// stream read from the device port as a poll does.
#include "fuzz_station.h"
#include "weather/station.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  std::string_view bytes = vantro::fuzz::Bytes(data, size);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\r', start);
    if (end == std::string_view::npos) end = bytes.size();
    for (double calibration : {0.0, 1.0, 99.0}) {
      (void)vantro::DecodeWxStationLine(s.p, bytes.substr(start, end - start), calibration);
    }
    start = end + 1;
  }
  s.device->Inject(bytes.substr(0, std::min<size_t>(bytes.size(), 1000)));
  vantro::PositRecord record = s.p.tables.PositsList[0];
  vantro::ReadWxStation(s.p, record);
  return 0;
}
