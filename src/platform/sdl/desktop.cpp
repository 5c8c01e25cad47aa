// The desktop window on SDL2: presents the shown page as a 4:3 picture, queues the keys, plays
// the tones and waits for events, keys and serial bytes without spinning.
#include "platform/sdl/desktop.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <utility>

#include "platform/sdl/keymap.h"
#include "platform/sdl/letterbox.h"
#include "platform/tones.h"
#include "platform/sdl/window_fd.h"

namespace vantro::platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kWaitSliceMs = 10;      // longest SDL wait between looks at the descriptors
constexpr int kLongestSleepMs = 500;  // longest sleep on X, for anything SDL does on a timer
constexpr int kLivelyMs = 250;        // after a window event, wait in slices this long
constexpr int kPresentEveryMs = 20;   // while busy, the window is refreshed at most this often
constexpr int kStartWidth = 960, kStartHeight = 720;

class SdlDesktop;

class DesktopKeyboard : public Keyboard {
 public:
  explicit DesktopKeyboard(SdlDesktop& desktop) : desktop_(desktop) {}
  std::string ReadKey() override;

  void Push(std::string key) { keys_.push_back(std::move(key)); }
  bool waiting() const { return !keys_.empty(); }
  uint64_t reads() const { return reads_; }

 private:
  SdlDesktop& desktop_;
  std::deque<std::string> keys_;
  uint64_t reads_ = 0;
};

// The pointer as the window's events leave it.  A press is kept until the next look, so a
// click shorter than the time between two looks still counts.
class WindowMouse : public Mouse {
 public:
  explicit WindowMouse(SdlDesktop& desktop) : desktop_(desktop) {}
  MouseState Poll() override;

  void Handle(const SDL_Event& event);
  // True once after the pointer moved or a button changed, so a wait returns to let the
  // program follow it, without returning over and over while nothing happens.
  bool TakeWake() { return std::exchange(wake_, false); }

 private:
  SdlDesktop& desktop_;
  bool in_window_ = false;
  int x_ = 0, y_ = 0;  // window coordinates
  bool left_ = false, right_ = false;
  bool left_pressed_ = false, right_pressed_ = false;
  bool wake_ = false;
};

class DesktopSpeaker : public Speaker {
 public:
  ~DesktopSpeaker() override { Close(); }
  // Opens the sound device; without one the program runs silent and says so once.
  void Open();
  void Close();
  void Tone(double frequency, double ticks) override;
  // Pauses the device once everything queued has been played, so an idle program has no
  // audio thread waking it.
  void PauseWhenDone();

 private:
  bool OpenDevice();
  static void Callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<ToneQueue> queue_;
  bool playing_ = false;
};

class DesktopHost : public Host {
 public:
  explicit DesktopHost(SdlDesktop& desktop) : desktop_(desktop) {}
  void Idle(double seconds, const std::vector<int>& fds) override;
  void Present() override;
  bool TakeCloseRequest() override;
  void Suspend() override;
  void Resume() override;

 private:
  SdlDesktop& desktop_;
  uint64_t reads_at_early_return_ = ~uint64_t{0};
};

class SdlDesktop final : public Desktop {
 public:
  explicit SdlDesktop(Surface& screen)
      : screen_(screen), keyboard_(*this), mouse_(*this), host_(*this) {}
  ~SdlDesktop() override;

  bool Start(std::string* error);
  Keyboard& keyboard() override { return keyboard_; }
  Speaker& speaker() override { return speaker_; }
  Host& host() override { return host_; }
  Mouse& mouse() override { return mouse_; }
  // What the pointer needs to find the page pixel under it.
  PointerGeometry Geometry() const;

  // Handles every event already waiting.
  void PumpEvents();
  void Handle(const SDL_Event& event);
  // Draws the shown page when it changed since it was last drawn (or always when forced).
  void Present(bool force = false);
  bool changed() const { return dirty_ || screen_.generation() != shown_generation_; }

  // The parts the keyboard, speaker and host share with the window.
  Surface& screen_;
  DesktopKeyboard keyboard_;
  WindowMouse mouse_;
  DesktopSpeaker speaker_;
  DesktopHost host_;
  bool close_requested_ = false;
  SDL_Window* window_ = nullptr;
  SteadyClock::time_point last_present_{};
  SteadyClock::time_point last_event_{};
  int window_fd_ = -1;  // the X connection, when the window is on X

 private:
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texture_width_ = 0, texture_height_ = 0;
  double shown_aspect_ = 4.0 / 3.0;
  uint64_t shown_generation_ = ~uint64_t{0};
  bool dirty_ = true;
  bool drop_text_ = false;  // the text input of a key already taken as a key press
};

// ---------------------------------------------------------------------------------------------
// Keyboard

