// A fresh program on the test fakes, and small helpers the core tests share.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/startup.h"
#include "common/screen_output.h"
#include "core/program.h"
#include "persistence/config.h"
#include "platform/headless/fakes.h"

namespace vantro::testing {

struct Station {
  // The working directory holds the small fixture map list and its maps.
  explicit Station(platform::DisplayCaps caps = {}) : tp(caps), p(tp.platform) {
    HandFloorDuties(p);  // as the start-up does
    std::filesystem::copy(std::filesystem::path(VANTRO_FIXTURES) / "maps", tp.dir,
                          std::filesystem::copy_options::recursive);
  }

  // Sets the fake clock to a time of day on the fake date.
  void SetTime(int hour, int minute, double second) {
    platform::CivilTime t = tp.clock.Now();
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    tp.clock.Set(t);
  }

  // A loopback channel installed as the TNC channel, as OpenPorts would leave it.
  platform::LoopbackChannel& AttachTnc() {
    auto ch = std::make_unique<platform::LoopbackChannel>(kTncBufferSize);
    platform::LoopbackChannel& ref = *ch;
    p.ports.tnc = std::move(ch);
    p.core.TncEnabled = kOn;
    return ref;
  }
  platform::LoopbackChannel& AttachDevice() {
    auto ch = std::make_unique<platform::LoopbackChannel>(kDeviceBufferSize);
    platform::LoopbackChannel& ref = *ch;
    p.ports.device = std::move(ch);
    return ref;
  }

  void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(tp.dir / name) << content;
  }

  // A whole configuration file of the program's present settings, as SETUP SAVE writes it.
  void WriteConfig(const std::string& name = "CFIG65D.VNT") { WriteFile(name, ConfigText(p)); }

  // The answers to the first-time set-up's questions: the call, no TNC port, then the
  // defaults of the rest.
  void AnswerSetup(const std::string& call = "N0CALL") {
    for (const std::string& answer :
         {call, std::string("none"), std::string(), std::string(), std::string()}) {
      tp.keyboard.PushText(answer);
      tp.keyboard.Push("\r");
    }
  }

  platform::TestPlatform tp;
  Program p;
};

}  // namespace vantro::testing
