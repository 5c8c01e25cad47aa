// NMEA-0183 sentences, from the own GPS or LORAN-C receiver on the device port and from packets
// of stations that send raw GPS sentences: one sentence becomes a candidate position record,
// the fix in the making waits for its course and speed, and the receive loop and the main loop
// store what is complete.
//
// Positions inside a sentence are 1-based and counted from the "$".  `nmea_start` is the index
// of the character before the "$" in the line: 0 for a line from the own device, the position
// of the "$" minus 1 for a sentence inside a packet's information field.
#pragma once

#include <string>
#include <string_view>

#include "core/record.h"

namespace vantro {

struct Program;

// Handles one sentence (GGA, GLL, VTG, RMC) for the station `call`.  A good GGA or GLL fix
// becomes the pending fix; a VTG completes it with course and speed; an RMC hands a complete
// candidate to the caller (true), or completes a pending GGA/GLL fix of the same station.
// `good_fix` and `gps_data_seen` are the caller's flags for this read.
bool ParseNmea(Program& p, std::string_view line, int& nmea_start, std::string_view call,
               int& good_fix, int& gps_data_seen, PositRecord& candidate);

// True when a sentence is worth reading for a position: a GGA, GLL or RMC with a fix and a
// latitude and longitude that name a place, or a VTG; its checksum right when it carries one.
// A no-fix RMC, a sentence cut short, a bad hemisphere letter or a letter inside a number, an
// unknown sentence: nothing is to be made of them.
bool NmeaSentenceUsable(std::string_view sentence);

// Moves `pos` to the character after the next ","; sets `error` when there is none or the
// field there is empty.  A position outside 1 to 99 shows " Can't find comma " and restarts
// the scan at 1 with the error set.
void SkipField(Program& p, std::string_view sentence, int& pos, int& error);

// Four fields from `pos` on: latitude, its hemisphere, longitude, its hemisphere; `text` is
// DDMM.mmN/DDDMM.mmW with the minutes cut (not rounded) to hundredths.  On error the " BAD
// NMEA L/L: " notice is shown.  `pos` is left on the longitude hemisphere letter.
void ParseNmeaLatLon(Program& p, std::string_view sentence, int& pos, std::string& text,
                     int& error);

// The position time stamp "@DDhhmmz" from the time field after `pos` ("*******/" when there is
// none); runs the pending time lock.
void GpsTimeStamp(Program& p, std::string_view sentence, int& pos, std::string& text);

// The symbol of the station at PositsIndex: from its SSID, a "{c}" beacon text, or for the own
// station the symbol of its own record.
char SymbolForGpsStation(const Program& p);

// A packet whose information field is the body of a GGA sentence without its "$GPGGA," head
// is given the head back; `dti` becomes "$" when it was.  `start` is the position before the
// information field.
void RepairGga(std::string& line, int start, char& dti);

// The receive loop's store requests after a line or a device read: a fix that was still
// waiting for its VTG when the next one came, and a fix a VTG (or RMC) completed.
void StoreFixRequests(Program& p);

// In the shared-port arrangement, hands the port back to the TNC (DTR and RTS raised).
void SharedPortToTnc(Program& p);

// SETUP GPS options: InfoGGA shows every GGA sentence; Timesync locks the program's clock to
// the minutes and seconds of the next GPS time.
void ToggleInfoGga(Program& p);
void StartGpsTimeSync(Program& p);
bool GpsTimeSyncWaiting(const Program& p);

}  // namespace vantro