std::string DesktopKeyboard::ReadKey() {
  if (keys_.empty()) desktop_.PumpEvents();
  ++reads_;
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

// ---------------------------------------------------------------------------------------------
// Pointer

MouseState WindowMouse::Poll() {
  desktop_.PumpEvents();
  MouseState m;
  if (in_window_) m = PointerOnPage(x_, y_, desktop_.Geometry());
  m.left = left_ || left_pressed_;
  m.right = right_ || right_pressed_;
  left_pressed_ = right_pressed_ = false;
  return m;
}

void WindowMouse::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      in_window_ = true;
      x_ = event.motion.x;
      y_ = event.motion.y;
      wake_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      in_window_ = true;
      x_ = event.button.x;
      y_ = event.button.y;
      if (event.button.button == SDL_BUTTON_LEFT) {
        left_ = down;
        left_pressed_ = left_pressed_ || down;
      } else if (event.button.button == SDL_BUTTON_RIGHT) {
        right_ = down;
        right_pressed_ = right_pressed_ || down;
      } else {
        break;
      }
      wake_ = true;
      break;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        in_window_ = false;
        wake_ = true;
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// Speaker

namespace {

// Keeps what the sound libraries print (ALSA lists every step it tried when there is no sound
// card) off the terminal while it lives; the program says in one line what came of it.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

void DesktopSpeaker::Open() {
  if (!OpenDevice()) std::fputs("vantro: no sound device; running without sound\n", stderr);
}

bool DesktopSpeaker::OpenDevice() {
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &DesktopSpeaker::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  queue_ = std::make_unique<ToneQueue>(have.freq);
  return true;
}

void DesktopSpeaker::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DesktopSpeaker::Callback(void* self, Uint8* stream, int bytes) {
  auto* speaker = static_cast<DesktopSpeaker*>(self);
  speaker->queue_->Fill(reinterpret_cast<int16_t*>(stream),
                        static_cast<size_t>(bytes) / sizeof(int16_t));
}

void DesktopSpeaker::Tone(double frequency, double ticks) {
  if (device_ == 0) return;  // no audio: tones are dropped, the program runs on
  SDL_LockAudioDevice(device_);
  queue_->Push(frequency, ticks);
  SDL_UnlockAudioDevice(device_);
  if (!playing_) {
    SDL_PauseAudioDevice(device_, 0);
    playing_ = true;
  }
}

void DesktopSpeaker::PauseWhenDone() {
  if (device_ == 0 || !playing_) return;
  SDL_LockAudioDevice(device_);
  const bool done = queue_->empty();
  SDL_UnlockAudioDevice(device_);
  if (done) {
    SDL_PauseAudioDevice(device_, 1);
    playing_ = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Host

// Waits up to `ms` for one of `fds` (and `extra`, when not -1) to have something to read.
// True when one has.
bool WaitReadable(const std::vector<int>& fds, int extra, int ms) {
  std::vector<pollfd> wanted;
  for (int fd : fds)
    if (fd >= 0) wanted.push_back({fd, POLLIN, 0});
  if (extra >= 0) wanted.push_back({extra, POLLIN, 0});
  if (wanted.empty()) {
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    return false;
  }
  if (::poll(wanted.data(), wanted.size(), ms) <= 0) return false;
  for (const pollfd& p : wanted)
    if (p.revents & (POLLIN | POLLPRI | POLLHUP | POLLERR)) return true;
  return false;
}

// On X the wait is one poll() on the X connection and the serial descriptors together, so an
// idle program does not wake at all until something happens or the time is up.  Elsewhere
// SDL's own wait runs in short slices with a look at the descriptors between them.  Shortly
// after any window event the X wait is sliced too: an input method may deliver the typed text
// a moment after the key event, through a channel of its own.
void DesktopHost::Idle(double seconds, const std::vector<int>& fds) {
  SdlDesktop& d = desktop_;
  const auto deadline =
      SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                               std::chrono::duration<double>(std::max(seconds, 0.0)));
  for (;;) {
    d.PumpEvents();
    d.speaker_.PauseWhenDone();
    // A waiting key ends the wait, but only once per look at the keyboard: a timed wait that
    // reads no keys still sleeps instead of returning at once over and over.
    if (d.keyboard_.waiting() && d.keyboard_.reads() != reads_at_early_return_) {
      reads_at_early_return_ = d.keyboard_.reads();
      break;
    }
    if (d.mouse_.TakeWake() || d.close_requested_ || WaitReadable(fds, -1, 0)) break;
    const auto now = SteadyClock::now();
    if (now >= deadline) break;
    // About to sleep: the person must see the current page first.
    d.Present();
    const int64_t left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
    if (d.window_fd_ >= 0) {
      // Presenting may have read events off the connection; take them before sleeping on it.
      SDL_PumpEvents();
      if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) continue;
      const bool lively = now - d.last_event_ < std::chrono::milliseconds(kLivelyMs);
      const int64_t cap = lively ? kWaitSliceMs : kLongestSleepMs;
      if (WaitReadable(fds, d.window_fd_, static_cast<int>(std::min(left, cap)))) continue;
    } else {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<int64_t>(left, kWaitSliceMs))))
        d.Handle(event);
    }
  }
  if (d.changed() &&
      SteadyClock::now() - d.last_present_ >= std::chrono::milliseconds(kPresentEveryMs))
    d.Present();
}

