// The gpsd channel.
#include "platform/link/gpsd.h"

#include <algorithm>

#include "platform/link/channel.h"
#include "platform/link/open.h"

namespace vantro::platform::link {

namespace {

constexpr double kConnectPollPeriod = 0.05;

}  // namespace

bool IsNmeaLine(std::string_view line) {
  return line.size() > 6 && (line[0] == '$' || line[0] == '!');
}

GpsdChannel::GpsdChannel(std::unique_ptr<Connector> connector, size_t buffer_size, TimeSource now)
    : SerialChannel(buffer_size),
      connector_(std::move(connector)),
      buffer_size_(buffer_size),
      now_(std::move(now)) {
  retry_at_ = now_();
  Attempt();  // at once, so that a gpsd out of reach is reported when the port opens
}

GpsdChannel::~GpsdChannel() {
  stream_.reset();
  connector_->Cancel();
}

int GpsdChannel::PollFd() const {
  if (stream_) return stream_->PollFd();
  return connecting_ ? connector_->PollFd() : -1;
}

double GpsdChannel::NextEventIn() const {
  if (stream_) return -1;  // a quiet gpsd (no receiver plugged in) is normal
  if (connecting_) return kConnectPollPeriod;
  return std::max(0.0, retry_at_ - now_());
}

void GpsdChannel::Report(const std::string& text) {
  std::string padded = text.substr(0, kReportWidth);
  padded.resize(kReportWidth, ' ');
  ReportError(padded);
}

void GpsdChannel::Pump() {
  if (pumping_) return;  // Waiting() below asks the base class, which pumps again
  pumping_ = true;
  if (!stream_) Attempt();
  if (stream_) ReceiveFromStream();
  DeliverHeld();
  pumping_ = false;
}

void GpsdChannel::Attempt() {
  if (!connecting_) {
    if (now_() < retry_at_) return;
    connector_->Begin();
    connecting_ = true;
  }
  std::string failure;
  std::unique_ptr<SerialChannel> stream = connector_->Continue(&failure);
  if (stream) {
    connecting_ = false;
    stream_ = std::move(stream);
    up_since_ = now_();
    lines_ = LineSplitter(kGpsdMaxLine);
    stream_->Write(kGpsdWatch);
    Report("gpsd: connected");
  } else if (!failure.empty()) {
    connecting_ = false;
    Retry(failure);
  }
}

void GpsdChannel::Retry(const std::string& reason) {
  retry_at_ = now_() + delay_;
  Report("gpsd: " + reason + ", retry " + std::to_string(static_cast<int>(delay_)) + "s");
  delay_ = std::min(delay_ * 2, kLongestRetryDelay);
}

void GpsdChannel::ReceiveFromStream() {
  const int n = stream_->Waiting();
  stream_->TakeOverflow();  // the stream's own buffer is emptied on every pump
  if (n > 0) {
    lines_.Feed(stream_->Read(n), [&](std::string_view line) {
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
  if (stream_->closed()) {
    stream_.reset();
    if (now_() - up_since_ >= kSteadyConnection) delay_ = kFirstRetryDelay;
    Retry("lost");
  }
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
