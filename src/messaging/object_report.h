// Object and item reports on the air, both ways: the forms every station sends today read into
// the old form the station records are built on, and the operator's own objects written in
// today's object form.
//
// The old form is an object report without a data-type character: the name (9 characters),
// "*" for a live object or "_" for a killed one, the time DDHHMM and its zone ("z" or "/"), the
// position (latitude DDMM.mmN, symbol table, longitude DDDMM.mmW, symbol code) and the comment.
// A PositsList record of an object is that report shifted by 17 columns.
//
// Today's object is ";" followed by the same text, where the time may also be HHMMSSh and the
// position may be the 13-character compressed one.  An item is ")" + a name of 3 to 9
// characters + "!" (live) or "_" (killed) + the position, with no time.
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;

// Rewrites a ";" object or ")" item report in `line` (whose header ends at `colon`) into the
// old form, in place, and returns true.  A compressed position is written out uncompressed.
// A line that is not such a report, or whose report is malformed, is left as it is (false).
bool OldFormObjectReport(std::string& line, int colon);

// The report of the own object in PositsList slot `slot` as it is sent, in today's object form:
// ";" + name + `type` ("*" live or "_" killed) + time + position + comment.
std::string ObjectText(const Program& p, int slot, char type);

}  // namespace vantro
