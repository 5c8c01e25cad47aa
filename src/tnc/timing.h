// Due times and intervals of the station's own transmissions, and the state the transmission
// pass keeps between its runs.
//
// Every time is a Clock value (seconds since midnight).  A new or changed packet is due soon
// and its interval then grows after every send, up to MaxPacketPeriod; a heard query pulls the
// due times forward.  At midnight the pass re-bases every due time (see TransmitPass).
#pragma once

#include <string>

namespace vantro {

struct TransmitTimers {
  double NextBeaconTime = 0;    // status beacon due (start-up + 2 s); countdown "B"
  double NextDeviceTxTime = 0;  // own position report due (start-up + 2 s); countdown "P"
  double NextObjectTime = 0;    // earliest due time among the own objects; countdown "O"
  double BeaconInterval = 120;  // 8 after a new beacon text
  double PositionInterval = 30;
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
