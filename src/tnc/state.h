// State of the TNC folder: the two channels, the receive path's line framing and recent lines,
// the link settings (query sign, saved digipeater paths), and the own transmissions' timers.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "core/record.h"
#include "platform/line_framer.h"
#include "platform/serial.h"

namespace vantro {

constexpr size_t kTncBufferSize = 2048;
constexpr size_t kDeviceBufferSize = 1024;

struct Ports {
  std::unique_ptr<platform::SerialChannel> tnc;     // channel 1, open while TncEnabled
  std::unique_ptr<platform::SerialChannel> device;  // channel 2
  // The internet link beside a radio TNC (channel 3): it hears APRS-IS and is told what the
  // TNC is told, so the own packets go out on both.
  std::unique_ptr<platform::SerialChannel> internet;
  // I/O address of the TNC port's modem-control register, as the PC's COM1..COM4 have it.
  int TncMcrPort = 0;
};

constexpr int kRecentLines = 13;    // RecentLines slots 0..12
constexpr double kLineTimeout = 1;  // seconds ReadTncLine waits for a line end
// No monitored packet is longer (a full AX.25 frame with eight digipeaters and its time stamp
// is well under this); the rest of a longer line is dropped and counted.
constexpr int kMostTncLineLength = 512;
// A turn of the receive path gives the keyboard back after this long, whatever keeps coming.
constexpr double kMostSecondsPerTurn = 0.25;
// The text kept from the TNC port is bounded, so a peer that floods faster than the station
// decodes cannot make the program's memory grow: beyond this the channel's own buffer fills and
// its overflow is reported as on a serial port.
constexpr size_t kMostPendingChars = 4 << 20;

struct ReceiveState {
  // Characters read that are not yet handed out as lines, each line cut at its cap (the
  // framer counts the lines cut and the characters dropped).
  platform::LineFramer TncLines{
      {.most_line = kMostTncLineLength, .most_pending = kMostPendingChars}};
  double PendingSince = 0;  // when the partial line at the end of TncLines began
  // A line end inside a monitored packet's text: the line after it is that packet's text,
  // never a notice of the TNC's own.
  bool TextFollows = false;
  bool InsidePacketText = false;
  // Heard lines that arrived while the station waited for the TNC's replies; they go through
  // the receive path before anything read later.
  std::deque<std::string> HeldLines;
  long DroppedHeldLines = 0;  // the oldest held lines dropped to keep HeldLines bounded
  std::array<std::string, kRecentLines> RecentLines;  // the last lines, for the VIEW page
  int RecentLineIndex = 0;                            // next slot of RecentLines to write
  std::string HeardLine;       // the line being decoded, kept for the diagnostic dump
  double SatfacHeardTime = 0;  // a "SATFAC..." station was last heard (status line)

  // Store requests of the GPS decoder, taken after each line: a fix that was still waiting
  // for its VTG sentence when the next fix came, and a fix completed by a VTG sentence.
  PositRecord PreviousFix;
  int PreviousFixSlot = -1;
  int VtgSeen = 0;
};

constexpr int kSavedDigipathCount = 13;
constexpr int kSavedDigipathWidth = 64;
// The key letter of each saved path, in slot order.
constexpr std::string_view kDigipathKeys = "NESW1234BDHOR";

using DigipathRecord = FixedRecord<kSavedDigipathWidth>;
// Its Assign is compiled in tnc_init.cpp.
template <>
void FixedRecord<kSavedDigipathWidth>::Assign(std::string_view text);

struct TncLink {
  // The longitude sign of queries: on for dates after March of a year ending in 5, and for
  // years ending in 6 to 9 (set at every initialisation).
  int QueryLonNegated = 0;
  // Key letter, ":" and a path (configuration lines 50 to 62).
  std::array<DigipathRecord, kSavedDigipathCount> SavedDigipaths;
};

// Due times and intervals of the station's own transmissions, and the state the transmission
// pass keeps between its runs.
//
// Every time is a Clock value (seconds since midnight).  A new or changed packet is due soon
// and its interval then grows after every send, up to MaxPacketPeriod; a heard query pulls the
// due times forward.  At midnight the pass re-bases every due time (see TransmitPass).
struct TransmitTimers {
  double NextBeaconTime = 0;    // status beacon due (start-up + 2 s); countdown "B"
  double NextDeviceTxTime = 0;  // own position report due (start-up + 2 s); countdown "P"
  double NextObjectTime = 0;    // earliest due time among the own objects; countdown "O"
  double BeaconInterval = 120;  // 8 after a new beacon text
  double PositionInterval = 30;
  // The own position report goes at `due` (a Clock time), then repeats after `interval`.
  void ScheduleReport(double due, double interval) {
    NextDeviceTxTime = due;
    PositionInterval = interval;
  }
  int ObjectsPending = 0;        // an own object was considered by the last pass
  std::string LastPositionText;  // the position text sent last time
  std::string TncBeaconCommand;  // "BT /..." waiting for the next status beacon, or empty
  double LastPassTime = 0;       // the last pass; a later Clock below it means midnight passed
  double LastSendTime = 0;       // the last "Sending to TNC" notice (the digipeat watch reads it)
  double HfDelayFactor = 1;      // 2 on HF: delays and spreads are doubled
  std::string QueryText = "?APRS?";  // the query the status-line refresh sends
  int QueryRepeats = 0;              // how many more times it is sent
  // AMTOR operation (a setting kept by the configuration file): own packets go out as
  // "APRS DE" lines followed by the KAM's transmit and end keys.
  int AmtorMode = 0;
};

}  // namespace vantro
