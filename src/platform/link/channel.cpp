// The link channel: connection upkeep, the emulated TNC and the queue of heard packets.
#include "platform/link/channel.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace vantro::platform::link {

namespace {

bool Digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// "4903.50N" or "07201.75W" -> decimal degrees, north and east positive; false when not a
// plain uncompressed coordinate.
bool Coordinate(std::string_view text, int degree_digits, char positive, char negative,
                double* out) {
  if (text.size() != static_cast<size_t>(degree_digits) + 6) return false;
  const std::string_view degrees = text.substr(0, static_cast<size_t>(degree_digits));
  const std::string_view minutes = text.substr(static_cast<size_t>(degree_digits), 2);
  const std::string_view hundredths = text.substr(static_cast<size_t>(degree_digits) + 3, 2);
  if (text[static_cast<size_t>(degree_digits) + 2] != '.' || !Digits(degrees) || !Digits(minutes) ||
      !Digits(hundredths))
    return false;
  const char hemisphere = text.back();
  if (hemisphere != positive && hemisphere != negative) return false;
  double value = std::stod(std::string(degrees)) +
                 (std::stod(std::string(minutes)) + std::stod(std::string(hundredths)) / 100) / 60;
  *out = hemisphere == negative ? -value : value;
  return true;
}

}  // namespace

LinkChannel::LinkChannel(std::string kind, std::unique_ptr<Connector> connector,
                         std::unique_ptr<LinkProtocol> protocol, size_t buffer_size, TimeSource now)
    : SerialChannel(buffer_size),
      network_feed_(kind == "aprs-is"),
      protocol_(std::move(protocol)),
      buffer_size_(buffer_size),
      now_(now),
      keeper_(std::move(kind), std::move(connector), std::move(now),
              [this](const std::string& text) { Report(text); }) {
  // At once, so that a link out of reach is reported when the port opens.
  if (keeper_.Attempt()) Up();
}

LinkChannel::~LinkChannel() = default;

int LinkChannel::PollFd() const {
  return keeper_.PollFd();
}

double LinkChannel::NextEventIn() const {
  if (keeper_.stream()) {
    const double limit = protocol_->SilenceLimit();
    if (limit < 0) return -1;
    return std::max(0.0, last_input_ + limit - now_());
  }
  return keeper_.WaitIn();
}

void LinkChannel::SetOwnPosition(double latitude, double longitude) {
  station_.latitude = latitude;
  station_.longitude = longitude;
}

void LinkChannel::Report(const std::string& text) {
  std::string padded = text.substr(0, kReportWidth);
  padded.resize(kReportWidth, ' ');
  ReportError(padded);
}

void LinkChannel::Pump() {
  if (pumping_) return;  // Buffered() asks the base class, which pumps again
  pumping_ = true;
  if (keeper_.Attempt()) Up();
  if (keeper_.stream()) {
    ReceiveFromStream();
    if (SerialChannel* stream = keeper_.stream()) {
      station_.call = tnc_.station_call();
      const std::string out = protocol_->Poll(station_);
      if (!out.empty()) stream->Write(out);
    }
  }
  DeliverHeld();
  pumping_ = false;
}

void LinkChannel::Up() {
  last_input_ = now_();
  const std::string greeting = protocol_->Start();
  if (!greeting.empty()) keeper_.stream()->Write(greeting);
}

void LinkChannel::Down(const std::string& reason) {
  keeper_.Down(reason);
}

void LinkChannel::ReceiveFromStream() {
  SerialChannel& stream = *keeper_.stream();
  const int n = stream.Waiting();
  stream.TakeOverflow();  // the stream's own buffer is emptied on every pump
  if (n > 0) {
    last_input_ = now_();
    Received received;
    protocol_->Receive(stream.Read(n), &received);
    for (const Heard& heard : received.heard) Hold(heard);
    if (!received.reply.empty()) stream.Write(received.reply);
    if (!received.report.empty()) Report(received.report);
  }
  if (stream.closed()) {
    const std::string why = stream.TakeError();
    Down(why.find("disappeared") != std::string::npos ? "device gone" : "lost");
  } else if (protocol_->Broken()) {
    Down("bad data");
  } else if (protocol_->SilenceLimit() >= 0 && now_() - last_input_ > protocol_->SilenceLimit()) {
    Down("silent");
  }
}

void LinkChannel::Hold(const Heard& heard) {
  if (packets_.size() >= kMaxHeldLines) packets_.pop_front();
  packets_.push_back(heard);
  std::string line = tnc_.MonitorLine(heard);
  if (line.empty()) return;  // monitoring is off
  if (held_.size() >= kMaxHeldLines) {
    held_.pop_front();
    ++lost_heard_;
  }
  held_.push_back(std::move(line));
}

std::vector<Heard> LinkChannel::TakeHeardPackets() {
  Pump();
  std::vector<Heard> out(std::make_move_iterator(packets_.begin()),
                         std::make_move_iterator(packets_.end()));
  packets_.clear();
  return out;
}

bool LinkChannel::SendLine(std::string_view line) {
  SerialChannel* stream = keeper_.stream();
  if (!stream) return false;
  const std::string out = protocol_->EncodeLine(line);
  if (out.empty()) return false;
  stream->Write(out);
  return true;
}

size_t LinkChannel::Buffered() {
  return static_cast<size_t>(Waiting());  // the pump guard makes this only a count
}

void LinkChannel::DeliverHeld() {
  // While the program talks to the TNC in command mode, heard packets would get in the way of
  // the answers it reads; they follow once the TNC is back in converse mode.
  if (!tnc_.converse()) return;
  while (!held_.empty() && Buffered() + held_.front().size() <= buffer_size_) {
    Deliver(held_.front());
    held_.pop_front();
  }
}

void LinkChannel::LearnPosition(std::string_view info) {
  size_t at = 0;
  if (info.empty()) return;
  if (info[0] == '!' || info[0] == '=') {
    at = 1;
  } else if (info[0] == '/' || info[0] == '@') {
    at = 8;  // after the time stamp
  } else {
    return;
  }
  if (info.size() < at + 18) return;
  double latitude = 0, longitude = 0;
  if (Coordinate(info.substr(at, 8), 2, 'N', 'S', &latitude) &&
      Coordinate(info.substr(at + 9, 9), 3, 'E', 'W', &longitude))
    SetOwnPosition(latitude, longitude);
}

void LinkChannel::Send(std::string_view bytes) {
  tnc_.Take(bytes);
  // The answers go to the program before anything heard later.
  Deliver(tnc_.TakeOutput());
  for (const Packet& packet : tnc_.TakePackets()) {
    LearnPosition(packet.info);
    SerialChannel* stream = keeper_.stream();
    if (!stream) {
      ++lost_sent_;  // like a radio with nothing behind it; the link down is reported
      continue;
    }
    std::string why;
    const std::string out = protocol_->Encode(packet, &why);
    if (out.empty()) {
      ++lost_sent_;
      if (!why.empty()) Report(why);
      continue;
    }
    stream->Write(out);
  }
}

}  // namespace vantro::platform::link
