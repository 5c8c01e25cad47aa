// RESTORE.TNC, the TNC's own settings sent back at the end: the backup is saved first, then
// each line that is a TNC command goes to the TNC; nothing else reaches it.
#include "app/quit.h"
#include "fuzz_station.h"

namespace {

// The TNC port, whose bytes outlive the port: the end of the program closes it.
class WatchedTnc : public vantro::platform::LoopbackChannel {
 public:
  explicit WatchedTnc(std::string* sent) : LoopbackChannel(vantro::kTncBufferSize), sent_(sent) {}

 protected:
  void Send(std::string_view bytes) override {
    sent_->append(bytes);
    LoopbackChannel::Send(bytes);
  }

 private:
  std::string* sent_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vantro::fuzz::FuzzStation s;
  std::string sent;
  s.p.ports.tnc = std::make_unique<WatchedTnc>(&sent);
  s.tnc = nullptr;
  s.p.core.TncEnabled = vantro::kOn;
  s.Write("RESTORE.TNC", vantro::fuzz::Bytes(data, size));
  vantro::fuzz::MayEnd([&] { vantro::EndWithoutQuestions(s.p); });
  // Printable commands, carriage returns and the Ctrl-C into command mode: never a control
  // character from the file.
  for (char c : sent) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < ' ' && c != '\r' && c != '\x03') || u > '~') __builtin_trap();
  }
  return 0;
}
