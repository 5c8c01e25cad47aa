// A station for the object tests: the fixture maps drawn on a 640 x 350 screen round the bay,
// a loopback TNC whose written packets the test reads, a fixed own station, keys typed by the
// test, and the housekeeping rhythm of the main loop on the fake clock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/heard.h"
#include "app/keys.h"
#include "app/mainloop.h"
#include "common/screen_output.h"
#include "common/station.h"
#include "core/program.h"
#include "core/timestamp.h"
#include "core/waits.h"
#include "maps/maplist.h"
#include "maps/view.h"
#include "platform/keyboard.h"
#include "stations/tables.h"
#include "tnc/transmit.h"

namespace vantro::testing {

constexpr std::string_view kOwnRecord = "N0CALL    201200 @201200/3915.00N/07636.00W-Home";

// Keys are typed by the test.  When they run out a typed answer is cancelled (as if the window
// closed) and a one-key menu times out, so that a test that types too little fails instead of
// waiting for ever.  The keyboard keeps the screen as it was when each key was taken.
class ObjectStation : public Station {
 public:
  ObjectStation()
      : Station({.when_out = NotingKeyboard::WhenOut::kCloseWindow, .loopback_tnc = true}) {
    CoreState& c = p.core;
    c.TncEnabled = kOn;
    c.MyCall = "N0CALL   ";
    c.MaxPacketPeriod = 750;
    c.LastKeyTime = -100;  // long ago: the cursor read-out prints at once
    p.tables.PositsList[0].Assign(kOwnRecord);
    p.tables.LatestList[0].Assign("N0CALL    201200 @201200/On the air");
    MakeTimeStamp(p);
    c.MapListName = "MAPLIST.VNT";
    LoadMapList(p, true);
    View(39.25f, 76.6f, 16);
  }

  // Centres the map, draws it and puts the cursor on the centre.
  void View(float lat, float lon, float range) {
    p.view.MapCenterLat = lat;
    p.view.MapCenterLon = lon;
    p.view.ViewRange = range;
    SelectAndDrawMap(p);
    p.screens.MapRedrawDue = false;
    Cursor(lat, lon);
  }
  void Cursor(float lat, float lon) {
    p.view.CursorLat = lat;
    p.view.CursorLon = lon;
  }

  // Keys for the next command: single characters, whole typed answers ending in Enter, or
  // extended keys.
  void Key(const std::string& key) { keys.Key(key); }
  void Answer(std::string_view text) { keys.Answer(text); }
  void Run(const std::string& key) { RunKey(p, key); }

  // What the program wrote to the TNC since the last call, one packet or command per line.
  std::vector<std::string> Sent() {
    std::vector<std::string> lines;
    std::string line;
    for (char ch : tnc->written) {
      if (ch == '\r') {
        lines.push_back(line);
        line.clear();
      } else if (ch != 3) {
        line += ch;
      }
    }
    tnc->written.clear();
    return lines;
  }
  // The object packets among them (";" first).
  std::vector<std::string> SentObjects() {
    std::vector<std::string> objects;
    for (const std::string& line : Sent())
      if (!line.empty() && line[0] == ';') objects.push_back(line);
    return objects;
  }

  // Housekeeping every five seconds, as the main loop runs it, for `seconds` of fake time.
  template <class After>
  void RunPasses(double seconds, After after) {
    const double end = Clock(p) + seconds;
    while (Clock(p) < end) {
      const double start = Clock(p);
      Housekeeping(p);
      after();
      const double used = Clock(p) - start;
      if (used < 5.1) tp.clock.Advance(5.1 - used);
    }
  }

  std::string Posit(int slot) const {
    return std::string(p.tables.PositsList[static_cast<size_t>(slot)].Trimmed());
  }
};

}  // namespace vantro::testing
