// KISS framing: FEND, a command byte (TNC port in the high nibble, command in the low one),
// the escaped frame, FEND.  The decoder is fed bytes as they come and keeps at most one frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/link/protocol.h"

namespace vantro::platform::link {

constexpr uint8_t kFend = 0xC0;
constexpr uint8_t kFesc = 0xDB;
constexpr uint8_t kTfend = 0xDC;
constexpr uint8_t kTfesc = 0xDD;
constexpr uint8_t kKissData = 0x00;

// The bytes of one KISS frame.
std::string KissEncode(int port, uint8_t command, std::string_view data);

class KissDecoder {
 public:
  // Called with the TNC port and the frame of every complete data frame.
  using OnFrame = std::function<void(int port, std::string_view frame)>;

  // Frames longer than `max_frame` (without the command byte) are dropped whole.
  explicit KissDecoder(size_t max_frame) : max_frame_(max_frame) {}
  void Feed(std::string_view bytes, const OnFrame& on_frame);
  // Frames dropped so far: too long, broken escapes.
  int dropped() const { return dropped_; }
  size_t buffered() const { return frame_.size(); }

 private:
  enum class State {
    kHunting,  // before the first FEND, or after a broken frame: skip to the next FEND
    kInFrame,
    kEscaped,  // after FESC
  };
  void Add(char c);
  void Drop();
  void End(const OnFrame& on_frame);

  size_t max_frame_;
  State state_ = State::kHunting;
  std::string frame_;  // command byte and frame so far
  int dropped_ = 0;
};

// KISS data frames on port 0; every decoded UI frame is heard, other frames are not shown.
std::unique_ptr<LinkProtocol> MakeKissProtocol();

}  // namespace vantro::platform::link
