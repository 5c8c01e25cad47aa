// A fresh program on the fake platform for each fuzz input: a loopback TNC and device port,
// the own call set, the clock at its fixed start.  Whatever the reader under test does to the
// program stays in this one input's program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/program.h"
#include "platform/headless/fakes.h"
#include "platform/host.h"
#include "stations/tables.h"
#include "tnc/ports.h"
#include "tnc/timestamp.h"

namespace vantro::fuzz {

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

struct FuzzStation {
  FuzzStation() : p(tp.platform) {
    auto t = std::make_unique<platform::LoopbackChannel>(kTncBufferSize);
    tnc = t.get();
    p.ports.tnc = std::move(t);
    auto d = std::make_unique<platform::LoopbackChannel>(kTncBufferSize);
    device = d.get();
    p.ports.device = std::move(d);
    p.core.MyCall = "N0CALL   ";
    p.tables.PositsList[0] = DefaultOwnRecord("N0CALL");
    MakeTimeStamp(p);
  }
  // The shipped test maps and map list in the working directory.
  void WithMaps() {
    std::filesystem::copy(std::filesystem::path(VANTRO_FIXTURES) / "maps", tp.dir,
                          std::filesystem::copy_options::recursive);
  }
  void Write(const std::string& name, std::string_view text) { tp.files.WriteAtomic(name, text); }

  platform::TestPlatform tp;
  Program p;
  platform::LoopbackChannel* tnc = nullptr;
  platform::LoopbackChannel* device = nullptr;
};

// Runs a reader that may end the program (a list it cannot use): that end is a normal outcome.
template <typename F>
void MayEnd(F&& f) {
  try {
    f();
  } catch (const platform::ExitRequest&) {
  }
}

}  // namespace vantro::fuzz
