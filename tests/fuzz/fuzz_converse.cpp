// Heard packets and the station's own sending into the emulated TNC-2 behind a KISS link:
// whatever the packets hold (control characters, message numbers, connect notices), the TNC
// must stay in converse mode with the station's call, destination and path as the set-up left
// them.  Each input line is the text of one heard packet; a line that begins with "#" runs a
// transmission pass (the beacons, messages and acks due) instead.
#ifndef VANTRO_TEST_OUTPUT
#define VANTRO_TEST_OUTPUT "/tmp"  // the link fixture's output folder, unused here
#endif

#include <cstdlib>
#include <string>

#include "app/heard.h"
#include "core/channels.h"
#include "core/timestamp.h"
#include "fuzz_station.h"
#include "link/link_fixture.h"
#include "platform/link/ax25.h"
#include "platform/link/kiss.h"
#include "platform/link/tnc2.h"
#include "tnc/receive.h"
#include "tnc/tnc_init.h"
#include "tnc/transmit.h"

namespace {

using vantro::platform::link::Address;

Address A(std::string_view text) {
  Address a;
  vantro::platform::link::ParseAddress(text, &a);
  return a;
}

std::string HeardFrame(std::string_view info) {
  using namespace vantro::platform::link;
  const std::string frame = EncodeUi(A("K1FUZ-7"), A("APRS"), {A("WIDE1-1")}, info);
  return KissEncode(0, kKissData, frame);
}

struct KissStation : vantro::linktest::LinkStation {
  KissStation() : link(vantro::platform::link::MakeKissProtocol()) {
    channel = link.channel.get();
    p.ports.tnc = std::move(link.channel);
    vantro::MakeTimeStamp(p);
  }
  vantro::linktest::ScriptedLink link;
  vantro::platform::link::LinkChannel* channel;
};

// The TNC as the set-up left it, or the fault is shown and the run stops.
void Check(const KissStation& s, const std::string& call, const std::string& destination,
           size_t path) {
  const vantro::platform::link::Tnc2& tnc = s.channel->tnc();
  if (tnc.converse() && tnc.station_call() == call &&
      vantro::platform::link::AddressText(tnc.destination()) == destination &&
      tnc.path().size() == path)
    return;
  std::fprintf(stderr, "the TNC left converse mode or its settings changed: %s %s %s %zu\n",
               tnc.converse() ? "converse" : "command", tnc.station_call().c_str(),
               vantro::platform::link::AddressText(tnc.destination()).c_str(), tnc.path().size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KissStation s;
  vantro::InitTnc(s.p);
  vantro::FlushTnc(s.p);
  const vantro::platform::link::Tnc2& tnc = s.channel->tnc();
  const std::string call = tnc.station_call();
  const std::string destination = vantro::platform::link::AddressText(tnc.destination());
  const size_t path = tnc.path().size();
  Check(s, call, destination, path);
  vantro::fuzz::ForEachLine(vantro::fuzz::Bytes(data, size), 256, 32, [&](std::string_view line) {
    if (line.front() == '#') {
      s.tp.clock.Advance(30);
      vantro::MakeTimeStamp(s.p);
      vantro::TransmitPass(s.p);
    } else {
      s.link.shared.stream->Inject(HeardFrame(line));
      for (int turn = 0; turn < 4 && (vantro::LinesHeldBack(s.p) ||
                                      vantro::Waiting(s.p, vantro::kTncChannel) > 0);
           ++turn)
        vantro::RcvPkt(s.p);
    }
    Check(s, call, destination, path);
  });
  return 0;
}
