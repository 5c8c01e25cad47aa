// The DX cluster: while DX-cluster mode is on, the lines of a cluster node heard on the channel
// (spots "DX de ", announcements "To ALL de ...:", WX and WWV lines, the node's mail list and
// its user database) are decoded.  Spots become objects placed by the spotted call's prefix
// (from "dxcalls.dat") or by a grid square in their comment, are logged in the beacon log once,
// can be filtered to HF or VHF and announced in Morse; the node's users become latest-list
// entries; the mail list is kept in the digipeater records, which the mode does not use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/record.h"
#include "dxcluster/state.h"

namespace vantro {

struct Program;

constexpr int kMaxDxPrefixes = 451;
constexpr std::string_view kDxPrefixFile = "dxcalls.dat";

// One accepted line in DX-cluster mode; `info` is the information field after the header's
// colon at `colon`.  A spot or database line that places a station gives its record to store
// (its PositsList slot is then PositsIndex).
std::optional<PositRecord> DecodeDxLine(Program& p, std::string_view line, int colon,
                                        std::string_view info, std::string_view destination);

// The position text of a call-prefix key ("/" + DDMM   N + "/" + DDDMM   W, spread a few
// degrees at random), or empty when the table has no position for it.
std::string LookupDxPrefix(Program& p, std::string_view key);
// The key a spotted call is looked up by: "*" + district for Canada, "#" + district for the
// US calls of one or two letters, otherwise the call itself.
std::string DxPrefixKey(std::string_view call);

// The Morse announcement of a spot: the spotted call in 6 characters and, with the frequency
// announcements on, " AT" and the frequency as written in the spot ("R" for its decimal point
// when it stands at column 20).
std::string DxSpotAnnouncement(const Program& p, std::string_view spot, std::string_view call);

// Keeps a line of the node's mail list (the field after `colon`); true when it is one.
bool StoreDxMail(Program& p, std::string_view line, int colon);
// The mail list in ascending text order (the housekeeping pass, in DX-cluster mode).
void SortDxMail(Program& p);

// Alt-F: asks for the spot filter.
void SelectDxFilter(Program& p);
// Alt-A: the prefix names of "dxcalls.dat" printed on the map.
void DXall(Program& p);

}  // namespace vantro
