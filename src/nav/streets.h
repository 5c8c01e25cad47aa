// The street-map output: the positions of the last 50 stations written to "STREETS.GPS" for
// an external street-mapping program.
#pragma once

namespace vantro {

struct Program;

// Writes "temp.pos" and renames it over "STREETS.GPS", so the other program never reads a
// partly written file.  Each line: latitude and longitude (east positive) in 14-character
// number columns, " Type", the symbol, a blank and the first 9 characters of the record.
void WriteStreetsFile(Program& p);

}  // namespace vantro
