// The one-key menus, the prompt line and the typed-answer reader: the one way every dialog of
// the program asks the operator something.
//
// One-key menus use the bottom row (MenuRow); typed answers use the prompt line two rows above
// it (PromptRow), which is also status line 1.  While either is open nothing else runs: the
// readers sleep through the host between keys and never spin.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vantro {

struct Program;

// How long a one-key menu waits for its answer.
constexpr double kMenuTimeout = 20;

int PromptRow(const Program& p);  // ScreenRows - 2
int MenuRow(const Program& p);    // ScreenRows

// The outline of a box round text rows first..last from x1 to x2 (row edges as RowTop and
// RowBottom of core/display.h give them).
void FrameTextRows(Program& p, int first, int last, int colour, int x1 = 0, int x2 = 639);
// Prints at (row, col) in the normal text colours (TextColour on BackColour); line ends in the
// text are shown as blanks.
void PrintText(Program& p, int row, int col, std::string_view text);

// Upper-cases the letters of a key text (extended keys keep their leading 0).
std::string UpperKey(std::string_view key);

// Reads the answer of a one-key menu: the first key within 20 seconds, upper-cased; with a
// serial mouse a click may answer.  Home counts as "S", Enter as no answer; a time-out gives no
// answer too.  LastKey becomes the answer.
std::string ReadMenuKey(Program& p);

// The one-key menu: " text ? _" on the bottom row in a yellow frame, the answer read with
// ReadMenuKey, then the row blanked.
std::string Menu(Program& p, std::string_view text);

// Prepares the prompt line for a typed answer (79 blanks in a yellow frame, cursor at column
// 2); ClearPromptLine blanks it and draws the frame in the background colour.
void PromptLine(Program& p);
void ClearPromptLine(Program& p);

// Shows a notice on the prompt line (prepared as by PromptLine); it stays until something
// else is drawn there.
void PromptNotice(Program& p, std::string_view text);

// Reads a typed answer on the prompt line: the prompt at column 2 (or nowhere when empty), the
// answer typed after it, or from `answer_col` when that is given.  Backspace edits, Enter ends,
// Esc cancels (nothing).  Printable characters only; at most `max_length` of them, and never
// past column 79.  The prompt line is left as it is; callers clear it when they are done.
std::optional<std::string> InputLine(Program& p, std::string_view prompt, int answer_col = 0,
                                     int max_length = 78);
// Reads a typed answer on the prompt line one column after the text cursor, for a prompt some
// other code has printed there.
std::optional<std::string> ReadAnswerHere(Program& p, int max_length = 78);
// The same as InputLine with a cancelled answer taken as empty.
std::string AskLine(Program& p, std::string_view prompt, int answer_col = 0);
// A typed secret (a passcode): each character shown as "*", the line cleared after Enter.
std::string AskSecret(Program& p, std::string_view prompt);
// A typed number: its value, or nothing when the answer was empty or cancelled.
std::optional<double> AskNumber(Program& p, std::string_view prompt, int answer_col = 0);

// Waits for any key, as long as it takes (the help pages and notices that say "hit any key").
std::string WaitForKey(Program& p);

}  // namespace vantro
