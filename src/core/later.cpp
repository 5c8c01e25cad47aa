// The work of subsystems that are not part of the program yet, reached from one place each.
#include "core/later.h"

#include "core/display.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/startup.h"
#include "core/waits.h"

namespace vantro::later {

void LoadConfig(Program& p) {
  // Only the file's presence is checked: its lines are read once the configuration reader is
  // part of the program.
  if (!p.io.files.Exists(p.core.ConfigFileName)) {
    FileError(p, p.core.ConfigFileName, kErrFileNotFound);
  }
}

void FirstTimeSetup(Program&) {
  // The set-up questions are asked once the set-up dialogs are part of the program; until then
  // the station starts with the built-in settings.
}

void InitTnc(Program&) {
  // The TNC's command sequences are sent once the TNC set-up is part of the program.
}

void FlushTnc(Program& p) {
  // Discards what the TNC has sent so far.  The receive path's pending partial line is cleared
  // here too once the TNC set-up owns this step.
  if (!IsOn(p.core.TncEnabled)) return;
  TncWait(p, 0.02);
  ReadChars(p, kTncChannel, Waiting(p, kTncChannel));
}

void DrawStatusLine1(Program&) {
  // The status lines are drawn once the status screens are part of the program.
}

void DrawTopStatus(Program&) {
  // The top row's countdowns and clock are drawn once the status screens are part of the
  // program.
}

std::string PromptAnswer(Program& p, std::string_view prompt) {
  // A plain line editor on the prompt line until the menus are part of the program: printable
  // keys are typed, Backspace takes one back, Enter or Esc ends the answer.
  const int row = p.core.ScreenRows - 2;
  BlankRow(p, row);
  FrameRow(p, row, 14);
  p.io.screen.PrintAt(row, 2, prompt);
  p.io.screen.Print(" ");
  std::string answer;
  for (;;) {
    const std::string key = p.io.keyboard.ReadKey();
    if (key.empty()) {
      if (p.io.host.TakeCloseRequest()) break;
      p.io.host.Idle(0.1, {});
      continue;
    }
    if (key == "\r" || key == "\x1b") break;
    if (key == "\b") {
      if (!answer.empty()) answer.pop_back();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= ' ') {
      answer += key;
      p.io.screen.Print(key);
    }
  }
  BlankRow(p, row);
  FrameRow(p, row, p.core.BackColour);
  return answer;
}

void NetconBanner(Program&) {
  // Shown by the objects' code once it is part of the program.
}

void QuitSequence(Program& p) {
  // The TNC is restored and the backup saved once the quit sequence is part of the program.
  ProgramEnd(p);
}

void TransmitPass(Program&) {
  // Own packets are sent once the transmission pass is part of the program.
}

void SendOwnObject(Program&, char, int) {
  // Own objects are sent once the transmission pass is part of the program.
}

void ReadMouse(Program&) {
  // The serial mouse is read once the cursor code is part of the program.
}

void ParseNmea(Program&, const std::string&) {
  // GPS sentences are decoded once the NMEA reader is part of the program.
}

void ReadWxStation(Program&, PositRecord&) {
  // The weather station is read once the weather code is part of the program.
}

void ReadDfDevice(Program&, PositRecord&, double) {
  // The direction finder is read once the DF code is part of the program.
}

void RecordEcho(Program&, int, std::string_view) {
  // Shown once the list screens are part of the program.
}

void SortDxMail(Program&) {
  // Sorted once the DX cluster is part of the program.
}

void HourlyTick(Program&) {
  // The heard-count column, the message traffic tick and the DF bearing expiry run here once
  // list maintenance, messages and DF are part of the program.
}

void AlarmTick(Program&) {
  // Sounded once the weather alarms are part of the program.
}

void SaveBeaconLog(Program&) {
  // Saved once the beacon-log files are part of the program.
}

void ShowChannelLoad(Program&) {
  // Shown once the range and channel-load code is part of the program.
}

}  // namespace vantro::later
