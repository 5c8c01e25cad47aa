// Run-time error recovery: what each error shows, how the failing step goes on, the retry
// bound, and the diagnostic screen that ends the program.
#include "core/errors.h"

#include <gtest/gtest.h>

#include "common/screen_output.h"
#include "common/station.h"
#include "persistence/config.h"

namespace vantro {
namespace {

using testing::SaveScreen;
using testing::Station;
using Tone = std::pair<double, double>;

// The report line: row 1 from column 52, running on into row 2 when it is long.
std::string Report(const platform::Surface& s) {
  // Rows count from 1 and hold 80 characters, so index 51 is column 52 and leaves 29 on row 1. The
  // 39-character path error thus breaks after "SUBD" and ends on row 2.
  std::string text = s.TextRow(1).substr(51) + s.TextRow(2);
  // On a blank report find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is
  // empty. Leading blanks stay, as the I/O glitch case expects.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(ErrorRecovery, ReportsEachKnownErrorAndSaysHowToGoOn) {
  struct Case {
    int number;
    const char* report;
    Recovery recovery;
    bool tones;
  };
  // The tones go with Recovery::ResumeNext and not with the text: kErrPastEnd shows nothing yet
  // still sounds, while both retried errors are silent.
  const Case cases[] = {
      {kErrFileNotFound, "BAKS\\BACKUP.BK-NotFound", Recovery::ResumeNext, true},
      {kErrBadFileNumber, "BAKS\\BACKUP.BK-Bad#", Recovery::ResumeNext, true},
      {kErrBadFileName, "BAKS\\BACKUP.BK-BadName", Recovery::ResumeNext, true},
      {kErrSyntax, "BAKS\\BACKUP.BK-Bad#", Recovery::ResumeNext, true},
      {kErrPastEnd, "", Recovery::ResumeNext, true},
      {kErrPathNotFound, "ERROR! Check your VANTRO SUBDIRECTORIES", Recovery::ResumeNext, true},
      {kErrDeviceIo, "  I/O-glitch-", Recovery::Retry, false},
      {kErrBufferOverflow, " Comm-buffer-overflow", Recovery::Retry, false},
  };
  for (const Case& c : cases) {
    Station st;
    st.p.core.FileName = "BAKS\\BACKUP.BK";
    // Starting at 4 shows that the count is raised by one, to 5, and not merely set.
    st.p.core.ErrorCount = 4;
    EXPECT_EQ(ErrorRecovery(st.p, c.number), c.recovery) << c.number;
    EXPECT_EQ(Report(st.tp.screen), c.report) << c.number;
    EXPECT_EQ(st.p.core.ErrorFlag, c.number);
    EXPECT_EQ(st.p.core.ErrorCount, 5);
    const std::vector<Tone> tones = {{800, 3}, {400, 3}};
    EXPECT_EQ(st.tp.speaker.tones, c.tones ? tones : std::vector<Tone>{}) << c.number;
  }
}

TEST(ErrorRecovery, FileErrorNamesTheFileAndTheStationGoesOn) {
  Station st;
  // FileName is not set beforehand, so the check on it below shows that FileError stores the name
  // itself.
  FileError(st.p, "\\CFIG65D.VNT", kErrFileNotFound);
  EXPECT_EQ(st.tp.screen.TextRow(1).substr(51, 21), "\\CFIG65D.VNT-NotFound");
  EXPECT_EQ(st.p.core.ErrorFlag, 53);
  EXPECT_EQ(st.p.core.FileName, "\\CFIG65D.VNT");
}

TEST(ErrorRecovery, MissingConfigurationLeavesErrorFlag53) {
  Station st;
  st.p.core.ConfigFileName = "\\CFIG65D.VNT";
  LoadConfig(st.p);
  EXPECT_EQ(st.p.core.ErrorFlag, 53);
  EXPECT_EQ(Report(st.tp.screen), "\\CFIG65D.VNT-NotFound");

  // A fresh station, so that the 53 left in the first one's ErrorFlag has no part in this check.
  Station present;
  present.WriteConfig("cfig65d.vnt");  // found whatever the case of the name
  LoadConfig(present.p);
  EXPECT_EQ(present.p.core.ErrorFlag, 0);
}

TEST(ErrorRecovery, NoTonesWhileBeepsAreOff) {
  Station st;
  st.p.core.BeepsOff = -1;
  ErrorRecovery(st.p, kErrFileNotFound);
  EXPECT_TRUE(st.tp.speaker.tones.empty());
}

TEST(ErrorRecovery, OverflowIsQuietWithAGpsAndSkippedInTheTerminalMode) {
  Station gps;
  gps.p.core.GpsMode = kOn;
  EXPECT_EQ(ErrorRecovery(gps.p, kErrBufferOverflow), Recovery::Retry);
  EXPECT_EQ(Report(gps.tp.screen), "");

  Station terminal;
  // TraceText steers the recovery here: with this value an overflow is skipped instead of retried,
  // and the text is cleared, though the report still appears.
  terminal.p.core.TraceText = "TNCcomms";
  EXPECT_EQ(ErrorRecovery(terminal.p, kErrBufferOverflow), Recovery::ResumeNext);
  EXPECT_EQ(terminal.p.core.TraceText, "");
  EXPECT_EQ(Report(terminal.tp.screen), " Comm-buffer-overflow");
}

TEST(RunStep, RetriesAGlitchAFewTimesThenSkipsTheStep) {
  struct Case {
    int number;
    int failures;  // how many runs of the step fail
    int runs;      // how many times the step runs
  };
  // With one failure the second run succeeds. 100 failures stand for a step that never recovers,
  // which needs kMaxRetries to stay below 100.
  const Case cases[] = {
      {kErrDeviceIo, 1, 2},
      {kErrDeviceIo, 100, 1 + kMaxRetries},
      {kErrBufferOverflow, 100, 1 + kMaxRetries},
      {kErrFileNotFound, 100, 1},  // resume next: abandoned at once
  };
  for (const Case& c : cases) {
    Station st;
    int runs = 0;
    bool finished = false;
    RunStep(st.p, [&] {
      if (++runs <= c.failures) throw RunError{c.number};
      finished = true;
    });
    EXPECT_EQ(runs, c.runs) << c.number << " " << c.failures;
    // True only for the first case (1 < 2); an abandoned step never reaches its end.
    EXPECT_EQ(finished, c.failures < c.runs);
  }
}

// A station whose keyboard notes whether the channels were closed when the program first asked
// it for a key, then answers Enter from the third time it is asked.
struct Diagnostic : Station {
  // Both channels have to be open at the start, or finding them closed later would prove nothing.
  Diagnostic() : Station({.dir = testing::Dir::kEmpty, .loopback_tnc = true}) {
    // The first two asks get no key and the third gets Enter, so the prompt has to keep waiting.
    // With a source set, empty keys do not count as starved. The check reads p.ports because the
    // station's own tnc and device pointers are not cleared when the program drops its channels.
    keys.source = [this]() -> std::string {
      if (asked++ == 0) channels_closed = !p.ports.tnc && !p.ports.device;
      return asked > 2 ? "\r" : "";
    };
    AttachDevice();
  }
  int asked = 0;
  bool channels_closed = false;
};

TEST(ErrorRecovery, UnknownErrorEndsWithTheDiagnosticScreenAfterClosingTheFiles) {
  Diagnostic d;
  d.p.rx.HeardLine = "N0CALL>APRS:!3900.00N/07630.00W-";
  d.p.core.PendingInput = "h";
  d.p.nav.GpsSentence = "$GPGLL,3900.000,N,07630.000,W,120000,A";
  d.p.core.TraceText = "In DoRcvPkt";
  d.p.core.LastPathAnswer = "WIDE2-2";
  d.p.tables.LatestIndex = 3;
  d.p.tables.PositsIndex = 5;
  d.p.plot.LastPlotX = 320;
  d.p.plot.LastPlotY = 175.5f;
  d.p.plot.LastVectorX = 330;
  d.p.plot.LastVectorY = 160;
  try {
    // This call must leave by throwing ExitRequest; the screen belongs to the station and can
    // still be read afterwards.
    ErrorRecovery(d.p, 13);
    FAIL() << "the program should have ended";
  } catch (const platform::ExitRequest& end) {
    EXPECT_EQ(end.code, 1);
  }
  EXPECT_TRUE(d.channels_closed) << "files and channels close before the prompt";
  const platform::Surface& s = d.tp.screen;
  SaveScreen(s, "diagnostic");
  EXPECT_EQ(s.TextRow(2).substr(0, 3), "***");
  // Each number is printed with a blank on both sides, hence the two blanks between 3 and 5.
  const char* expected[] = {
      "LM,PM: 3  5 ",
      "X,Y,X1,Y1 320  175.5  330  160 ",
      "A$ N0CALL>APRS:!3900.00N/07630.00W-",
      "c$ WIDE2-2",
      "ES$ In DoRcvPkt",
      "OOOPS! ERR number  13   Hit ENTER to end VANTRO",
  };
  // Rows 3 to 8, compared only over the expected length because screen rows are padded with
  // blanks.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s.TextRow(3 + i).substr(0, std::string(expected[i]).size()), expected[i]);
  }
  // Under the prompt, the rows being free: the next key and the GPS sentence being read.
  EXPECT_EQ(s.TextRow(9).substr(0, 6), "Key$ h");
  EXPECT_EQ(s.TextRow(10).substr(0, 43), "GPS$ $GPGLL,3900.000,N,07630.000,W,120000,A");
  EXPECT_EQ(d.p.core.ErrorFlag, 13);
}

TEST(ErrorRecovery, OutOfMemoryEndsWithItsOwnAdvice) {
  Diagnostic d;
  // RunStep turns bad_alloc into error 7. Diagnostic is used for its keyboard, which supplies the
  // Enter that the prompt waits for.
  EXPECT_THROW(RunStep(d.p, [] { throw std::bad_alloc(); }), platform::ExitRequest);
  const platform::Surface& s = d.tp.screen;
  EXPECT_EQ(s.TextRow(3).substr(0, 45), "OUT OF MEMORY!  TRY ELIMINATING SOME TSR's...");
  const std::string prompt = "OOOPS! ERR number  7   Hit ENTER to end VANTRO";
  // The prompt follows the advice directly on row 4, where the unknown error has its variables
  // first and the prompt on row 8.
  EXPECT_EQ(s.TextRow(4).substr(0, prompt.size()), prompt);
}

}  // namespace
}  // namespace vantro
