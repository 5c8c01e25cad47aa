// Objects and areas: positions of things that are not stations (an event, a vehicle tracked by
// hand, an area), sent by one station for everyone's map and kept by every receiver as an
// ordinary PositsList entry under the object's name.
//
// Record types (column 18): "*" a received live object, "-" a received killed one, "+" the
// operator's object being uplinked (sent by the transmission pass at growing intervals), "_"
// the operator's killed object, still sent so that the other stations drop it.  A received
// object carries its owner in columns 76-80: "<" + the last 3 characters of the sender's call
// + ">".  An area is an object with the symbol "l" whose columns 45-51 hold its shape, extents
// and colour.
#pragma once

#include <string>

namespace vantro {

struct Program;

// Rewrites an object report in `line` (its old-form information field starts after `colon`;
// the sender's call field is `call`, its source field `gt` characters long) so that the object's
// name is the source and the report starts with its "*" (or "-" for a kill), and sets
// PositsIndex for the name; `colon` and `call` follow the rewrite.  A report whose symbol table
// is not "/" is left as it is; one that came in today's forms (`standard`) may also use the
// alternate table "\" or an overlay character.
bool RewriteObject(std::string& line, int gt, int& colon, std::string& call, bool standard);

// INPUTS AddOBJ on the map: a new own object at the cursor, named by the operator and edited
// with the position editor; on "Y" it is stored and sent at once.
void AddObject(Program& p);

// Ins: the hooked station's position becomes the cursor's, through the position editor.  Any
// station so moved (but the own one, slot 0) becomes the operator's uplinked object.
void MoveStation(Program& p, int slot);
// INPUTS My-pos: the own station placed at the cursor, or at the position typed in the
// latitude/longitude dialogue, through the position editor; its position report is sent at
// once.
void PlaceOwnStation(Program& p);
// INPUTS Here ("put me here"): the own station at the cursor, a typed latitude and longitude,
// or the GPS fix, with its symbol and comment asked once (Enter keeps them); no course, speed,
// time or confirmation questions.  Its position report is sent at once.
void PutMeHere(Program& p);

// K on the map with a station hooked: the operator's uplinked object is killed (and still sent,
// so that every receiver marks it killed), then the map is redrawn.
void KillOwnObject(Program& p);
// The kill of slot `slot`: only an uplinked own object ("+") becomes "_", due at once with an
// interval of 8 seconds.  True when it was killed.
bool KillObject(Program& p, int slot);

// The banner shown after every key while the object cycle (NETCON) runs.
void NetconBanner(Program& p);

}  // namespace vantro
