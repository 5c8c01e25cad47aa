// The TNC channel (1) and the device channel (2): opening them from the settings, and the port
// operations the rest of the program uses on them.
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
  // I/O address of the TNC port's modem-control register, as the PC's COM1..COM4 have it.
  int TncMcrPort = 0;
};

// The modem-control register address of "COM1:".."COM4:" (1020, 764, 1004, 748); 0 otherwise.
int McrAddress(std::string_view port_name);

// Opens the TNC channel and initialises the TNC, then the device channel ("600" baud for a
// LORAN receiver), and schedules the first beacon and position report 2 seconds from now.  A
// port that does not open is reported ("COM1:-BadName", and the reason on the bottom row) and
// the station goes on without it.
void OpenPorts(Program& p);
// The TNC's or the device's channel closed and opened again from the present settings (after
// SETUP Links changed them), the TNC initialised, the channel started.
void ReopenTnc(Program& p);
void ReopenDevice(Program& p);

// The end of the start-up: the ports may now deliver (a recorded stream starts playing).
void StartPorts(Program& p);

// The port operations.  A channel that is not open has nothing waiting and swallows writes.
// What a transport reports (a peer that closed, a link retrying) is shown on the bottom row.
// A device that went away is error 57 and a receive buffer that overflowed error 69: the
// operation is retried, or skipped (after kMaxRetries retries, and for an overflow while the
// terminal mode runs).
int Waiting(Program& p, int channel);
std::string ReadChars(Program& p, int channel, int n);  // n not above Waiting
std::string ReadLine(Program& p, int channel);  // up to the next carriage return, never waits
void WriteText(Program& p, int channel, std::string_view text);
void WriteLine(Program& p, int channel, std::string_view text);  // text + CR
int ReadMcr(Program& p);
void WriteMcr(Program& p, int value);

// True while the TNC port is an APRS-IS link ("aprs-is:HOST[:PORT]"): packets come from the
// internet, not from the radio channel, so there is no channel load and no digipeater to hear.
bool TncIsAprsIs(const Program& p);

}  // namespace vantro
