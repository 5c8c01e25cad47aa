// National Weather Service files: the input as the hourly data file (NWSDATA.TXT) read into
// the sites loaded from the shipped site list, and as the site list itself.
#include "fuzz_station.h"
#include "weather/nws.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = vantro::fuzz::Bytes(data, size);
  static const std::string sites =
      vantro::fuzz::SourceFile(std::filesystem::path(VANTRO_FIXTURES) / "weather" / "NWSposns.dat");
  vantro::fuzz::ForEachLine(bytes, 300, 100,
                            [](std::string_view line) { (void)vantro::NwsWeatherText(line); });
  for (bool data_file : {true, false}) {
    vantro::fuzz::FuzzStation s;
    s.Write(std::string(vantro::kNwsSitesFile), data_file ? std::string_view(sites) : bytes);
    s.Write(std::string(vantro::kNwsDataFile), bytes);
    s.p.view.CursorLat = 39.25f;
    s.p.view.CursorLon = 76.6f;
    s.p.view.ViewRange = 64;
    vantro::LoadNwsSites(s.p);
    s.tp.keyboard.Push("\r");  // the data file's name: the usual one
    vantro::LoadNwsData(s.p);
  }
  return 0;
}