void DesktopHost::Present() {
  desktop_.Present();
}

bool DesktopHost::TakeCloseRequest() {
  return std::exchange(desktop_.close_requested_, false);
}

void DesktopHost::Suspend() {
  SDL_HideWindow(desktop_.window_);
}

void DesktopHost::Resume() {
  SDL_ShowWindow(desktop_.window_);
  SDL_RaiseWindow(desktop_.window_);
  desktop_.Present(true);
}

// ---------------------------------------------------------------------------------------------
// Window

bool SdlDesktop::Start(std::string* error) {
  // The program handles SIGINT and SIGTERM itself (its normal end); SDL must not take them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // With no display to talk to there is no window; asking SDL anyway only makes its drivers
  // complain on the terminal.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    if (error) *error = "no display";
    return false;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to drivers that show nothing and take no keys; that is no
  // window at all, unless someone asked for such a driver by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    if (error) *error = "no display";
    return false;
  }
  window_ = SDL_CreateWindow("VANTRO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kStartWidth,
                             kStartHeight, SDL_WINDOW_RESIZABLE);
  if (window_) {
    SDL_SetWindowMinimumSize(window_, 320, 240);
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!window_ || !renderer_) {
    if (error) *error = SDL_GetError();
    return false;
  }
  SDL_StartTextInput();
  window_fd_ = WindowSystemFd(window_);
  speaker_.Open();
  Present(true);
  return true;
}

SdlDesktop::~SdlDesktop() {
  speaker_.Close();
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlDesktop::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) Handle(event);
}

void SdlDesktop::Handle(const SDL_Event& event) {
  last_event_ = SteadyClock::now();
  mouse_.Handle(event);
  switch (event.type) {
    case SDL_QUIT:
      close_requested_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          close_requested_ = true;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          dirty_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN: {
      std::string key = PcKeyForKeyDown(event.key.keysym.sym, event.key.keysym.mod);
      drop_text_ = !key.empty();
      if (drop_text_) keyboard_.Push(std::move(key));
      break;
    }
    case SDL_TEXTINPUT:
      if (drop_text_) break;
      for (char c : PcKeysForText(event.text.text)) keyboard_.Push(std::string(1, c));
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      dirty_ = true;
      break;
    default:
      break;
  }
}

PointerGeometry SdlDesktop::Geometry() const {
  PointerGeometry g;
  SDL_GetWindowSize(window_, &g.window_w, &g.window_h);
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &g.out_w, &g.out_h);
  g.aspect = shown_aspect_;
  // The page as last shown: that is the picture the person points at.
  g.page_w = texture_width_;
  g.page_h = texture_height_;
  return g;
}

void SdlDesktop::Present(bool force) {
  if (!force && !changed()) return;
  const Frame frame = screen_.Render();
  if (!texture_ || texture_width_ != frame.width || texture_height_ != frame.height) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 frame.width, frame.height);
    if (!texture_) return;
    texture_width_ = frame.width;
    texture_height_ = frame.height;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return;
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = 0xFF000000u | frame.palette[i & 15];
  for (int y = 0; y < frame.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
    const uint8_t* source = frame.pixels.data() + static_cast<size_t>(y) * frame.width;
    for (int x = 0; x < frame.width; ++x) row[x] = colours[source[x]];
  }
  SDL_UnlockTexture(texture_);

  // The largest 4:3 picture the window holds, centred, with black bars around it.
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  shown_aspect_ = frame.display_aspect > 0 ? frame.display_aspect : 4.0 / 3.0;
  const PictureRect fit = FitPicture(out_w, out_h, shown_aspect_);
  SDL_Rect picture{fit.x, fit.y, fit.w, fit.h};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &picture);
  SDL_RenderPresent(renderer_);
  shown_generation_ = screen_.generation();
  dirty_ = false;
  last_present_ = SteadyClock::now();
}

}  // namespace

std::unique_ptr<Desktop> Desktop::Open(Surface& screen, const Clock& clock, std::string* error) {
  // The window keeps no time of its own (waits use the monotonic clock), so the program's
  // clock is not needed here.
  (void)clock;
  auto desktop = std::make_unique<SdlDesktop>(screen);
  if (!desktop->Start(error)) return nullptr;
  return desktop;
}

}  // namespace vantro::platform
