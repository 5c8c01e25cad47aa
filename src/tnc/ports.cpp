// Opening the TNC and device channels.
#include "tnc/ports.h"

#include <cstdlib>

#include "core/display.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/waits.h"
#include "tnc/tnc_init.h"

namespace vantro {

namespace {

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

}  // namespace

int McrAddress(std::string_view port_name) {
  if (port_name == "COM1:") return 1020;  // 0x3FC
  if (port_name == "COM2:") return 764;   // 0x2FC
  if (port_name == "COM3:") return 1004;  // 0x3EC
  if (port_name == "COM4:") return 748;   // 0x2EC
  return 0;
}

namespace {

// The internet link beside a radio TNC; it opens first, so it is told the TNC's settings.
void OpenInternet(Program& p) {
  p.ports.internet.reset();
  if (!IsOn(p.core.TncEnabled) || p.core.TncPortName.starts_with("aprs-is:")) return;
  std::string why;
  const platform::link::LinkSettings settings = p.io.ports.LinkSettingsInUse();
  p.igate.MayGate = settings.CanGate();
  p.igate.TransmitGating = settings.IgateTx;
  p.igate.Limit = igate::RateLimit(settings.IgateTxPerMinute, settings.IgateTxPerFiveMinutes);
  p.ports.internet = p.io.ports.OpenInternetLink(kTncBufferSize, &why);
  if (!p.ports.internet && !why.empty()) HoldReport(p, " " + why);
  if (p.ports.internet && p.ports.internet->NetworkFeed()) return;
  p.ports.internet.reset();  // only an APRS-IS link can stand beside the TNC
}

void OpenTnc(Program& p) {
  CoreState& c = p.core;
  if (!IsOn(c.TncEnabled)) return;
  OpenInternet(p);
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
  if (p.ports.internet) p.ports.internet->Start();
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

}  // namespace vantro
