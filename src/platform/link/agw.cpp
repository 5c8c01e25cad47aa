// AGW messages.
#include "platform/link/agw.h"

#include <algorithm>

#include "platform/link/ax25.h"

namespace vantro::platform::link {

namespace {

// Builds and decodes AGW messages and uses them to carry raw AX.25 frames. The offsets here lay
// out the header for both directions. Received bytes go through AgwDecoder, which keeps its place
// between calls and reports whole messages; the protocol class then unwraps 'K' messages into
// heard packets and takes an 'R' answer as the sign that the link is ready. Outgoing packets are
// encoded as a UI frame inside a 'K' message.
constexpr size_t kKindAt = 4;
constexpr size_t kPidAt = 6;
constexpr size_t kCallFromAt = 8;
constexpr size_t kCallToAt = 18;
constexpr size_t kCallSize = 10;
constexpr size_t kLengthAt = 28;

// Relies on the header being zero-filled: at most 9 of the 10 bytes are overwritten, so a NUL
// remains. "N0CALL-15" just fits, and longer text is cut. Replacing n bytes by n keeps the
// header's size.
void PutCall(std::string& header, size_t at, std::string_view call) {
  const size_t n = std::min(call.size(), kCallSize - 1);  // always NUL-terminated
  header.replace(at, n, call.substr(0, n));
}

// Ends at the first NUL and ignores what follows it in the field; without a NUL all 10 bytes are
// taken.
std::string CallAt(std::string_view header, size_t at) {
  std::string_view call = header.substr(at, kCallSize);
  const size_t nul = call.find('\0');
  return std::string(call.substr(0, nul));
}

// Little-endian, read from the top byte down: 2C 01 00 00 gives 300. The cast to uint8_t stops a
// byte of 0x80 or more from being sign-extended into the higher bits.
uint32_t LengthOf(std::string_view header) {
  uint32_t n = 0;
  for (int i = 3; i >= 0; --i)
    n = (n << 8) | static_cast<uint8_t>(header[kLengthAt + static_cast<size_t>(i)]);
  return n;
}

}  // namespace

std::string AgwMessage(char kind, int port, std::string_view call_from, std::string_view call_to,
                       std::string_view data, uint8_t pid) {
  // Header bytes not set below stay zero.
  std::string header(kAgwHeaderSize, '\0');
  header[0] = static_cast<char>(port);
  header[kKindAt] = kind;
  header[kPidAt] = static_cast<char>(pid);
  PutCall(header, kCallFromAt, call_from);
  PutCall(header, kCallToAt, call_to);
  const auto n = static_cast<uint32_t>(data.size());
  for (size_t i = 0; i < 4; ++i) header[kLengthAt + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  return header + std::string(data);
}

// Input may be split or joined anywhere: header_, in_data_ and left_ carry a partial message to
// the next call, and the loop handles several messages in one. The view given to on_message points
// into data_ and is valid only during that call.
void AgwDecoder::Feed(std::string_view bytes, const OnMessage& on_message) {
  while (!bytes.empty() && !broken_) {
    if (!in_data_) {
      const size_t take = std::min(bytes.size(), kAgwHeaderSize - header_.size());
      header_.append(bytes.substr(0, take));
      bytes.remove_prefix(take);
      if (header_.size() < kAgwHeaderSize) return;
      current_.port = static_cast<uint8_t>(header_[0]);
      current_.kind = header_[kKindAt];
      current_.pid = static_cast<uint8_t>(header_[kPidAt]);
      current_.call_from = CallAt(header_, kCallFromAt);
      current_.call_to = CallAt(header_, kCallToAt);
      current_.length = LengthOf(header_);
      // The fields are in current_ now; the next header has to start from empty.
      header_.clear();
      // Without a believable length the start of the next message cannot be found, so decoding
      // stops for good on this decoder.
      if (current_.length > kAgwMaxLength) {
        broken_ = true;
        return;
      }
      in_data_ = true;
      left_ = current_.length;
      data_.clear();
    }
    // A message without data also comes through here, even when no bytes are left: take and left_
    // are 0, so it is reported at once and does not wait for more input.
    const size_t take = std::min<size_t>(bytes.size(), left_);
    // Over-long data is counted off without being kept.
    if (current_.length <= kAgwMaxKept) data_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    left_ -= static_cast<uint32_t>(take);
    if (left_ > 0) return;
    in_data_ = false;
    // A message longer than kAgwMaxKept is passed over in silence, and decoding goes on with the
    // header after it.
    if (current_.length <= kAgwMaxKept) on_message(current_, data_);
    data_.clear();
  }
}

namespace {

class AgwProtocol : public LinkProtocol {
 public:
  std::string Start() override {
    // A fresh decoder drops any half-read message and the broken mark, as the new stream begins
    // with a header.
    decoder_ = AgwDecoder();
    ready_ = false;
    return AgwMessage('k', 0, "", "", "") + AgwMessage('R', 0, "", "", "");
  }

  void Receive(std::string_view bytes, Received* out) override {
    decoder_.Feed(bytes, [&](const AgwHeader& h, std::string_view data) {
      if (h.kind == 'R') ready_ = true;  // 'k' was taken before this answer was made
      // Other kinds carry no heard frame. The empty test also protects substr(1), which throws on
      // empty data.
      if (h.kind != 'K' || data.empty()) return;
      const std::optional<Frame> frame = DecodeFrame(data.substr(1));  // after the port byte
      // Frames that do not decode or are not UI frames are dropped.
      if (frame && frame->IsUi()) out->heard.push_back(HeardOf(*frame));
    });
  }

  // Puts a zero port byte before the frame, the counterpart of the byte Receive strips. The calls
  // appear in the header as well as in the frame.
  std::string Encode(const Packet& p, std::string*) override {
    const std::string frame = EncodeUi(p.source, p.destination, p.path, p.info);
    return AgwMessage('K', 0, AddressText(p.source), AddressText(p.destination),
                      std::string(1, '\0') + frame);
  }

  bool Ready() const override { return ready_; }
  bool Broken() const override { return decoder_.broken(); }

 private:
  AgwDecoder decoder_;
  bool ready_ = false;
};

}  // namespace

std::unique_ptr<LinkProtocol> MakeAgwProtocol() {
  return std::make_unique<AgwProtocol>();
}

}  // namespace vantro::platform::link
