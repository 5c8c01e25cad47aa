// The web view's front end.
#include "platform/web/frontend.h"

#include <algorithm>
#include <utility>

namespace vantro::platform::web {

namespace {

using SteadyClock = std::chrono::steady_clock;

}  // namespace

// One object stands in for the host, keyboard, mouse and speaker, passing calls on to the wrapped
// devices and mixing in the browser's side from the server. Idle drives the exchange: it takes
// requests, publishes a frame if one is due, sleeps in the wrapped host, then does both again.
// ReadKey and Idle share the read counter that decides when Idle may return early.
class WebFront::Parts : public Host, public Keyboard, public Mouse, public Speaker {
 public:
  Parts(WebServer& server, const Surface& screen, Host& host, Keyboard& keyboard, Mouse* mouse,
        Speaker* speaker)
      : server_(server),
        screen_(screen),
        inner_host_(host),
        inner_keyboard_(keyboard),
        inner_mouse_(mouse),
        inner_speaker_(speaker) {}

  // Host
  void Idle(double seconds, const std::vector<int>& fds) override {
    TakeRequests();
    const double due = PublishIfDue();
    // A browser's key is waiting: hand control back, once per look at the keyboard, so a
    // timed wait that reads no keys still sleeps.
    if (server_.KeyWaiting() && reads_ != reads_at_early_return_) {
      // With reads_ at 5 and a key waiting, the first Idle returns at once and the next one
      // sleeps; ReadKey then makes it 6 and allows another early return.
      reads_at_early_return_ = reads_;
      return;
    }
    // A frame held back by the rate limit shortens the sleep, so it goes out on time; -1 means
    // none is held back.
    if (due >= 0) seconds = std::min(seconds, due);
    std::vector<int> all = fds;
    all.push_back(server_.wake_fd());
    inner_host_.Idle(seconds, all);
    TakeRequests();
    PublishIfDue();
  }
  void Present() override {
    inner_host_.Present();
    PublishIfDue();
  }
  bool TakeCloseRequest() override { return inner_host_.TakeCloseRequest(); }
  void Suspend() override { inner_host_.Suspend(); }
  void Resume() override { inner_host_.Resume(); }

  // Keyboard: the wrapped keyboard's keys first, then the browser's.
  std::string ReadKey() override {
    // Reads that find no key count too, since they also show that the caller is looking at the
    // keyboard.
    ++reads_;
    std::string key = inner_keyboard_.ReadKey();
    return key.empty() ? server_.TakeKey() : key;
  }

  // Mouse: the browser's pointer while it is over the page or a button is down there.
  MouseState Poll() override {
    const MouseState browser = server_.PollPointer();
    if (browser.inside || browser.left || browser.right) return browser;
    return inner_mouse_ != nullptr ? inner_mouse_->Poll() : MouseState{};
  }

  // Speaker
  void Tone(double frequency, double ticks) override {
    server_.PublishTone(frequency, ticks);
    if (inner_speaker_ != nullptr) inner_speaker_->Tone(frequency, ticks);
  }

  // Returns the seconds until a held-back frame may go out, or -1 when nothing is left to send.
  double PublishIfDue() {
    const bool changed = screen_.generation() != published_generation_;
    // A request taken from the server is remembered here, so it survives calls that return early
    // on the rate limit.
    wanted_ = wanted_ || server_.TakeFrameWanted();
    if (!changed && !wanted_) return -1;
    const auto now = SteadyClock::now();
    const auto next = last_publish_ + kFrameEvery;
    if (now < next) return std::chrono::duration<double>(next - now).count();
    published_generation_ = screen_.generation();
    wanted_ = false;
    last_publish_ = now;
    server_.PublishFrame(screen_.Render());
    return -1;
  }

 private:
  void TakeRequests() {
    server_.Drain();
    server_.ServeRequests();
  }

  WebServer& server_;
  const Surface& screen_;
  Host& inner_host_;
  Keyboard& inner_keyboard_;
  // The mouse and speaker may be null, unlike the host and keyboard; none of these are owned, so
  // they must outlive this object.
  Mouse* inner_mouse_;
  Speaker* inner_speaker_;
  uint64_t reads_ = 0;
  // Starts at a value reads_ does not have, so Idle can return early even before the first
  // ReadKey.
  uint64_t reads_at_early_return_ = ~uint64_t{0};
  // Differs from a new surface's generation of 0, so the first frame counts as changed.
  uint64_t published_generation_ = ~uint64_t{0};
  bool wanted_ = false;
  SteadyClock::time_point last_publish_{};
};

WebFront::WebFront(WebServer& server, const Surface& screen, Host& host, Keyboard& keyboard,
                   Mouse* mouse, Speaker* speaker)
    : parts_(std::make_unique<Parts>(server, screen, host, keyboard, mouse, speaker)) {}

WebFront::~WebFront() = default;

// This and the three accessors below return the same object, which lasts only as long as the
// WebFront.
Host& WebFront::host() {
  return *parts_;
}
Keyboard& WebFront::keyboard() {
  return *parts_;
}
Mouse& WebFront::mouse() {
  return *parts_;
}
Speaker& WebFront::speaker() {
  return *parts_;
}
double WebFront::PublishIfDue() {
  return parts_->PublishIfDue();
}

}  // namespace vantro::platform::web
