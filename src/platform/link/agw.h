// The AGW packet engine protocol: every message is a 36-byte header (port, kind, PID, call
// from, call to, data length) and its data.  The decoder is fed bytes as they come.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/link/protocol.h"

namespace vantro::platform::link {

constexpr size_t kAgwHeaderSize = 36;
// Data longer than this is skipped, not kept (no frame or answer the link uses is as long).
constexpr size_t kAgwMaxKept = 4096;
// A length above this cannot be a real message: the stream has lost its way.
constexpr uint32_t kAgwMaxLength = 1 << 20;

struct AgwHeader {
  int port = 0;
  char kind = 0;
  uint8_t pid = 0;
  std::string call_from, call_to;
  uint32_t length = 0;
};

std::string AgwMessage(char kind, int port, std::string_view call_from, std::string_view call_to,
                       std::string_view data, uint8_t pid = 0);

class AgwDecoder {
 public:
  using OnMessage = std::function<void(const AgwHeader& header, std::string_view data)>;
  void Feed(std::string_view bytes, const OnMessage& on_message);
  // True once a header gave an impossible length; nothing more is decoded.
  bool broken() const { return broken_; }
  size_t buffered() const { return header_.size() + data_.size(); }

 private:
  std::string header_;  // header bytes so far
  AgwHeader current_;
  bool in_data_ = false;
  uint32_t left_ = 0;  // data bytes still to come
  std::string data_;
  bool broken_ = false;
};

// Raw frames: 'k' asks for every heard frame as a 'K' message, 'K' sends one.  Dire Wolf reads a
// new client's first messages only after a moment, so the link asks for the version ('R')
// right after 'k' and counts as ready when the answer comes: from then on nothing heard is
// missed.
std::unique_ptr<LinkProtocol> MakeAgwProtocol();

}  // namespace vantro::platform::link
