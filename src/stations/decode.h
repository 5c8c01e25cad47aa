// Reading a heard line: the header check, then what the information field is (a position, an
// object, a message, weather, a beacon text ...), all returned as one report.  Reading changes
// nothing: no table, screen, sound or port is touched, so the same line read twice gives the
// same report, and anything that wants to know what a packet is (the receive path, a gateway,
// a second link) can ask.  The receive path's acting step then stores, lists, answers and
// sounds what the report says.
//
// The line is the monitored text line: SOURCE>DEST,DIGI*,...:information.  Positions are
// 1-based; `colon` is the position of the ":" that ends the header, so info position k is line
// position colon + k.  A malformed line is never an error: it ends with a status code naming
// the stage that refused it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/record.h"
#include "stations/state.h"
#include "stations/weather_report.h"

namespace vantro {

struct Program;

// What the header check found.
struct Header {
  bool accepted = false;
  std::string call;         // station call field, 10 characters
  int gt = 0;               // length of the source field (position of ">" minus 1)
  int colon = 0;            // position of the ":" that ends the header
  std::string destination;  // the first 2 characters of the destination
  std::string status;       // "To?" when it got as far as the destination, else why it stopped
  bool own = false;         // our own packet heard back
  bool dgps = false;        // sent to "DGPS": differential corrections for the GPS
};

enum class HeardKind {
  kNotDecoded,     // the header check refused it (Header::status says why)
  kQuery,          // "?APRS?": stations are asked for their positions
  kWeatherQuery,   // "?WX?": weather stations are asked for their reports
  kPing,           // "Ping! ": needs no more
  kRemoteWeather,  // "#..." or "*..." raw data of a weather station unit
  kId,             // an ID beacon of a station already heard
  kMessage,        // a message, bulletin or acknowledgement
  kUnknownKill,    // the kill of an object the station never heard of
  kNmea,           // a GPS sentence relayed by another station
  kWeather,        // a positionless weather report
  kReport,         // anything else: a position and/or a latest-beacon text
};

// One heard line read through.
struct HeardReport {
  HeardKind kind = HeardKind::kNotDecoded;
  Header header;
  // The line as it is decoded: an object in today's form rewritten into the old form, a kill
  // marked; `colon` and `call` are the report's own (an object's name and the colon after it).
  std::string line;
  int colon = 0;
  std::string call;
  bool object = false;       // an object or item, `call` its name
  bool arnav = false;        // STX after the header: an ARNAV unit's report follows on the port
  std::string symbol_table;  // "!APRS1<...": the station's table of symbols by SSID
  std::string status;        // the status code the decoding ends with
  // The packet is corrupt where it names a place (an impossible coordinate, a GPS sentence
  // without a fix, an object without degrees): no position is stored from it.
  bool invalid = false;

  // The station's entries as the report finds them.
  int posits_slot = -1;       // its PositsList slot (an object's own), -1 when not listed
  int latest_slot = -1;       // the sender's LatestList slot, -1 when not listed
  bool adds_latest = false;   // a latest-list entry is made for the sender
  bool bookkeeping = false;   // the latest entry, digipeater header and heard count are kept
  std::string digi_header;    // the header as the digipeater list keeps it
  bool heard_direct = false;  // no "*" in the line, or one only within the source call

  // A message ("Msg:"): the addressee and the message number it carries ("" for none).
  std::string addressee;
  std::string message_id;

  // A position: the record to store, and what storing it means.
  bool position = false;
  PositRecord record;
  bool adds_posits = false;   // a PositsList entry is made for it
  bool alarm = false;         // a weather report past the alarm limits
  bool refresh_time = false;  // the latest entry shows the same text: only its time moves
  std::string grid_morse;     // a grid square, sent in Morse when Morse is on
  std::optional<WeatherReport> weather;  // a weather station's readings

  // The latest-beacon text.
  bool latest_update = false;  // the text replaces the sender's latest entry
  std::string beacon;
  bool same_text = false;   // it equals the stored text
  bool log_beacon = false;  // a text not heard before: into the beacon log, with a tone
  bool dx_line = false;     // the DX cluster reads the line too
};

// Rewrites a line that begins "APRS DE" (the AMTOR/HF form) into the normal header form and
// returns its new length.
int DecodeAprsDeLine(std::string& line);

// Decides whether a line's header is acceptable.
Header ReadHeader(const Program& p, std::string_view line);

// Reads a heard line (after the receive path's own screening) into its report.
HeardReport ReadHeardLine(const Program& p, std::string_view line);
// The same for a line whose header was checked already (a line rewritten after the check).
HeardReport ReadHeardLine(const Program& p, std::string_view line, const Header& header);

}  // namespace vantro
