// One station for the tests: a fresh program on the fake platform with the parts a test asks
// for (what its working directory holds, loopback TNC and device ports, an own call), keys
// through the screen-noting keyboard, and the helpers the tests share.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "app/heard.h"
#include "app/startup.h"
#include "common/keyboard.h"
#include "core/program.h"
#include "core/timestamp.h"
#include "persistence/config.h"
#include "platform/headless/fakes.h"
#include "stations/tables.h"
#include "tnc/receive.h"

namespace vantro::testing {

// What the working directory holds at the start.
enum class Dir { kEmpty, kFixtureMaps };

// What differs between the stations the tests need.
struct Setup {
  platform::DisplayCaps caps{};
  Dir dir = Dir::kFixtureMaps;
  bool station_folders = false;  // the BAKS, HSTS and LOGS folders
  bool floor_duties = true;      // the floor's duties while it waits, as the start-up hands them
  NotingKeyboard::WhenOut when_out = NotingKeyboard::WhenOut::kNoKey;
  bool note_screens = true;   // the keyboard keeps the screens it saw
  bool loopback_tnc = false;  // a loopback TNC channel (not switched on: see AttachTnc)
  bool loopback_device = false;
  // When set: the own call, its default own record and the time stamps.
  std::string own_call = {};
};

class Station {
 public:
  explicit Station(Setup setup = {})
      : tp(setup.caps),
        keys(tp.keyboard, tp.screen, tp.host),
        io{tp.screen, keys, tp.clock, tp.speaker, tp.files, tp.shell, tp.host, tp.ports, tp.random},
        p(io) {
    if (setup.floor_duties) HandFloorDuties(p);
    keys.when_out = setup.when_out;
    keys.note_screens = setup.note_screens;
    if (setup.dir == Dir::kFixtureMaps)
      std::filesystem::copy(std::filesystem::path(VANTRO_FIXTURES) / "maps", tp.dir,
                            std::filesystem::copy_options::recursive);
    if (setup.station_folders)
      for (const char* folder : {"BAKS", "HSTS", "LOGS"})
        std::filesystem::create_directory(tp.dir / folder);
    if (setup.loopback_tnc) tnc = &Install(p.ports.tnc, kTncBufferSize);
    if (setup.loopback_device) device = &Install(p.ports.device, kTncBufferSize);
    if (!setup.own_call.empty()) {
      p.core.MyCall = setup.own_call;
      p.core.MyCall.resize(9, ' ');
      p.tables.PositsList[0] = DefaultOwnRecord(setup.own_call);
      MakeTimeStamp(p);
    }
  }
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  // A loopback channel installed as the TNC channel and switched on, as OpenPorts would leave
  // it; and one as the device channel.
  platform::LoopbackChannel& AttachTnc() {
    tnc = &Install(p.ports.tnc, kTncBufferSize);
    p.core.TncEnabled = kOn;
    return *tnc;
  }
  platform::LoopbackChannel& AttachDevice() {
    device = &Install(p.ports.device, kDeviceBufferSize);
    return *device;
  }

  // Sends text as the TNC would and lets the receive path run, turn after turn as the main
  // loop does, until every complete line is taken.
  void Inject(std::string_view bytes) {
    tnc->Inject(bytes);
    do {
      RcvPkt(p);
    } while (LinesHeldBack(p));
  }
  // One monitored line with its carriage return.
  void Hear(std::string_view line) { Inject(std::string(line) + "\r"); }

  // Sets the fake clock to a time of day on the fake date (the time stamps stay).
  void SetTime(int hour, int minute, double second) {
    platform::CivilTime t = tp.clock.Now();
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    tp.clock.Set(t);
  }
  // Sets the fake clock to a date and time and refreshes the time stamps.
  void SetClock(int month, int day, int year, int hour = 12, int minute = 0, double second = 0) {
    platform::CivilTime t;
    t.month = month;
    t.day = day;
    t.year = year;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    tp.clock.Set(t);
    MakeTimeStamp(p);
  }
  // Moves the clock on and refreshes the time stamps, as the housekeeping pass does.
  void Advance(double seconds) {
    tp.clock.Advance(seconds);
    MakeTimeStamp(p);
  }

  // Text of a screen row, without its trailing blanks.
  std::string Row(int row) const {
    std::string text = tp.screen.TextRow(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

  void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(tp.dir / name, std::ios::binary) << content;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(tp.dir / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(tp.dir / name); }

  // A whole configuration file of the program's present settings, as SETUP SAVE writes it.
  void WriteConfig(const std::string& name = "CFIG65D.VNT") { WriteFile(name, ConfigText(p)); }

  // The answers to the first-time set-up's questions on the scripted keyboard: the call, no
  // TNC port, then the defaults of the rest.
  void AnswerSetup(const std::string& call = "N0CALL") {
    for (const std::string& answer :
         {call, std::string("none"), std::string(), std::string(), std::string()}) {
      tp.keyboard.PushText(answer);
      tp.keyboard.Push("\r");
    }
  }

  platform::TestPlatform tp;
  NotingKeyboard keys;
  platform::Platform io;  // the fakes with the noting keyboard, as the program sees them
  Program p;
  platform::LoopbackChannel* tnc = nullptr;
  platform::LoopbackChannel* device = nullptr;

 private:
  static platform::LoopbackChannel& Install(std::unique_ptr<platform::SerialChannel>& slot,
                                            size_t size) {
    auto channel = std::make_unique<platform::LoopbackChannel>(size);
    platform::LoopbackChannel& ref = *channel;
    slot = std::move(channel);
    return ref;
  }
};

}  // namespace vantro::testing
