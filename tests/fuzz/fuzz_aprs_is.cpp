// The APRS-IS line reader: lines split from the server's stream and taken apart as packets.
#include "fuzz_station.h"
#include "platform/link/aprs_is.h"
#include "platform/link/ax25.h"

using namespace vantro::platform::link;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LineSplitter lines(kAprsIsMaxLine);
  lines.Feed(vantro::fuzz::Bytes(data, size), [](std::string_view line) {
    Heard heard;
    if (ParseServerPacket(line, &heard)) (void)MonitorText(heard, true);
  });
  if (lines.buffered() > kAprsIsMaxLine) __builtin_trap();
  return 0;
}
