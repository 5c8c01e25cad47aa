// The TNC channel (1) and the device channel (2), and the port operations on them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/serial.h"

namespace vantro {

struct Program;

constexpr int kTncChannel = 1;
constexpr int kDeviceChannel = 2;
constexpr size_t kTncBufferSize = 2048;
constexpr size_t kDeviceBufferSize = 1024;

struct Ports {
  std::unique_ptr<platform::SerialChannel> tnc;     // channel 1, open while TncEnabled
  std::unique_ptr<platform::SerialChannel> device;  // channel 2
  int TncMcrPort = 0;  // I/O address of the TNC port's modem-control register
};

// The port operations.  A channel that is not open has nothing waiting and swallows writes.
int Waiting(Program& p, int channel);
std::string ReadChars(Program& p, int channel, int n);
std::string ReadLine(Program& p, int channel);  // up to the next carriage return
void WriteText(Program& p, int channel, std::string_view text);
void WriteLine(Program& p, int channel, std::string_view text);  // text + CR
int ReadMcr(Program& p);
void WriteMcr(Program& p, int value);

}  // namespace vantro
