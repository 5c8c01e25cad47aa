// The web view as a front end: frames go out when the page changed, at most every fifth of a
// second; the wait wakes for the browsers; their keys follow the wrapped keyboard's.
#include "platform/web/frontend.h"

#include <gtest/gtest.h>

#include <deque>
#include <thread>

namespace vantro::platform::web {
namespace {

// Stands in for the browsers without a network: tests fill the public fields to play what browsers
// send, and read the counters to see what WebFront sent.
class FakeServer : public WebServer {
 public:
  uint16_t port() const override { return 1; }
  void PublishFrame(Frame) override { ++frames; }
  void PublishTone(double f, double) override { tones.push_back(f); }
  // Reading the request also clears it, so one joining browser asks for one page and WebFront has
  // to remember the answer it got.
  bool TakeFrameWanted() override { return std::exchange(wanted, false); }
  std::string TakeKey() override {
    if (keys.empty()) return {};
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  bool KeyWaiting() const override { return !keys.empty(); }
  MouseState PollPointer() override { return pointer; }
  int wake_fd() const override { return 99; }
  void Drain() override {}
  void SetStationsProvider(std::function<std::string()>) override {}
  void ServeRequests() override { ++served; }

  int frames = 0, served = 0;
  bool wanted = false;
  std::deque<std::string> keys;
  std::vector<double> tones;
  MouseState pointer;
};

class RecordingHost : public Host {
 public:
  // Records the wait and returns at once, so a wait of 5 seconds costs the test no time. An empty
  // list means that WebFront never passed the wait on.
  void Idle(double seconds, const std::vector<int>& fds) override {
    waits.push_back(seconds);
    last_fds = fds;
  }
  void Present() override {}
  std::vector<double> waits;
  std::vector<int> last_fds;
};

class OneKey : public Keyboard {
 public:
  std::string ReadKey() override { return std::exchange(key, ""); }
  std::string key;
};

// The order of the members matters: front is built from the four above it, so it must come last,
// to be constructed after them and destroyed before them.
struct Rig {
  FakeServer server;
  Surface screen;
  RecordingHost host;
  OneKey keyboard;
  WebFront front{server, screen, host, keyboard, nullptr, nullptr};
};

TEST(WebFront, AnUnchangedPageIsSentOnceAndThenNotAgain) {
  Rig r;
  r.front.host().Idle(1.0, {});
  EXPECT_EQ(r.server.frames, 1);
  for (int i = 0; i < 5; ++i) r.front.host().Idle(1.0, {});
  EXPECT_EQ(r.server.frames, 1);
  EXPECT_EQ(r.host.waits.back(), 1.0) << "nothing due: the wait is as long as asked";
  EXPECT_EQ(r.host.last_fds, std::vector<int>{99}) << "the browsers can wake it";
}

TEST(WebFront, AChangeSoonAfterAFrameShortensTheWaitInsteadOfSendingAtOnce) {
  Rig r;
  r.front.host().Idle(0, {});
  ASSERT_EQ(r.server.frames, 1);
  r.screen.PrintAt(1, 1, "changed");
  r.front.host().Present();
  EXPECT_EQ(r.server.frames, 1) << "not twice within a fifth of a second";
  // The changed page is still owed, so the 5 seconds asked for must shrink to what is left of the
  // fifth of a second.
  r.front.host().Idle(5.0, {});
  ASSERT_FALSE(r.host.waits.empty());
  EXPECT_GT(r.host.waits.back(), 0.0);
  EXPECT_LE(r.host.waits.back(), 0.2) << "the wait ends when the frame is due";
}

TEST(WebFront, ABrowserThatJoinsGetsAPageEvenWhenNothingChanged) {
  Rig r;
  r.front.host().Idle(0, {});
  r.server.wanted = true;
  // This call comes too soon to send. If it takes the request, FakeServer has already cleared it,
  // yet the Idle below must still send the second frame.
  EXPECT_GE(r.front.PublishIfDue(), 0.0) << "due, but not before a fifth of a second";
  // A real sleep, because the spacing of frames runs on real time and RecordingHost does not wait.
  std::this_thread::sleep_for(kFrameEvery);
  r.front.host().Idle(0.3, {});
  EXPECT_EQ(r.server.frames, 2);
}

TEST(WebFront, TheWrappedKeyboardTypesFirstThenTheBrowser) {
  Rig r;
  r.keyboard.key = "a";
  r.server.keys = {"b", "c"};
  EXPECT_EQ(r.front.keyboard().ReadKey(), "a");
  EXPECT_EQ(r.front.keyboard().ReadKey(), "b");
  EXPECT_EQ(r.front.keyboard().ReadKey(), "c");
  EXPECT_EQ(r.front.keyboard().ReadKey(), "");
}

TEST(WebFront, AWaitingBrowserKeyEndsTheWaitOncePerLook) {
  Rig r;
  r.front.host().Idle(0, {});
  r.host.waits.clear();
  r.server.keys = {"x"};
  // Reading a key is the look that allows the next waiting key to cut a wait short.
  r.front.keyboard().ReadKey();  // takes "x"
  r.server.keys = {"y"};
  r.front.host().Idle(2.0, {});
  EXPECT_TRUE(r.host.waits.empty()) << "returns at once for the key";
  // No ReadKey came in between and "y" is still queued. If it ended this wait too, a loop that
  // waits without reading keys would spin.
  r.front.host().Idle(2.0, {});
  EXPECT_EQ(r.host.waits.size(), 1u) << "a wait that reads no keys still sleeps";
}

TEST(WebFront, TonesGoToTheBrowsersAndThePointerComesFromThem) {
  Rig r;
  r.front.speaker().Tone(800, 4);
  EXPECT_EQ(r.server.tones, std::vector<double>{800});
  EXPECT_FALSE(r.front.mouse().Poll().inside);
  r.server.pointer = {true, 100, 50, true, false};
  const MouseState m = r.front.mouse().Poll();
  EXPECT_TRUE(m.inside);
  EXPECT_EQ(m.x, 100);
  EXPECT_TRUE(m.left);
}

}  // namespace
}  // namespace vantro::platform::web
