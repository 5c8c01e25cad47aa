// The gpsd channel.
#include "platform/link/gpsd.h"

#include <algorithm>

#include "platform/link/channel.h"
#include "platform/link/open.h"

namespace vantro::platform::link {

bool IsNmeaLine(std::string_view line) {
  return line.size() > 6 && (line[0] == '$' || line[0] == '!');
}

GpsdChannel::GpsdChannel(std::unique_ptr<Connector> connector, size_t buffer_size, TimeSource now)
    : SerialChannel(buffer_size),
      buffer_size_(buffer_size),
      keeper_("gpsd", std::move(connector), std::move(now),
              [this](const std::string& text) { Report(text); }) {
  // At once, so that a gpsd out of reach is reported when the port opens.
  if (keeper_.Attempt()) Up();
}

GpsdChannel::~GpsdChannel() = default;

void GpsdChannel::Report(const std::string& text) {
  std::string padded = text.substr(0, kReportWidth);
  padded.resize(kReportWidth, ' ');
  ReportError(padded);
}

void GpsdChannel::Up() {
  lines_ = LineSplitter(kGpsdMaxLine);
  keeper_.stream()->Write(kGpsdWatch);
}

void GpsdChannel::Pump() {
  if (pumping_) return;  // Waiting() below asks the base class, which pumps again
  pumping_ = true;
  if (keeper_.Attempt()) Up();
  if (keeper_.stream()) ReceiveFromStream();
  DeliverHeld();
  pumping_ = false;
}

void GpsdChannel::ReceiveFromStream() {
  SerialChannel& stream = *keeper_.stream();
  const int n = stream.Waiting();
  stream.TakeOverflow();  // the stream's own buffer is emptied on every pump
  if (n > 0) {
    lines_.Feed(stream.Read(n), [&](std::string_view line) {
      if (!IsNmeaLine(line)) return;
      std::string sentence = std::string(line) + "\r\n";
      held_bytes_ += sentence.size();
      held_.push_back(std::move(sentence));
      // Only the newest sentences are worth keeping for a reader that is behind.
      while (held_bytes_ > buffer_size_ && !held_.empty()) {
        held_bytes_ -= held_.front().size();
        held_.pop_front();
      }
    });
  }
  if (stream.closed()) keeper_.Down("lost");
}

void GpsdChannel::DeliverHeld() {
  while (!held_.empty() &&
         static_cast<size_t>(SerialChannel::Waiting()) + held_.front().size() <= buffer_size_) {
    held_bytes_ -= held_.front().size();
    Deliver(held_.front());
    held_.pop_front();
  }
}

std::unique_ptr<SerialChannel> OpenGpsdChannel(std::string_view rest, size_t buffer_size,
                                               std::string* why) {
  std::string host = "localhost";
  std::string port(kGpsdDefaultPort);
  if (!rest.empty() && !SplitHostPort(rest, kGpsdDefaultPort, &host, &port)) {
    *why = "expected gpsd:[HOST[:PORT]]";
    return nullptr;
  }
  return std::make_unique<GpsdChannel>(MakeTcpConnector(host, port, SteadySeconds), buffer_size);
}

}  // namespace vantro::platform::link
