// A station for the message tests: the receive-path test station with the settings the send
// pass needs, and what the station wrote to its TNC taken as lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"
#include "messaging/messages.h"
#include "stations/station_fixture.h"

namespace vantro::testing {

struct MessageStation : TestStation {
  MessageStation() {
    p.core.MaxPacketPeriod = 750;
    p.core.TransmitOn = kOn;
  }

  // The lines written to the TNC since the last call, without their carriage returns.
  std::vector<std::string> Sent() {
    std::vector<std::string> lines;
    std::string& w = tnc->written;
    for (size_t cr; (cr = w.find('\r')) != std::string::npos; w.erase(0, cr + 1))
      lines.push_back(w.substr(0, cr));
    return lines;
  }

  // A message queued as the Send dialogue ends.
  void Queue(std::string_view to, std::string_view text) { QueueMessage(p, to, text); }

  const MessagingState& m() const { return p.messaging; }

  // Text of a screen row without its trailing blanks.
  std::string Row(int row) const {
    std::string text = tp.screen.TextRow(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
};

}  // namespace vantro::testing
