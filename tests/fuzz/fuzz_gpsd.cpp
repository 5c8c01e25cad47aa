// gpsd as the device port's GPS: whatever the daemon sends (JSON reports, NMEA sentences,
// anything) split into lines, the sentences handed on to the program and the rest dropped.
#include "fuzz_station.h"
#include "platform/link/connect.h"
#include "platform/link/gpsd.h"

namespace {

using namespace vantro::platform;

// A connector that opens one loopback stream, the daemon's end of which the target feeds.
class OneStream : public link::Connector {
 public:
  explicit OneStream(LoopbackChannel** stream) : stream_(stream) {}
  void Begin() override {}
  std::unique_ptr<SerialChannel> Continue(std::string*) override {
    auto stream = std::make_unique<LoopbackChannel>(link::kStreamBuffer);
    *stream_ = stream.get();
    return stream;
  }

 private:
  LoopbackChannel** stream_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kBuffer = 512;
  LoopbackChannel* daemon = nullptr;
  double now = 0;
  link::GpsdChannel gpsd(std::make_unique<OneStream>(&daemon), kBuffer, [&] { return now; });
  (void)gpsd.Waiting();
  if (daemon == nullptr) return 0;
  std::string_view bytes = vantro::fuzz::Bytes(data, size);
  while (!bytes.empty()) {
    const size_t piece = std::min<size_t>(bytes.size(), 300);
    daemon->Inject(bytes.substr(0, piece));
    bytes.remove_prefix(piece);
    now += 0.5;
    // Half of what waits is read, so the held sentences both fill up and drain.
    (void)gpsd.Read(gpsd.Waiting() / 2 + 1);
  }
  (void)gpsd.Read(gpsd.Waiting());
  return 0;
}
