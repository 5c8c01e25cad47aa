// The compressed position form and the fields made from it.
#include "fuzz_station.h"
#include "stations/compressed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::CompressedPosition pos;
  if (vantro::DecodeCompressed(vantro::fuzz::Bytes(data, size), pos)) {
    (void)vantro::PositionFields(pos);
    (void)vantro::ExtensionText(pos);
    (void)vantro::WindText(pos);
  }
  return 0;
}
