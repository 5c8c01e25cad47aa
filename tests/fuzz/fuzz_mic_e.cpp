// The Mic-E form: the first line of the input is the destination call, the rest the
// information field.
#include "fuzz_station.h"
#include "stations/mic_e.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = vantro::fuzz::Bytes(data, size);
  const size_t cut = std::min(bytes.find('\n'), bytes.size());
  const std::string_view destination = bytes.substr(0, cut);
  const std::string_view info = cut < bytes.size() ? bytes.substr(cut + 1) : std::string_view();
  vantro::MicEPosition pos;
  (void)vantro::IsMicEDestination(destination);
  (void)vantro::DecodeMicE(destination, info, pos);
  return 0;
}
