// The port operations on channel 1 (TNC) and channel 2 (device).
#include "tnc/ports.h"

#include "core/errors.h"
#include "core/program.h"

namespace vantro {

namespace {

platform::SerialChannel* ChannelOf(Program& p, int channel) {
  return channel == kTncChannel ? p.ports.tnc.get() : p.ports.device.get();
}

// Reports what the transport found wrong (an overflow, a vanished device) through the
// recovery routine; a channel glitch is never fatal to the station.
void CheckChannel(Program& p, platform::SerialChannel& ch) {
  if (ch.TakeOverflow()) ErrorRecovery(p, kErrBufferOverflow);
}

}  // namespace

int Waiting(Program& p, int channel) {
  platform::SerialChannel* ch = ChannelOf(p, channel);
  if (!ch) return 0;
  int n = ch->Waiting();
  CheckChannel(p, *ch);
  return n;
}

std::string ReadChars(Program& p, int channel, int n) {
  platform::SerialChannel* ch = ChannelOf(p, channel);
  if (!ch || n <= 0) return {};
  return ch->Read(n);
}

std::string ReadLine(Program& p, int channel) {
  platform::SerialChannel* ch = ChannelOf(p, channel);
  if (!ch) return {};
  std::string line;
  while (ch->Waiting() > 0) {
    std::string c = ch->Read(1);
    if (c == "\r") break;
    line += c;
  }
  return line;
}

void WriteText(Program& p, int channel, std::string_view text) {
  if (platform::SerialChannel* ch = ChannelOf(p, channel)) ch->Write(text);
}

void WriteLine(Program& p, int channel, std::string_view text) {
  std::string line(text);
  line += '\r';
  WriteText(p, channel, line);
}

int ReadMcr(Program& p) { return p.ports.tnc ? p.ports.tnc->ReadMcr() : 0; }

void WriteMcr(Program& p, int value) {
  if (p.ports.tnc) p.ports.tnc->WriteMcr(value);
}

}  // namespace vantro
