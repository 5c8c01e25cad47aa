// Opening the TNC and device channels, and the port operations on them.
#include "tnc/ports.h"

#include <cstdlib>

#include "core/display.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/waits.h"
#include "tnc/tnc_init.h"

namespace vantro {

namespace {

platform::SerialChannel* ChannelOf(Program& p, int channel) {
  return channel == kTncChannel ? p.ports.tnc.get() : p.ports.device.get();
}

// Opens one channel; a failure is reported and leaves the channel closed.
std::unique_ptr<platform::SerialChannel> OpenChannel(Program& p, const std::string& name,
                                                     const std::string& baud, size_t buffer) {
  std::string why;
  auto channel = p.io.ports.Open(name, std::atoi(baud.c_str()), buffer, &why);
  if (!channel) {
    FileError(p, name, kErrBadFileName);
    HoldReport(p, " " + why);  // the reason names the port
  }
  return channel;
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

int McrAddress(std::string_view port_name) {
  if (port_name == "COM1:") return 1020;  // 0x3FC
  if (port_name == "COM2:") return 764;   // 0x2FC
  if (port_name == "COM3:") return 1004;  // 0x3EC
  if (port_name == "COM4:") return 748;   // 0x2EC
  return 0;
}

namespace {

void OpenTnc(Program& p) {
  CoreState& c = p.core;
  if (!IsOn(c.TncEnabled)) return;
  p.ports.TncMcrPort = McrAddress(c.TncPortName);
  p.ports.tnc = OpenChannel(p, c.TncPortName, c.TncBaud, kTncBufferSize);
  if (p.ports.tnc) InitTnc(p);
}

void OpenDevice(Program& p) {
  CoreState& c = p.core;
  if (IsOn(c.LoranMode)) c.DeviceBaud = "600";
  if (IsOn(c.GpsMode) || IsOn(c.WxMode) || IsOn(c.DfMode) || IsOn(c.LoranMode) ||
      IsOn(c.MouseMode)) {
    p.ports.device = OpenChannel(p, c.DevicePortName, c.DeviceBaud, kDeviceBufferSize);
  }
}

}  // namespace

void OpenPorts(Program& p) {
  p.view.StartupView = {p.view.MapCenterLat, p.view.MapCenterLon, p.view.ViewRange};
  OpenTnc(p);
  OpenDevice(p);
  p.transmit.NextBeaconTime = p.transmit.NextDeviceTxTime = Clock(p) + 2;
}

void ReopenTnc(Program& p) {
  // The old link goes first: a serial device can only be open once.
  p.ports.tnc.reset();
  OpenTnc(p);
  if (p.ports.tnc) p.ports.tnc->Start();
  p.transmit.NextBeaconTime = Clock(p) + 2;
}

void ReopenDevice(Program& p) {
  p.ports.device.reset();
  OpenDevice(p);
  if (p.ports.device) p.ports.device->Start();
  p.transmit.NextDeviceTxTime = Clock(p) + 2;
}

void StartPorts(Program& p) {
  for (auto* ch : {p.ports.tnc.get(), p.ports.device.get()}) {
    if (ch) ch->Start();
  }
}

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

bool TncIsAprsIs(const Program& p) {
  return p.core.TncPortName.starts_with("aprs-is:");
}

}  // namespace vantro
