// The navigation devices' state: the own GPS fix in the making, the sentence reader's options
// and the track replay's speed and pause.
#pragma once

#include <string>

#include "core/record.h"
#include "core/state.h"

namespace vantro {

struct NavState {
  // The fix in the making, shared by the NMEA reader, the receive loop and the main loop.
  double LastFixTime = 0;   // time of the last good GGA or GLL fix; 0 none
  PositRecord PendingFix;   // candidate record of that fix, waiting for a VTG sentence
  int GoodFix = kOff;       // a complete fix was read in this device read
  int GpsDataSeen = kOff;   // a GGA, GLL or RMC sentence was handled in this device read
  std::string GpsSentence;  // the sentence being read, kept for the diagnostic dump
  int NmeaStart = 0;        // index of the character before the "$" of the sentence
  // The last sentence type and ":" ("GGA:"), "LOR:" after a LORAN fix, "LN2:" when the next
  // sentence is the second line of the same report.
  std::string SentenceTag;

  // SETUP GPS options.
  int InfoGga = kOff;          // show every GGA sentence on the screen
  int TimeSyncPending = kOff;  // move the program's clock to the next GPS time, once

  // Track replay.
  double ReplayDelay = 0.4;  // seconds between shown records
  int ReplayPaused = kOff;
};

}  // namespace vantro
