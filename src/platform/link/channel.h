// A serial channel that is a TNC-2 in converse mode with monitoring on, whatever link is
// behind it: the emulated TNC takes the program's commands and lines, the link's protocol
// carries the packets over a stream that is opened, lost and opened again by itself.
//
// A link that cannot be reached, or drops, is reported through TakeError and tried again after
// 1, 2, 4 ... seconds, at most a minute apart; nothing here ever waits.  Heard packets wait in
// a bounded queue while the TNC is in command mode or the program's buffer is full.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/link/connect.h"
#include "platform/link/protocol.h"
#include "platform/link/tnc2.h"
#include "platform/serial.h"

namespace vantro::platform::link {

// Heard packets kept while the program cannot take them (the TNC in command mode for a
// beacon, the program's buffer full): some seconds of a full APRS-IS feed.
constexpr size_t kMaxHeldLines = 5000;
// Width of a report on the notice line; reports are padded so a short one covers a long one.
constexpr size_t kReportWidth = 28;

class LinkChannel : public SerialChannel {
 public:
  // `kind` names the link in reports ("kiss-tcp", "aprs-is").
  LinkChannel(std::string kind, std::unique_ptr<Connector> connector,
              std::unique_ptr<LinkProtocol> protocol, size_t buffer_size,
              TimeSource now = SteadySeconds);
  ~LinkChannel() override;

  int PollFd() const override;
  double NextEventIn() const override;
  bool EmulatedTnc() const override { return true; }
  bool NetworkFeed() const override { return network_feed_; }

  // The station's own position, for a link that filters by it (APRS-IS).  The link also takes
  // it from the position reports the program sends.
  void SetOwnPosition(double latitude, double longitude);

  std::vector<Heard> TakeHeardPackets() override;
  bool SendLine(std::string_view line) override;

  bool connected() const { return keeper_.stream() != nullptr; }
  // Connected, and the peer has taken the link's first requests.
  bool ready() const { return connected() && protocol_->Ready(); }
  const Tnc2& tnc() const { return tnc_; }
  // Heard packets and packets to send that were lost (queue full, link down).
  int lost_heard() const { return lost_heard_; }
  int lost_sent() const { return lost_sent_; }

 protected:
  void Pump() override;
  void Send(std::string_view bytes) override;

 private:
  bool network_feed_;
  void Up();  // the stream has just come up
  void Down(const std::string& reason);
  void ReceiveFromStream();
  void Hold(const Heard& heard);
  void DeliverHeld();
  void Report(const std::string& text);
  size_t Buffered();
  void LearnPosition(std::string_view info);

  std::unique_ptr<LinkProtocol> protocol_;
  size_t buffer_size_;
  TimeSource now_;
  Tnc2 tnc_;
  Station station_;
  StreamKeeper keeper_;  // the stream while connected, and the attempts to make it
  double last_input_ = 0;
  bool pumping_ = false;

  std::deque<std::string> held_;
  std::deque<Heard> packets_;  // heard packets as data, for the station's gateway
  int lost_heard_ = 0;
  int lost_sent_ = 0;
};

}  // namespace vantro::platform::link
