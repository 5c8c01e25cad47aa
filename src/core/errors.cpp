// Run-time error recovery: display-probe fallbacks, file reports, serial retries and the
// diagnostic screen that ends the program.
#include "core/errors.h"

#include <string_view>

#include "core/display.h"
#include "core/numtext.h"
#include "core/program.h"
#include "core/program_end.h"

namespace vantro {

namespace {

constexpr int kReportRow = 1;
constexpr int kReportColumn = 52;

// Error 5 during a display probe: the display lacks that mode, so take the fallback.
void ProbeFallback(CoreState& core) {
  switch (core.RecoveryPhase) {
    case ErrorPhase::ProbeSecondPage:
      core.SecondPage = kOff;
      break;
    case ErrorPhase::ProbeRows43:
      core.MaxScreenRows = 25;
      break;
    case ErrorPhase::ProbeEga:
      core.DisplayType = "CGA";
      break;
    case ErrorPhase::ProbeColour200:
      core.DisplayType = "CGA";
      core.MonoGraphics = kOn;
      break;
    case ErrorPhase::General:
      break;
  }
}

void ErrorTones(Program& p) {
  if (p.core.BeepsOff == -1) return;
  p.io.speaker.Tone(800, 3);
  p.io.speaker.Tone(400, 3);
}

// A file problem: the name and what went wrong, on the report line.  The readers hold no file
// open between calls (each reads its file whole), so abandoning the reading closes it.
Recovery ReportFile(Program& p, std::string_view suffix) {
  const std::string report = p.core.FileName + std::string(suffix);
  p.io.screen.Print(report + "\n");
  HoldReport(p, report);  // the report line is redrawn within seconds
  return Recovery::ResumeNext;
}

// A report at the report line, kept on the bottom row until the operator has seen it.
void Report(Program& p, std::string_view text) {
  p.io.screen.Print(text);
  HoldReport(p, text);
}

std::string Numbers(std::initializer_list<double> values) {
  std::string text;
  for (double v : values) text += NumText(v);
  return text;
}

// The working values of the failing step, for the operator to write down.
void PrintDump(Program& p) {
  platform::Surface& s = p.io.screen;
  const CoreState& c = p.core;
  // The last station drawn: where its symbol went and where its course line ended.
  const PlotState& plot = p.plot;
  s.Print("LM,PM:" + Numbers({double(p.tables.LatestIndex), double(p.tables.PositsIndex)}) + "\n");
  s.Print("X,Y,X1,Y1" +
          Numbers({plot.LastPlotX, plot.LastPlotY, plot.LastVectorX, plot.LastVectorY}) + "\n");
  s.Print("A$ " + p.rx.HeardLine + "\n");
  s.Print("c$ " + c.LastPathAnswer + "\n");
  s.Print("ES$ " + c.TraceText + "\n");
}

void WaitForEnter(Program& p) {
  for (;;) {
    const std::string key = p.io.keyboard.ReadKey();
    if (key == "\r" || p.io.host.TakeCloseRequest()) return;
    if (key.empty()) p.io.host.Idle(0.5, {});
  }
}

// An error the station cannot go on from: close everything, show what was running, wait for
// the operator, end.
[[noreturn]] void DiagnosticEnd(Program& p, int number) {
  CloseAllFiles(p);
  platform::Surface& s = p.io.screen;
  s.Print("\n***\n");
  if (number == kErrOutOfMemory) {
    s.Print("OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...\n");
  } else {
    PrintDump(p);
  }
  s.Print("OOOPS! ERR number " + NumText(number) + "  Hit ENTER to end VANTRO");
  // Below the prompt, where the rows are free: the key that was next and the GPS sentence.
  if (number != kErrOutOfMemory)
    s.Print("\nKey$ " + p.core.PendingInput + "\nGPS$ " + p.nav.GpsSentence);
  p.io.host.Present();
  WaitForEnter(p);
  ProgramEnd(p, 1);
}

}  // namespace

Recovery ErrorRecovery(Program& p, int number) {
  CoreState& c = p.core;
  if (c.RecoveryPhase != ErrorPhase::General && number == kErrIllegalFunction) {
    ProbeFallback(c);
    return Recovery::ResumeNext;
  }

  c.ErrorFlag = number;
  p.io.screen.Locate(kReportRow, kReportColumn);
  ++c.ErrorCount;

  switch (number) {
    case kErrDeviceIo:  // the port's own report of what it lost is kept on the bottom row
      p.io.screen.Print("  I/O-glitch-");
      return Recovery::Retry;
    case kErrBufferOverflow:
      if (!IsOn(c.GpsMode)) Report(p, " Comm-buffer-overflow");
      if (c.TraceText == "TNCcomms") {  // the terminal mode skips the read once
        c.TraceText.clear();
        return Recovery::ResumeNext;
      }
      return Recovery::Retry;
    default:
      break;
  }

  ErrorTones(p);
  switch (number) {
    case kErrFileNotFound:
      return ReportFile(p, "-NotFound");
    case kErrBadFileNumber:
      return ReportFile(p, "-Bad#");
    case kErrBadFileName:
      return ReportFile(p, "-BadName");
    case kErrPastEnd:  // a file that ends early just stops the reading
      return Recovery::ResumeNext;
    case kErrSyntax:  // a bad number in a file: reported, and the station goes on
      return ReportFile(p, "-Bad#");
    case kErrPathNotFound:
      Report(p, "ERROR! Check your VANTRO SUBDIRECTORIES");
      return Recovery::ResumeNext;
    default:
      DiagnosticEnd(p, number);
  }
}

void FileError(Program& p, const std::string& file_name, int number) {
  p.core.FileName = file_name;
  ErrorRecovery(p, number);
}

}  // namespace vantro
