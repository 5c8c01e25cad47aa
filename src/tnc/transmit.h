// The station's own packets: the status beacon, the position report, the own objects, the
// answer to a heard query, the query and ping commands and the beacon-text entry, and the
// transmission pass that sends them when due.
//
// A packet is its information field written as one line to the TNC in converse mode; the TNC
// adds MyCall>APRS and the path.  Each kind of packet has its own due time and an interval that
// grows after every send (status and position 2 + 2 x interval, objects 1.5 x interval + 2, up
// to MaxPacketPeriod), so that something new is repeated quickly at first and then ever more
// rarely.  A forced send (LastKey "X") sends everything once and changes no interval.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;

// The packet texts, as written to the TNC.
std::string StatusBeaconText(const Program& p);
// The position report text (the grid form in GridMode); the AMTOR form is AmtorPositionForm.
std::string PositionText(const Program& p);
std::string AmtorPositionForm(const Program& p);
std::string AmtorStatusForm(const Program& p);
std::string PingText(const Program& p);
// "?APRS?" with a position and a radius in miles.
std::string QueryFormat(const Program& p, float lat, float lon, float radius);

// Writes StationTime and the own-packet prefix into the own position record.
void StampOwnRecord(Program& p);

// Whether a send goes only when it is due, or now whatever is due (the transmit-now key, the
// object cycle); a send made now leaves its repeat interval as it was.
enum class Sending { WhenDue, Now };

// The transmission pass of every housekeeping pass.  It ends with no last key kept.
void TransmitPass(Program& p, Sending when = Sending::WhenDue);
// The three sends of the pass.
void StatusBeacon(Program& p, Sending when = Sending::WhenDue);
void PositionReport(Program& p, Sending when = Sending::WhenDue);
void SendOwnObject(Program& p, char type, int slot, Sending when = Sending::WhenDue);

// The notice before every transmission, with the GATE (VHF) and ECHO (HF) path warnings.
void SendingNotice(Program& p);

// The answer to a heard "?APRS?" in `line` (header ending at `colon`): the own packets are
// made due soon, after a random spread of up to a minute when `spread` is 1.
void QueryAnswer(Program& p, std::string_view line, int colon, int spread);

// Keyboard commands.
void QueryCommand(Program& p);
// The query of QueryCommand for a typed radius answer (empty: the default radius).
void SetQuery(Program& p, std::string_view radius_answer);
void PingCommand(Program& p);
void EnterBeaconText(Program& p);
// The new beacon text of EnterBeaconText (the part after the prompt; empty changes nothing).
void SetBeaconText(Program& p, std::string_view text);

// The position-rate answer of the set-up: the device's data packet every `tx_period` seconds
// (at least 10), due now.
void SetDeviceTxPeriod(Program& p, double tx_period);

}  // namespace vantro
