// KISS framing.
#include "platform/link/kiss.h"

#include "platform/link/ax25.h"

namespace vantro::platform::link {

// Turns packets into escaped, FEND-delimited byte frames and finds such frames again in a stream
// that arrives in arbitrary pieces. Received bytes go through Feed, which keeps its state between
// calls, then End, then DecodeFrame, and UI frames land in the heard list. On the way out EncodeUi
// builds the frame and KissEncode wraps it. A data byte 0xC0 leaves as 0xDB 0xDC, so a FEND inside
// the data cannot be taken for the frame's end.
std::string KissEncode(int port, uint8_t command, std::string_view data) {
  std::string out;
  out.reserve(data.size() + 8);
  out.push_back(static_cast<char>(kFend));
  out.push_back(static_cast<char>(((port & 0x0F) << 4) | (command & 0x0F)));
  for (char c : data) {
    const auto b = static_cast<uint8_t>(c);
    if (b == kFend) {
      out.push_back(static_cast<char>(kFesc));
      out.push_back(static_cast<char>(kTfend));
    } else if (b == kFesc) {
      out.push_back(static_cast<char>(kFesc));
      out.push_back(static_cast<char>(kTfesc));
    } else {
      out.push_back(c);
    }
  }
  out.push_back(static_cast<char>(kFend));
  return out;
}

void KissDecoder::Add(char c) {
  // The extra one is the command byte, which max_frame_ does not count.
  if (frame_.size() >= max_frame_ + 1) {
    Drop();  // longer than any frame can be: the rest is skipped up to the next FEND
    return;
  }
  frame_.push_back(c);
}

void KissDecoder::Drop() {
  ++dropped_;
  frame_.clear();
  state_ = State::kHunting;
}

void KissDecoder::End(const OnFrame& on_frame) {
  if (state_ == State::kEscaped) {
    Drop();  // FESC right before FEND
  } else if (state_ == State::kInFrame && !frame_.empty()) {
    const auto command = static_cast<uint8_t>(frame_[0]);
    // A command byte of 0x10 is data from TNC port 1. Other commands, and a command byte with
    // nothing after it, are passed over without counting as dropped. The view handed on points
    // into frame_, so it holds only during the call.
    if ((command & 0x0F) == kKissData && frame_.size() > 1)
      on_frame(command >> 4, std::string_view(frame_).substr(1));
  }
  frame_.clear();
  state_ = State::kInFrame;  // several FENDs in a row are allowed; empty frames are ignored
}

void KissDecoder::Feed(std::string_view bytes, const OnFrame& on_frame) {
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b == kFend) {
      End(on_frame);
      continue;
    }
    switch (state_) {
      case State::kHunting:
        break;
      case State::kInFrame:
        if (b == kFesc) {
          state_ = State::kEscaped;
        } else {
          Add(c);
        }
        break;
      case State::kEscaped:
        if (b == kTfend || b == kTfesc) {
          // The state must change before Add: an overlong frame makes Add drop it and go hunting,
          // and setting kInFrame afterwards would undo that.
          state_ = State::kInFrame;
          Add(static_cast<char>(b == kTfend ? kFend : kFesc));
        } else {
          Drop();  // a broken escape spoils the frame
        }
        break;
    }
  }
}

namespace {

class KissProtocol : public LinkProtocol {
 public:
  std::string Start() override {
    // A fresh decoder forgets the half frame a lost connection may have left behind.
    decoder_ = KissDecoder(kMaxFrame);
    return {};
  }

  void Receive(std::string_view bytes, Received* out) override {
    decoder_.Feed(bytes, [&](int, std::string_view data) {
      const std::optional<Frame> frame = DecodeFrame(data);
      if (frame && frame->IsUi()) out->heard.push_back(HeardOf(*frame));
    });
  }

  std::string Encode(const Packet& p, std::string*) override {
    return KissEncode(0, kKissData, EncodeUi(p.source, p.destination, p.path, p.info));
  }

 private:
  KissDecoder decoder_{kMaxFrame};
};

}  // namespace

std::unique_ptr<LinkProtocol> MakeKissProtocol() {
  return std::make_unique<KissProtocol>();
}

}  // namespace vantro::platform::link
