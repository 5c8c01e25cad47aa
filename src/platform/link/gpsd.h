// gpsd as the device port's GPS: the channel asks gpsd for the NMEA sentences of its receivers
// (?WATCH={"enable":true,"nmea":true}) and hands each one on with a carriage return and line
// feed, as a serial GPS sends them.  gpsd's own JSON reports are not passed on.
//
// A gpsd that cannot be reached, or drops, is reported through TakeError ("gpsd: refused,
// retry 2s") and tried again after 1, 2, 4 ... seconds, at most a minute apart, as the other
// links are.  Sentences the program has not read yet wait in a bounded queue that keeps the
// newest, so a read after a pause finds what the receiver said last.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/link/aprs_is.h"
#include "platform/link/connect.h"
#include "platform/serial.h"

namespace vantro::platform::link {

constexpr std::string_view kGpsdDefaultPort = "2947";
constexpr std::string_view kGpsdWatch = "?WATCH={\"enable\":true,\"nmea\":true}\n";
// gpsd's lines (JSON reports, NMEA sentences) stay well within this.
constexpr size_t kGpsdMaxLine = 1024;

// True when a line gpsd sent is an NMEA sentence ("$GPGGA,...", "!AIVDM,...").
bool IsNmeaLine(std::string_view line);

class GpsdChannel : public SerialChannel {
 public:
  GpsdChannel(std::unique_ptr<Connector> connector, size_t buffer_size,
              TimeSource now = SteadySeconds);
  ~GpsdChannel() override;

  int PollFd() const override { return keeper_.PollFd(); }
  // A quiet gpsd (no receiver plugged in) is normal: only the attempts are timed.
  double NextEventIn() const override { return keeper_.stream() ? -1 : keeper_.WaitIn(); }
  bool connected() const { return keeper_.stream() != nullptr; }

 protected:
  void Pump() override;
  // The device port's writes (DGPS corrections) have nowhere to go on a gpsd socket.
  void Send(std::string_view) override {}

 private:
  void Up();
  void Report(const std::string& text);
  void ReceiveFromStream();
  void DeliverHeld();

  size_t buffer_size_;
  StreamKeeper keeper_;
  LineSplitter lines_{kGpsdMaxLine};
  std::deque<std::string> held_;
  size_t held_bytes_ = 0;
  bool pumping_ = false;
};

// "gpsd:", "gpsd:HOST", "gpsd:HOST:PORT" -> a channel; null with *why for a malformed spec.
std::unique_ptr<SerialChannel> OpenGpsdChannel(std::string_view rest, size_t buffer_size,
                                               std::string* why);

}  // namespace vantro::platform::link
