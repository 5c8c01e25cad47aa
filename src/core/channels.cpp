// The port operations on the TNC and device channels: what waits, reading and writing, the
// modem-control register, with the error recovery of a lost device or an overflowed buffer.
#include "core/channels.h"

#include "core/display.h"
#include "core/errors.h"
#include "core/program.h"

namespace vantro {

namespace {

platform::SerialChannel* ChannelOf(Program& p, int channel) {
  if (channel == kInternetChannel) return p.ports.internet.get();
  return channel == kTncChannel ? p.ports.tnc.get() : p.ports.device.get();
}

// What the transport found wrong ("peer closed", a link retrying), once, on the bottom row:
// the top row is redrawn every few seconds and would hide it at once.  A lost device is kept
// there until the operator has seen it.
void ShowChannelError(Program& p, platform::SerialChannel& ch, bool lost_device = false) {
  const std::string why = ch.TakeError();
  if (why.empty()) return;
  if (lost_device) {
    HoldReport(p, " " + why);
  } else {
    ShowReport(p, " " + why);
  }
}

// Takes in what the transport has and counts what waits.  A device that went away is error
// 57 and an overflow error 69: retried (the count taken again), or skipped (nothing counted
// this time; what waits stays).  The transport gets a lost device back by itself.
int PumpedWaiting(Program& p, platform::SerialChannel& ch) {
  for (int retries = 0;; ++retries) {
    const int n = ch.Waiting();
    const bool lost_device = ch.TakeIoError();
    ShowChannelError(p, ch, lost_device);
    if (lost_device) {
      if (ErrorRecovery(p, kErrDeviceIo) != Recovery::Retry || retries >= kMaxRetries) return 0;
      continue;
    }
    if (!ch.TakeOverflow()) return n;
    if (ErrorRecovery(p, kErrBufferOverflow) != Recovery::Retry || retries >= kMaxRetries) {
      return 0;
    }
  }
}

}  // namespace

int Waiting(Program& p, int channel) {
  platform::SerialChannel* ch = ChannelOf(p, channel);
  return ch ? PumpedWaiting(p, *ch) : 0;
}

std::string ReadChars(Program& p, int channel, int n) {
  platform::SerialChannel* ch = ChannelOf(p, channel);
  if (!ch || n <= 0) return {};
  return ch->Read(n);
}

std::string ReadLine(Program& p, int channel) {
  platform::SerialChannel* ch = ChannelOf(p, channel);
  if (!ch) return {};
  // A device that never sends a carriage return still ends the line at a buffer's length.
  const size_t limit = channel == kTncChannel ? kTncBufferSize : kDeviceBufferSize;
  std::string line;
  for (int n = PumpedWaiting(p, *ch); n > 0 && line.size() < limit;) {
    const std::string c = ch->Read(1);
    if (c == "\r") break;
    line += c;
    if (--n == 0) n = PumpedWaiting(p, *ch);
  }
  return line;
}

void WriteText(Program& p, int channel, std::string_view text) {
  platform::SerialChannel* ch = ChannelOf(p, channel);
  if (!ch) return;
  ch->Write(text);
  ShowChannelError(p, *ch);
  if (channel == kTncChannel && p.ports.internet) p.ports.internet->Write(text);
}

void WriteLine(Program& p, int channel, std::string_view text) {
  std::string line(text);
  line += '\r';
  WriteText(p, channel, line);
}

int ReadMcr(Program& p) {
  return p.ports.tnc ? p.ports.tnc->ReadMcr() : 0;
}

void WriteMcr(Program& p, int value) {
  if (p.ports.tnc) p.ports.tnc->WriteMcr(value);
}

std::string PacketLineText(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= ' ' && u != 0x7F) line += c;
  }
  return line;
}

void SendPacketLine(Program& p, std::string_view text) {
  WriteLine(p, kTncChannel, PacketLineText(text));
}

void SendRadioOnlyLine(Program& p, std::string_view text) {
  if (!p.ports.tnc) return;
  p.ports.tnc->Write(PacketLineText(text) + "\r");
  ShowChannelError(p, *p.ports.tnc);
}

bool TncIsAprsIs(const Program& p) {
  // The set-up puts APRS-IS on a COM port's spec: the channel knows what it is.
  return p.core.TncPortName.starts_with("aprs-is:") || (p.ports.tnc && p.ports.tnc->NetworkFeed());
}

}  // namespace vantro
