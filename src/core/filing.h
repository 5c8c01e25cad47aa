// What the configuration, backup, history and log files share: the folder rule for their
// names, whole-file reading and writing with the error reports, lines of a text, the folder
// listing shown before a name is asked, and the short notes and beeps of a save.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantro {

struct Program;

// Folders of the working directory that hold the station's files (never made by the program).
inline constexpr std::string_view kBackupFolder = "BAKS";
inline constexpr std::string_view kHistoryFolder = "HSTS";
inline constexpr std::string_view kLogFolder = "LOGS";

// `name` placed in `folder` ("BAKS\name"), unless it has a drive ("X:" first) or begins with
// "\" or ".", when it is used as given.  The file layer refuses names that would leave the
// working directory, so such names fail to open rather than reach outside it.
std::string InFolder(std::string_view folder, std::string_view name);

// The name as the disk knows it: trailing blanks dropped, as DOS drops them ("CFIG65D.WX ").
std::string DiskName(std::string_view name);

// Reads a whole file.  A missing file is reported as error 53 ("name-NotFound"), a name the
// working directory cannot hold as 64 ("name-BadName"); either gives nothing.
std::optional<std::string> ReadTextFile(Program& p, std::string_view name);

// Writes a whole file through a temporary file renamed over the old one, so a failed write
// leaves the old file as it was.  Failures are reported: a missing folder as 76 ("ERROR! Check
// your VANTRO SUBDIRECTORIES"), a name the working directory cannot hold as 64, anything else
// (a full disk, no permission) as 52 ("name-Bad#").  True when the file was written.
bool WriteTextFile(Program& p, std::string_view name, std::string_view content);

// Adds to the end of a file (made when missing), with the same reports.
bool AppendTextFile(Program& p, std::string_view name, std::string_view content);

// Why the last write into `folder` failed, in words for the operator: the folder as the
// system names it and "the disk is full", "the disk is read-only" or the system's reason.
std::string WriteFailureText(const Program& p, std::string_view folder);

// The lines of a text; a line ends at CR LF, LF or CR, and a last line needs no end.
std::vector<std::string_view> TextLines(std::string_view text);

// The names matching `pattern` ("BAKS\*.*"), printed from text row `first_row` in columns of
// 16 characters, five to a row, on the rows up to `last_row`; what does not fit is summed up
// on the last row.  Returns the row after the listing.
int ShowListing(Program& p, std::string_view pattern, int first_row, int last_row);

// The number a file's text holds, in any form the numeric text form or a person writes ("-.25",
// "+5", "1.5E+09", "Inf"); nothing when the whole text is not one number.  A number beyond the
// range of a double is an infinity of its sign, one too small for it is zero.
std::optional<double> NumberFrom(std::string_view text);

// A number read from a file as the single-precision value the program keeps (a value beyond
// the single range becomes an infinity of its sign).
float SingleValue(double v);

// A beep, unless the operator switched sounds off.
void Beep(Program& p);

// A note of a save on the bottom row: at column 1, or after the text already there when
// `append` (the names of the files a backup save wrote follow one another on one row).
void SaveNote(Program& p, std::string_view text, bool append);

}  // namespace vantro
