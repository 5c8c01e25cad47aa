// A backup file's text, loaded replacing the lists and then added to them, and written back.
#include "fuzz_station.h"
#include "persistence/backup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  const std::string_view text = vantro::fuzz::Bytes(data, size);
  vantro::fuzz::MayEnd([&] { vantro::ReadBackupText(s.p, text, true); });
  vantro::fuzz::MayEnd([&] { vantro::ReadBackupText(s.p, text, false); });
  (void)vantro::BackupText(s.p);
  return 0;
}
