// Bulletins: messages of general interest, addressed "BLN" and a digit (or a group name)
// instead of a station.  Heard ones, and the operator's own from their first transmission,
// are kept in a small table in text order, so that each sender's bulletins stand together
// under their numbers; the B-page lists them and a new one raises a notice on the map.
//
// The table lives in MessagingState (messages.h).  A bulletin record: the last 4 characters
// of the sender's call, ">", the last 4 of the addressee (9 characters in all), then the
// field from its ":" on without the "{" number suffix.
#pragma once

#include <string_view>

namespace vantro {

struct Program;

constexpr int kBulletinSlots = 23;  // slots 1..23; slot 24 is the work record

// Files a bulletin: `field` is the message in its older form (addressee (9), ":", text),
// `sender` the sending station and `addressee` the bulletin's addressee.  A repeat changes
// nothing; a new text under the same sender and number replaces the old one in place.
void FileBulletin(Program& p, std::string_view field, std::string_view sender,
                  std::string_view addressee);
// The B command: the bulletins page.
void ShowBulletins(Program& p);
// Alt-E on the bulletins page: every bulletin goes.
void EraseBulletins(Program& p);
// Run on every main-loop turn: the new-bulletin notice, every 10 seconds until the B-page
// has been seen.
void BulletinNotice(Program& p);

}  // namespace vantro
