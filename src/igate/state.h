// State of the gateway between the radio and APRS-IS: its counters, who the radio heard, the
// rate limit of what it sends on the radio, and the senders owed a courtesy position.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "igate/rules.h"

namespace vantro {

struct IgateState {
  // Taken from the link settings when the internet link opens: a passcode that lets the
  // station gate, and gating to the radio asked for.
  bool MayGate = false;
  bool TransmitGating = false;
  long Gated = 0;         // packets the radio heard that went to APRS-IS
  long GatedToRadio = 0;  // packets from APRS-IS sent on the radio
  igate::RadioHeard Radio;
  igate::RateLimit Limit{6, 20};
  // Senders whose message went to the radio: their next position follows once.
  std::set<std::string> CourtesyDue;
  // Packets the radio heard lately (source and information field) and when: the same packet
  // coming back from APRS-IS is the same hearing, not a second one.
  std::map<std::string, double> RecentRadio;
  // Stations heard only on APRS-IS since the radio last heard them.
  std::set<std::string, std::less<>> InternetOnly;

  // True for a station heard only on APRS-IS, beside a radio TNC ("K1ABC-7", no padding).
  bool HeardOnlyOnInternet(std::string_view call) const {
    return !InternetOnly.empty() && InternetOnly.find(call) != InternetOnly.end();
  }
};

// The mark beside the call of such a station, in the lists and on the map.
constexpr char kInternetMark = '~';

}  // namespace vantro
