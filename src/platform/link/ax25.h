// AX.25 frames as the links carry them (no flags, no FCS): the address field, UI frames, and
// the text a TNC-2 monitor prints for a heard frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantro::platform::link {

constexpr size_t kAddressBytes = 7;
constexpr size_t kMaxDigipeaters = 8;
constexpr size_t kMaxInfo = 256;
// Destination, source, eight digipeaters, control, PID and the longest information field.
constexpr size_t kMaxFrame = kAddressBytes * (2 + kMaxDigipeaters) + 2 + kMaxInfo;

constexpr uint8_t kControlUi = 0x03;
constexpr uint8_t kPollFinal = 0x10;
constexpr uint8_t kPidNoLayer3 = 0xF0;

struct Address {
  std::string call;  // 1 to 6 upper-case letters and digits
  int ssid = 0;      // 0 to 15
  // On a digipeater: has repeated the frame (H).  On destination and source: the C bit.
  bool flag = false;
};

struct Frame {
  Address destination, source;
  std::vector<Address> digipeaters;
  uint8_t control = kControlUi;
  uint8_t pid = kPidNoLayer3;
  std::string info;
  bool IsUi() const { return (control & ~kPollFinal) == kControlUi; }
};

// A packet as a monitor shows it, the path with "*" after the last digipeater that repeated it.
struct Heard {
  std::string source, destination;
  std::vector<std::string> path;
  std::string info;
};

// "WIDE1-1" or "N0CALL" (any case) -> address; false when it is not a call with an SSID 0-15.
bool ParseAddress(std::string_view text, Address* out);
// "N0CALL-7"; an SSID of 0 is not written.
std::string AddressText(const Address& address);

// Decodes a frame; nothing when the address field is broken (a call of other characters, no
// end bit within ten addresses), the frame is too short or longer than kMaxFrame.
std::optional<Frame> DecodeFrame(std::string_view bytes);
// A UI frame (PID F0) from source to destination through the path, as a command frame.
std::string EncodeUi(const Address& source, const Address& destination,
                     const std::vector<Address>& path, std::string_view info);

// The monitored form of a decoded frame.
Heard HeardOf(const Frame& frame);
// "SRC>DEST,DIGI1,DIGI2*:info" (without the path when show_path is false); carriage returns
// and line feeds inside the information field become blanks, so one packet stays one line.
std::string MonitorText(const Heard& heard, bool show_path);

}  // namespace vantro::platform::link
