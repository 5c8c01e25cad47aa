// AX.25 address fields and UI frames.
#include "platform/link/ax25.h"

#include <cctype>

namespace vantro::platform::link {

namespace {

// Converts between the byte form of AX.25 frames and the structs and text the links use.
// DecodeFrame walks the address field through DecodeAddress until the end bit, then takes control,
// PID and information; HeardOf turns the result into strings, which MonitorText joins into one
// line. In the other direction EncodeUi lays out a frame through EncodeAddress, which takes calls
// as already upper-case and at most six characters, the form ParseAddress produces. No state is
// kept between calls.
constexpr int kCallLength = 6;
constexpr int kMaxAddresses = 2 + static_cast<int>(kMaxDigipeaters);
constexpr uint8_t kEndBit = 0x01;
constexpr uint8_t kFlagBit = 0x80;
constexpr uint8_t kReservedBits = 0x60;

bool IsCallChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// One 7-byte address; false when it holds anything but a blank-padded call.
bool DecodeAddress(std::string_view bytes, Address* out) {
  std::string call;
  // Once a blank is seen only blanks may follow, so a call with a gap inside it is refused.
  bool padding = false;
  for (int i = 0; i < kCallLength; ++i) {
    const auto b = static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
    if (b & kEndBit) return false;  // only the SSID byte may end the field
    const char c = static_cast<char>(b >> 1);
    if (c == ' ') {
      padding = true;
    } else if (padding || !IsCallChar(c)) {
      return false;
    } else {
      call += c;
    }
  }
  if (call.empty()) return false;
  const auto ssid_byte = static_cast<uint8_t>(bytes[kCallLength]);
  out->call = call;
  // The SSID sits in bits 1 to 4: 0xEE shifted right is 0x77, masked 7, and its top bit sets the
  // flag.
  out->ssid = (ssid_byte >> 1) & 0x0F;
  out->flag = (ssid_byte & kFlagBit) != 0;
  return true;
}

// Writes seven bytes, each character shifted left by one so that bit 0 stays clear: 'A' (0x41)
// becomes 0x82, and a short call is filled with blanks. SSID 7 gives 0x60 | 0x0E = 0x6E, or 0x6F
// on the last address.
void EncodeAddress(const Address& a, bool flag, bool last, std::string* out) {
  for (int i = 0; i < kCallLength; ++i) {
    const char c = i < static_cast<int>(a.call.size()) ? a.call[static_cast<size_t>(i)] : ' ';
    out->push_back(static_cast<char>(static_cast<uint8_t>(c) << 1));
  }
  uint8_t ssid = static_cast<uint8_t>(kReservedBits | ((a.ssid & 0x0F) << 1));
  if (flag) ssid |= kFlagBit;
  if (last) ssid |= kEndBit;
  out->push_back(static_cast<char>(ssid));
}

}  // namespace

// Builds the address in a local, so the caller's is untouched when the text is refused.
bool ParseAddress(std::string_view text, Address* out) {
  const size_t dash = text.find('-');
  const std::string_view call = text.substr(0, dash);
  if (call.empty() || call.size() > kCallLength) return false;
  Address a;
  for (char c : call) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!IsCallChar(u)) return false;
    a.call += u;
  }
  if (dash != std::string_view::npos) {
    const std::string_view ssid = text.substr(dash + 1);
    // "N0CALL-" fails here, and two digits at most keep the sum small; "-07" still reads as 7.
    if (ssid.empty() || ssid.size() > 2) return false;
    int value = 0;
    for (char c : ssid) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      value = value * 10 + (c - '0');
    }
    if (value > 15) return false;
    a.ssid = value;
  }
  *out = a;
  return true;
}

std::string AddressText(const Address& address) {
  if (address.ssid == 0) return address.call;
  return address.call + "-" + std::to_string(address.ssid);
}

std::optional<Frame> DecodeFrame(std::string_view bytes) {
  if (bytes.size() > kMaxFrame) return std::nullopt;
  std::vector<Address> addresses;
  size_t at = 0;
  for (;;) {
    // The length is checked before each address, so the substr and the end bit lookup below stay
    // inside the frame.
    if (at + kAddressBytes > bytes.size() || addresses.size() == static_cast<size_t>(kMaxAddresses))
      return std::nullopt;  // no end bit where it must be
    Address a;
    if (!DecodeAddress(bytes.substr(at, kAddressBytes), &a)) return std::nullopt;
    addresses.push_back(a);
    const bool last = static_cast<uint8_t>(bytes[at + kCallLength]) & kEndBit;
    at += kAddressBytes;
    if (last) break;
  }
  // Destination and source are both required, and at least the control byte must follow them.
  if (addresses.size() < 2 || at >= bytes.size()) return std::nullopt;
  Frame f;
  f.destination = addresses[0];
  f.source = addresses[1];
  f.digipeaters.assign(addresses.begin() + 2, addresses.end());
  f.control = static_cast<uint8_t>(bytes[at++]);
  // Any other frame type is still returned, with the default PID and an empty information field.
  // The poll/final bit is ignored, so 0x13 counts as UI too.
  if (f.IsUi()) {
    if (at >= bytes.size()) return std::nullopt;  // a UI frame always has its PID
    f.pid = static_cast<uint8_t>(bytes[at++]);
    f.info = std::string(bytes.substr(at));
    // The total length check is not enough: a 328-byte frame with only two addresses would leave
    // 328 - 16 = 312 bytes here.
    if (f.info.size() > kMaxInfo) return std::nullopt;
  }
  return f;
}

std::string EncodeUi(const Address& source, const Address& destination,
                     const std::vector<Address>& path, std::string_view info) {
  std::string out;
  out.reserve(kAddressBytes * (2 + path.size()) + 2 + info.size());
  EncodeAddress(destination, true, false, &out);  // a command: C set on the destination
  // With no digipeaters the source is the last address and carries the end bit.
  EncodeAddress(source, false, path.empty(), &out);
  for (size_t i = 0; i < path.size(); ++i)
    EncodeAddress(path[i], false, i + 1 == path.size(), &out);
  out.push_back(static_cast<char>(kControlUi));
  out.push_back(static_cast<char>(kPidNoLayer3));
  // Longer information is cut to kMaxInfo without notice to the caller.
  out.append(info.substr(0, kMaxInfo));
  return out;
}

Heard HeardOf(const Frame& frame) {
  Heard h;
  h.source = AddressText(frame.source);
  h.destination = AddressText(frame.destination);
  size_t repeated = frame.digipeaters.size();  // none
  // The last flagged digipeater wins: with the first two of three flagged, only the second gets
  // the "*".
  for (size_t i = 0; i < frame.digipeaters.size(); ++i) {
    if (frame.digipeaters[i].flag) repeated = i;
  }
  for (size_t i = 0; i < frame.digipeaters.size(); ++i) {
    h.path.push_back(AddressText(frame.digipeaters[i]) + (i == repeated ? "*" : ""));
  }
  h.info = frame.info;
  return h;
}

std::string MonitorText(const Heard& heard, bool show_path) {
  std::string line = heard.source + ">" + heard.destination;
  if (show_path) {
    for (const std::string& digi : heard.path) line += "," + digi;
  }
  line += ':';
  for (char c : heard.info) line += (c == '\r' || c == '\n') ? ' ' : c;
  return line;
}

}  // namespace vantro::platform::link
