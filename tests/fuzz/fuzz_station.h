// A fresh program on the fake platform for each fuzz input: a loopback TNC and device port,
// the own call set, the clock at its fixed start.  Whatever the reader under test does to the
// program stays in this one input's program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#include "common/station.h"
#include "core/program.h"
#include "platform/host.h"
#include "tnc/receive.h"

namespace vantro::fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A file of the source tree (a shipped data file, a test fixture), read once per target.
inline std::string SourceFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The keyboard keeps no screens (an input may press many keys), and a heard line gets a few
// receive turns at most, so that no input can hold the target.
class FuzzStation {
  testing::Station station_;

 public:
  FuzzStation()
      : station_({.dir = testing::Dir::kEmpty,
                  .note_screens = false,
                  .loopback_tnc = true,
                  .loopback_device = true,
                  .own_call = "N0CALL"}),
        tp(station_.tp),
        p(station_.p),
        tnc(station_.tnc),
        device(station_.device) {}
  // The shipped test maps and map list in the working directory.  A copy cut short by a
  // signal (EINTR) is no fault of the input: it is made again, over what it left.
  void WithMaps() {
    constexpr int kMostAttempts = 100;
    for (int attempt = 1;; ++attempt) {
      std::error_code ec;
      std::filesystem::copy(std::filesystem::path(VANTRO_FIXTURES) / "maps", tp.dir,
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing,
                            ec);
      if (!ec) return;
      if (ec != std::errc::interrupted || attempt == kMostAttempts)
        throw std::filesystem::filesystem_error("copying the fixture maps", ec);
    }
  }
  void Write(const std::string& name, std::string_view text) { tp.files.WriteAtomic(name, text); }
  // One line heard on the TNC port, taken through the receive path.
  void Hear(std::string_view line) {
    tnc->Inject(std::string(line) + "\r");
    for (int turn = 0; turn < 4 && (tnc->Waiting() > 0 || LinesHeldBack(p)); ++turn) RcvPkt(p);
  }

  platform::TestPlatform& tp;
  Program& p;
  platform::LoopbackChannel* tnc;
  platform::LoopbackChannel* device;
};

// Splits an input into lines (a CR or LF ends one) and hands each, cut to `longest`, to
// `take`; at most `most` lines, so that one input stays quick.
template <typename F>
void ForEachLine(std::string_view bytes, size_t longest, int most, F&& take) {
  for (int n = 0; !bytes.empty() && n < most; ++n) {
    size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(0, std::min(end, longest));
    bytes.remove_prefix(std::min(bytes.size(), end + 1));
    if (!line.empty()) take(line);
  }
}

// Runs a reader that may end the program (a list it cannot use): that end is a normal outcome.
template <typename F>
void MayEnd(F&& f) {
  try {
    f();
  } catch (const platform::ExitRequest&) {
  }
}

}  // namespace vantro::fuzz
