// The gateway's acting step.
#include "app/igate.h"

#include <string>

#include "app/heard.h"
#include "core/channels.h"
#include "core/program.h"
#include "core/record.h"
#include "core/waits.h"
#include "igate/rules.h"
#include "platform/text.h"
#include "screens/status.h"

namespace vantro {

namespace {

using igate::Heard;

// A message's addressee heard on the radio within this long gets messages from the internet.
constexpr double kHeardWindow = 60 * 60;
// A sender the radio itself heard this lately can reach the addressee without us.
constexpr double kSenderWindow = 60;
// The same packet from both links within this long is one hearing.
constexpr double kSameHearing = 30;

std::string OwnCall(const Program& p) {
  return std::string(RightTrimmed(p.core.MyCall));
}

bool MayGate(const Program& p) {
  const std::string call = OwnCall(p);
  return p.ports.internet && p.igate.MayGate && !call.empty() && call != "N0CALL" &&
         call != "NOCALL";
}

std::string Key(const Heard& h) {
  return h.source + ":" + h.info;
}

void ForgetOldHearings(IgateState& g, double now) {
  for (auto it = g.RecentRadio.begin(); it != g.RecentRadio.end();) {
    it = now - it->second > kSameHearing ? g.RecentRadio.erase(it) : std::next(it);
  }
}

// The radio heard a packet: its sender (and the senders of what it carries) are on the
// radio now, and the packet goes to the internet.
void HeardOnRadio(Program& p, const Heard& h, bool gate, bool tx) {
  IgateState& g = p.igate;
  const double now = Clock(p);
  g.Radio.Heard(h.source, now);
  g.InternetOnly.erase(h.source);
  g.RecentRadio[Key(h)] = now;
  if (std::optional<Heard> inner = igate::Unwrapped(h.info)) g.RecentRadio[Key(*inner)] = now;
  if (!gate) return;
  if (std::optional<std::string> line = igate::RadioToInternet(h, OwnCall(p), tx)) {
    if (p.ports.internet->SendLine(*line)) ++g.Gated;
  }
}

void SendToRadio(Program& p, const Heard& h, bool message) {
  if (!p.igate.Limit.Allow(Clock(p), message)) return;
  SendRadioOnlyLine(p, igate::ThirdPartyText(h, OwnCall(p)));
  ++p.igate.GatedToRadio;
}

// A packet from the internet that may go out on the radio: a message to a station the radio
// hears (whose sender the radio does not), or the courtesy position of its sender.
void TransmitGate(Program& p, const Heard& h) {
  IgateState& g = p.igate;
  const double now = Clock(p);
  const std::string addressee = igate::MessageAddressee(h.info);
  if (!addressee.empty()) {
    if (Upper(addressee) == OwnCall(p) || !g.Radio.Within(addressee, now, kHeardWindow) ||
        g.Radio.Within(h.source, now, kSenderWindow))
      return;
    SendToRadio(p, h, true);
    g.CourtesyDue.insert(h.source);
    return;
  }
  const char type = h.info.empty() ? 0 : h.info.front();
  const bool position = type == '!' || type == '=' || type == '/' || type == '@';
  if (position && g.CourtesyDue.erase(h.source) > 0) SendToRadio(p, h, false);
}

void HeardOnInternet(Program& p, const Heard& h, bool tx) {
  IgateState& g = p.igate;
  if (g.RecentRadio.count(Key(h))) return;  // the radio heard it: not a second hearing
  if (!g.Radio.Within(h.source, Clock(p), kHeardWindow)) g.InternetOnly.insert(h.source);
  if (tx && MayGate(p)) TransmitGate(p, h);
  // The load of the radio channel counts what the radio hears, not the internet feed.
  const long radio_packets = p.core.PacketCount;
  HandleHeardLine(p, platform::link::MonitorText(h, true));
  p.core.PacketCount = radio_packets;
}

}  // namespace

void IgateTurn(Program& p) {
  if (!p.ports.internet) return;
  // The internet link's own TNC answers mean nothing here: its packets come as data.
  if (const int n = Waiting(p, kInternetChannel); n > 0) ReadChars(p, kInternetChannel, n);
  const long gated = p.igate.Gated;
  const bool gate = MayGate(p);
  const bool tx = gate && p.igate.TransmitGating;
  ForgetOldHearings(p.igate, Clock(p));
  if (p.ports.tnc) {
    for (const Heard& h : p.ports.tnc->TakeHeardPackets()) HeardOnRadio(p, h, gate, tx);
  }
  for (const Heard& h : p.ports.internet->TakeHeardPackets()) HeardOnInternet(p, h, tx);
  // The count on status line 1 follows, where the map shows the status lines.
  if (p.igate.Gated != gated && p.core.DisplayPage == "MAP") DrawStatusLine1(p);
}

}  // namespace vantro
