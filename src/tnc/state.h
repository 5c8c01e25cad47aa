// State of the TNC folder: the two channels.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/serial.h"

namespace vantro {

constexpr size_t kTncBufferSize = 2048;
constexpr size_t kDeviceBufferSize = 1024;

struct Ports {
  std::unique_ptr<platform::SerialChannel> tnc;     // channel 1, open while TncEnabled
  std::unique_ptr<platform::SerialChannel> device;  // channel 2
  // I/O address of the TNC port's modem-control register, as the PC's COM1..COM4 have it.
  int TncMcrPort = 0;
};

}  // namespace vantro
