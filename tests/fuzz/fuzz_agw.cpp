// The AGW PE message deframer and the frames its raw messages carry.
#include "fuzz_station.h"
#include "platform/link/agw.h"
#include "platform/link/ax25.h"

using namespace vantro::platform::link;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AgwDecoder decoder;
  decoder.Feed(vantro::fuzz::Bytes(data, size), [](const AgwHeader& h, std::string_view body) {
    // A raw frame message: a port byte, then the frame.
    if (h.kind == 'K' && body.size() > 1) {
      if (auto f = DecodeFrame(body.substr(1))) (void)MonitorText(HeardOf(*f), true);
    }
  });
  return 0;
}
