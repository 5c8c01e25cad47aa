// The configuration file's text, read into the program's settings.
#include "fuzz_station.h"
#include "persistence/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  int bad_line = 0;
  vantro::fuzz::MayEnd(
      [&] { vantro::ReadConfigText(s.p, vantro::fuzz::Bytes(data, size), &bad_line); });
  // What was read must write back out.
  vantro::fuzz::MayEnd([&] { (void)vantro::ConfigText(s.p); });
  return 0;
}
