// The KISS deframer, then the AX.25 frame decoder and the monitor line of each heard frame.
#include "fuzz_station.h"
#include "platform/link/ax25.h"
#include "platform/link/kiss.h"

using namespace vantro::platform::link;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KissDecoder decoder(kMaxFrame);
  decoder.Feed(vantro::fuzz::Bytes(data, size), [](int, std::string_view frame) {
    if (auto f = DecodeFrame(frame)) {
      const Heard heard = HeardOf(*f);
      (void)MonitorText(heard, true);
    }
  });
  if (decoder.buffered() > kMaxFrame + 1) __builtin_trap();
  return 0;
}
