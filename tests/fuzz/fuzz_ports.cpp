// The ports file: port names, link settings (with the passcode), the station capacity.
#include <fstream>

#include "fuzz_station.h"
#include "platform/serial.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made once per process; later inputs overwrite the same file.
  static const std::filesystem::path path = [] {
    char dir[] = "/tmp/vantro-fuzz-ports-XXXXXX";
    return std::filesystem::path(::mkdtemp(dir)) / "ports.cfg";
  }();
  // The temporary stream closes when this statement ends, so the bytes are flushed before LoadFile
  // reads them.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  vantro::platform::PortMap map;
  std::string error;
  (void)map.LoadFile(path.string(), &error);
  // Lookups run even after a failed load, on whatever the map then holds.
  for (const char* port : {"COM1:", "COM2:", "COM3:", "COM4:"}) (void)map.SpecFor(port);
  return 0;
}
