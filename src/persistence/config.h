// The configuration file: everything that survives from one run to the next apart from the
// station data, one value a line, 66 lines in a fixed order.
//
// The file is "CFIG65D." and a three-character extension in the working directory (the name in
// memory, ConfigFileName, keeps the DOS form "\CFIG65D.VNT").  It is read once at start-up and
// written only by SETUP SAVE.  Every number is written in the numeric text form (NumText).
#pragma once

#include <string>
#include <string_view>

namespace vantro {

struct Program;

// The text of the configuration file for the present settings: 66 lines, each ending CR LF.
std::string ConfigText(Program& p);

// Reads a configuration text into the settings, line by line in the file's order.  Lines not
// read keep their values.  A line that holds text where a number belongs, or is longer than
// any line the program writes, is passed over: its setting keeps its value and the lines after
// it are read.  Returns 62 when the text ends early, else 2 when a line was passed over (the
// first such line in *first_bad_line), else 0.
int ReadConfigText(Program& p, std::string_view text, int* first_bad_line = nullptr);

// Start-up: reads ConfigFileName.  A missing file is error 53 ("name-NotFound"), after which
// nothing is read; a file that ends early is error 62.  Either way ErrorFlag is left non-zero
// and the start-up runs the first-time set-up.  A bad line in a file read to its end is
// reported with the file and the line ("\CFIG65D.VNT line 36-Bad#"); ErrorFlag is then 0, so
// the station starts with every good value of the file and no questions.
void LoadConfig(Program& p);

// SETUP SAVE: asks for the extension (empty: "VNT"; a leading "/" dropped; padded with blanks
// to three, so "/WX" gives "WX "), writes the file under that name, which is kept for the rest
// of the run, and takes the view as the start-up view.
void SaveConfig(Program& p);

// The settings of the configuration text that the operator changes: all of it but the map
// view, which moves with every pan and zoom, and the time stamps of the own records.
std::string SettingsText(Program& p);
// True when the settings differ from those last loaded or saved (always for a new station).
bool SettingsChangedSinceSave(Program& p);
// Writes the configuration file under its present name, without the extension question.
void WriteConfig(Program& p);

// The name for the answer to the extension question: `old_name` up to its first "." and the
// first three characters of the answer, padded with blanks.
std::string ConfigNameForAnswer(std::string_view old_name, std::string_view answer);

}  // namespace vantro
