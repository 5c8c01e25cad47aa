// Telemetry: numbered frames of analogue readings and on/off bits, and the messages that say
// what the channels mean (PARM names, UNIT units and bit labels, EQNS scaling equations, BITS
// bit sense and title).
//
// The frames stay in the beacon log as they were heard; the screen (Alt-T) gathers them on
// demand, with the definitions, into one scaled table of all stations' frames.  Definitions
// come from the traffic ring, from every message heard this run (so a definition is not lost
// when the ring turns over) and from the operator's own messages, which win.
//
// Frames are taken in two forms: "T#sss,aaa,aaa,aaa,aaa,bbbbb" (four channels and five bits;
// the fifth column then shows channel 4 through the fifth equation) and today's
// "T#sss,a1,a2,a3,a4,a5,bbbbbbbb" with a serial of 1 to 3 digits or "MIC", values that may be
// empty, negative or have decimals, and a comment after the bits.  The table has five bit
// columns, so bits 6 to 8 are not shown.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "telemetry/state.h"

namespace vantro {

struct Program;

// One heard frame.
struct TelemetryFrame {
  std::string serial;                                    // 1 to 3 digits, or "MIC"
  std::array<std::optional<double>, kTlmAnalog> analog;  // readings; none where not sent
  std::string bits;                                      // up to 8 characters "0" or "1"
  bool four_channels = false;  // the older form: the fifth column shows channel 4 again
};

// The frame in a packet's text ("T#..."); none when the text is not a frame this program
// reads (no "T#", no comma after the serial, a serial of another length).
std::optional<TelemetryFrame> ParseTelemetryFrame(std::string_view text);

// The field of a comma-separated list that starts at 1-based `position`; `position` moves
// just past the comma that ends it.  The last field has no comma: it is returned again and
// `position` stays, so a short list repeats its last field for every missing one.  When "{"
// stands in the list's last three characters, the list ends two characters earlier (a
// message number).
std::string NextListField(std::string_view list, int& position);

// A message's text (after the addressee's ":") that is a definition ("PARM.", "UNIT.",
// "EQNS." or "BITS.") is kept as the newest heard, or the newest of the operator's own.
void NoteTelemetryDefinition(Program& p, std::string_view message_text);
void NoteOwnTelemetryDefinition(Program& p, std::string_view message_text);

// The definitions from the defaults, the traffic ring (oldest first), the definitions heard
// this run, then the operator's messages, into the working arrays.
void GatherTelemetryDefinitions(Program& p);

// The telemetry screen: the scaled table of every frame in the beacon log, 16 rows a page with
// ">MORE." between pages.  DisplayPage becomes "TLM".
void ShowTelemetry(Program& p);

}  // namespace vantro
