// The TNC's command sequences, the digipeater path and the WIDE alias.
#include "tnc/tnc_init.h"
#include "platform/text.h"

#include <cctype>
#include <iterator>

#include "core/channels.h"
#include "core/display.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/waits.h"
#include "screens/status.h"
#include "tnc/receive.h"

namespace vantro {

namespace {

constexpr std::string_view kCtrlC = "\x03";
constexpr double kCommandWait = 0.02;
constexpr double kPerCharacterWait = 0.003;  // the TNC stores a long path slowly
constexpr int kNoticeColour = 14;
constexpr std::string_view kInitNotice = " * Initializing TNC *";
// Exactly as long as kInitNotice, so a run of blanks this wide erases the notice and nothing
// beside it.
constexpr int kNoticeWidth = 21;

// Own record columns that claim a WIDE alias after SetWideAlias.
constexpr int kColWideClaim = kColComment;  // 45-48
constexpr int kColWideClaim2 = 53;          // 53-56
constexpr std::string_view kWideComment = "WIDE area APRS digi (manually set) ";

constexpr std::string_view kSelectMenu =
    "SELECT: N,E,S,W,1NE,2SE,3SW,4NW, Big, Dirct, Hf, Omni, Relay, (List,saVe)";
constexpr std::string_view kSaveMenu =
    "SAVE WHICH?  N,E,S,W,1NE,2SE,3SW,4NW, Big, Dirct, Hf, Omni, Relay";
constexpr std::string_view kNoDigipath =
    "NO Digipath saved under that name.  Use OPS-DIGI-V to save a Digipath.";

// A path command and the wait the TNC needs to store it (longer for a longer path).
void PathCommand(Program& p, std::string_view command, std::string_view path, double wait) {
  // `path` serves only for its length; `command` already contains it. A 40-character path recalled
  // with a base wait of 0.1 s waits 0.1 + 40 * 0.003 = 0.22 s.
  WriteLine(p, kTncChannel, command);
  Wait(p, wait);
  Wait(p, kPerCharacterWait * static_cast<double>(path.size()));
}

// Compares without regard to case and overwrites the claim with four dots, so the columns after it
// keep their places. A field that holds other text is left alone.
void UnclaimWide(PositRecord& own, int first) {
  if (Upper(Field(own, first, first + 3)) == "WIDE") PutField(own, first, first + 3, "....");
}

}  // namespace

// Clears the record first, so that a short path leaves no tail of a longer one saved there before.
template <>
void FixedRecord<kSavedDigipathWidth>::Assign(std::string_view text) {
  Clear();
  Put(*this, 1, text);
}

// Without a path the " VIA " is left out as well, which is how an answer of NONE clears the path
// in the TNC.
std::string DestinationAndPath(std::string_view path) {
  if (path.empty()) return std::string(kOwnDestination);
  return std::string(kOwnDestination) + " VIA " + std::string(path);
}

void SendCtrlC(Program& p) {
  WriteText(p, kTncChannel, kCtrlC);
}

// The TNC's reply is not read here. After a set-up the replies are still waiting, and FlushTnc
// disposes of them.
void TncCommand(Program& p, std::string_view command) {
  WriteLine(p, kTncChannel, command);
  TncWait(p, kCommandWait);
}

void SetQueryLonNegated(Program& p) {
  // Month and last digit of the year are compared as text below, which orders them like numbers
  // because the month has two digits.
  const std::string date = p.io.clock.DateText();  // "MM-DD-YYYY"
  const bool negated =
      Left(date, 2) > std::string_view("03") || Right(date, 1) > std::string_view("5");
  p.link.QueryLonNegated = negated ? kOn : kOff;
}

// Sends the whole set-up blind, from Ctrl-C to "conv", with a wait after each command instead of a
// check of its answer. It also resets MyAlias and the own record, so the program's idea of the
// alias matches what was just sent.
void InitTnc(Program& p) {
  CoreState& c = p.core;
  SetQueryLonNegated(p);
  ShowNotice(p, kInitNotice, kNoticeColour);
  // Presented before the commands start, so that the operator sees the notice during the waits
  // that follow.
  p.io.host.Present();

  SendCtrlC(p);
  TncWait(p, 0.04);
  std::string monitor;
  if (IsOn(c.TncIsAea)) {
    SendCtrlC(p);
    SendCtrlC(p);
    Wait(p, 1.2);
    for (std::string_view cmd : {"EXP on", "ALFP off", "ACRD 0", "ALFD off"}) TncCommand(p, cmd);
    monitor = "MON 2";
  } else {
    for (std::string_view cmd : {"EXP on", "SCR 0", "LFadd off", "AUTOLF off", "MCOM off"})
      TncCommand(p, cmd);
    monitor = "MON ON";
  }
  TncCommand(p, monitor);
  for (std::string_view cmd : {"BBSMsgs ON", "Echo off", "FLow off", "PACLen 128", "MSTamp off",
                               "NEWmode off", "MRPT ON", "HEA off", "DIGi on", "B E 0"})
    TncCommand(p, cmd);
  TncCommand(p, IsOn(c.IgnoreMode) ? "UN SPCL VIA " + c.UnprotoPath
                                   : "UN " + DestinationAndPath(c.UnprotoPath));
  TncCommand(p, "MYCALL " + std::string(RightTrimmed(c.MyCall)));

  // The alias command is only chosen in the branches and goes out after them, behind the mode's
  // other commands. MyAlias is set beside it and must name the same alias; this is also what ends
  // a WIDE set by SetWideAlias.
  std::string alias_command;
  if (IsOn(c.HfMode)) {
    if (IsOn(c.TncIsKam)) TncCommand(p, "~a");
    for (std::string_view cmd : {"MAX 1", "AX25 off", "TXD 50"}) TncCommand(p, cmd);
    alias_command = "MYA echo";
    c.MyAlias = "ECHO";
  } else {
    if (IsOn(c.TncIsKam)) TncCommand(p, "|a");
    alias_command = "MYA RELAY";
    c.MyAlias = "RELAY";
  }
  TncCommand(p, alias_command);
  // Must stay the last command: in converse mode the TNC takes lines as text to transmit, until
  // the next Ctrl-C.
  TncCommand(p, "conv");
  ShowNotice(p, std::string(kNoticeWidth, ' '), kNoticeColour);

  // After a fresh initialisation the own record no longer claims a WIDE alias.
  PositRecord& own = p.tables.PositsList[0];
  UnclaimWide(own, kColWideClaim);
  UnclaimWide(own, kColWideClaim2);
}

// Run after a command sequence. The wait comes first so that the last answers have arrived before
// they are sorted out or dropped.
void FlushTnc(Program& p) {
  if (!IsOn(p.core.TncEnabled)) return;
  TncWait(p, kCommandWait);
  // A link (KISS, AGW, APRS-IS) holds what it heard during the commands and gives it all at
  // the end of the set-up: those are packets, kept for the receive path.  What a hardware
  // TNC sent meanwhile is its answers to the set-up and goes.
  if (p.ports.tnc && p.ports.tnc->EmulatedTnc()) {
    KeepHeardAfterSetUp(p);
    return;
  }
  // Both places have to be emptied: characters already taken into TncLines and those still in the
  // channel. Left in either one, an answer would later be read as a received line.
  p.rx.TncLines.Clear();
  ReadChars(p, kTncChannel, Waiting(p, kTncChannel));
}

// Expects the TNC in command mode, so the callers send Ctrl-C or a path command first. UnprotoPath
// changes only when an answer arrives within kLineTimeout.
void ReadUnprotoFromTnc(Program& p) {
  // A clean slate for the answer; what the TNC heard meanwhile is kept.
  if (IsOn(p.core.TncEnabled)) {
    TncWait(p, kCommandWait);
    HoldHeardLines(p);
  }
  WriteLine(p, kTncChannel, "UN");
  const std::string answer = ReadTncReply(p, kLineTimeout);
  // A TNC that says nothing tells nothing about its path: the path is kept.
  if (answer.empty()) return;
  // The path follows "VIA"; an answer without one has no path.
  const int via = InStr(4, Upper(answer), " VIA ");
  // InStr counts from 1 and gives 0 for no match; the 5 skips " VIA ". In "UNPROTO CQ VIA RELAY"
  // the match is at 11, so the path starts at 16: "RELAY". The search uses an upper-case copy, but
  // the path is cut from the answer itself and keeps its case.
  p.core.UnprotoPath = via == 0 ? std::string() : std::string(MidFrom(answer, via + 5));
}

// The TNC stays in command mode while the operator types; ApplyUnprotoAnswer returns it to
// converse mode.
void ChangeUnprotoPath(Program& p) {
  SendCtrlC(p);
  DrawStatusLine2(p);
  ReadUnprotoFromTnc(p);
  const std::string answer =
      AskLine(p, "Currently via " + p.core.UnprotoPath + ".  Enter new path, or NONE? ");
  ApplyUnprotoAnswer(p, answer);
}

// An empty answer keeps the path, yet "conv" is still sent, because ChangeUnprotoPath has left the
// TNC in command mode.
void ApplyUnprotoAnswer(Program& p, std::string_view answer) {
  if (!answer.empty()) {
    p.core.LastPathAnswer = std::string(answer);
    const std::string command =
        "UNPROTO " + DestinationAndPath(Upper(answer) == "NONE" ? std::string_view() : answer);
    PathCommand(p, command, answer, 0.2);
    ReadUnprotoFromTnc(p);  // so UnprotoPath shows what the TNC holds
  }
  TncWait(p, kCommandWait);
  WriteLine(p, kTncChannel, "conv");
  DrawStatusLine2(p);
}

// The key's position in kDigipathKeys is the slot, so "B" goes to slot 8 as "B:" and the path,
// replacing what was there. The length is tested before key[0] is read; an unknown key, lower case
// included, saves nothing and returns false.
bool SaveDigipath(Program& p, std::string_view key, std::string_view path) {
  const size_t slot = key.size() == 1 ? kDigipathKeys.find(key[0]) : std::string_view::npos;
  if (slot == std::string_view::npos) return false;
  DigipathRecord& rec = p.link.SavedDigipaths[slot];
  rec.Assign(std::string(key) + ":" + std::string(path));
  PromptNotice(p, "LOADED " + std::string(rec.Trimmed()));
  return true;
}

// Matches the letter stored in column 1 of each record rather than working out the slot; column 2
// is the colon and the path starts at column 3. `path` is written only when a record matches.
bool RecallDigipath(Program& p, std::string_view key, std::string& path) {
  for (const DigipathRecord& rec : p.link.SavedDigipaths) {
    if (key.size() != 1 || rec.Trimmed().empty() || rec.at(1) != key[0]) continue;
    path = std::string(RightTrimmed(FieldFrom(rec, 3)));
    SendCtrlC(p);
    Wait(p, 0.1);
    PathCommand(p, "UNPROTO " + DestinationAndPath(path), path, 0.1);
    WriteLine(p, kTncChannel, "conv");
    return true;
  }
  return false;
}

void ShowSavedDigipaths(Program& p) {
  p.io.screen.SetPages(0, 0);
  p.io.screen.Cls();
  p.core.DisplayPage = "DIGipath";
  p.io.screen.Box(0, 0, 639, static_cast<int>(2.3 * p.core.CharHeight), 9, true);
  p.io.screen.PrintAt(2, 3, " DIGIPEATER PATHS SAVED ");
  int row = 4;
  // Empty slots take no row, so the list has no gaps; with all 13 slots filled it ends at row 16.
  for (const DigipathRecord& rec : p.link.SavedDigipaths) {
    if (rec.Trimmed().empty()) continue;
    p.io.screen.PrintAt(row++, 1, rec.Trimmed());
  }
}

// `path` works both ways: V saves it, and a recalled path replaces it. Any key other than V and L
// is tried as a path letter, and one without a saved path brings the notice and leaves `path` as
// it was.
void SelectDigipath(Program& p, std::string& path) {
  const std::string key = Menu(p, kSelectMenu);
  if (key == "V") {
    SaveDigipath(p, Menu(p, kSaveMenu), path);
  } else if (key == "L") {
    ShowSavedDigipaths(p);
  } else if (!RecallDigipath(p, key, path)) {
    PromptNotice(p, kNoDigipath);
  }
  DrawStatusLine2(p);
}

void SetWideAlias(Program& p) {
  static constexpr std::string_view kCautions[] = {
      "",
      "",
      " You may now set your ALIAS to WIDE for this session. As long as you never hit",
      " Alt-S (SETUP and Init), your alias will remain as  WIDE  after you exit VANTRO.",
      " Your station symbol will be GREEN to show that you have a WIDE alias.",
      "",
      " This capability was added so that some  WELL SITUATED  stations that also run",
      " VANTRO can serve as WIDE area digipeaters temporarily.  It should be noted that",
      " too many WIDE's can really screw up the NET!  So use this feature cautiously.",
      " Be sure your  APRS NETWORK GURU's understand that you are setting to WIDE and",
      " that everyone agrees that it is best for the network.    This  is  important,",
      " since no one can easily tell that you are WIDE!",
      "",
      " Now that you understand these cautions,  and  you proceed to set your station",
      " as WIDE, then you should use the WIDE command each time you startup VANTRO  and",
      " probably just before you QUIT.  Don't forget, hi. Others now depend on you...",
      "",
  };
  constexpr int kFrameFirstRow = 1;
  // Taken from the table, so the frame follows when caution lines are added or removed; the 17
  // lines now fill rows 1 to 17.
  constexpr int kFrameLastRow = static_cast<int>(std::size(kCautions));
  CoreState& c = p.core;
  p.io.screen.SetPages(0, 0);
  p.io.screen.Cls();
  int row = 1;
  for (std::string_view line : kCautions) p.io.screen.PrintAt(row++, 1, line);
  FrameTextRows(p, kFrameFirstRow, kFrameLastRow, 11);

  const int question_row = c.ScreenRows - 7;
  p.io.screen.PrintAt(question_row, 2,
                      "PROCEED (Y/N) WITH SETTING THIS STATION TO ALIAS OF WIDE? (N)");
  p.io.host.Present();
  // Any other key leaves the TNC, the own record and MyAlias untouched.
  if (ReadMenuKey(p) == "Y") {
    p.io.screen.PrintAt(question_row, 64, "Y");
    p.io.screen.PrintAt(c.ScreenRows - 5, 2,
                        "YOU ARE NOW WIDE!  To change back from WIDE, please TALK to TNC using "
                        "Ctrl-T");
    p.io.screen.PrintAt(c.ScreenRows - 4, 2,
                        "and set MYA RELAY, or hit ctrl-I to re-initialize your TNC.");
    SendCtrlC(p);
    TncWait(p, kCommandWait);
    TncCommand(p, "MYA WIDE");
    TncCommand(p, "conv");
    p.io.screen.PrintAt(1, 60, std::string(kNoticeWidth, ' '));
    // The text starts with "WIDE" in the very columns UnclaimWide checks, so the next InitTnc
    // finds the claim and blots it out. Changing the start of the text would break that.
    PutField(p.tables.PositsList[0], kColComment, kPositWidth, kWideComment);
    c.MyAlias = "WIDE";
  }
  FrameTextRows(p, kFrameFirstRow, kFrameLastRow, 14);
}

}  // namespace vantro
