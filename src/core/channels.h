// The port operations the whole program uses on the TNC channel (1) and the device channel (2).
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;

constexpr int kTncChannel = 1;
constexpr int kDeviceChannel = 2;
constexpr int kInternetChannel = 3;

// The port operations.  A channel that is not open has nothing waiting and swallows writes.
// What a transport reports (a peer that closed, a link retrying) is shown on the bottom row.
// A device that went away is error 57 and a receive buffer that overflowed error 69: the
// operation is retried, or skipped (after kMaxRetries retries, and for an overflow while the
// terminal mode runs).
int Waiting(Program& p, int channel);
std::string ReadChars(Program& p, int channel, int n);  // n not above Waiting
std::string ReadLine(Program& p, int channel);  // up to the next carriage return, never waits
// What goes to the TNC goes to the internet link beside it too (its settings, the own packets).
void WriteText(Program& p, int channel, std::string_view text);
void WriteLine(Program& p, int channel, std::string_view text);  // text + CR

// A packet for the air, written to the TNC in converse mode: every character below a blank
// (Ctrl-C would put the TNC into command mode, and the rest edit or end the line) and DEL are
// left out, so that no text from the air can reach the TNC as a command.  Then the CR.
void SendPacketLine(Program& p, std::string_view text);
// `text` without those characters.
std::string PacketLineText(std::string_view text);
// A packet for the radio alone (one gated from the internet must not go back there).
void SendRadioOnlyLine(Program& p, std::string_view text);
int ReadMcr(Program& p);
void WriteMcr(Program& p, int value);

// True while the TNC port is an APRS-IS link ("aprs-is:HOST[:PORT]"): packets come from the
// internet, not from the radio channel, so there is no channel load and no digipeater to hear.
bool TncIsAprsIs(const Program& p);

}  // namespace vantro
