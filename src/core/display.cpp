// Framed notices and messages.
#include "core/display.h"

#include <string>

#include "core/program.h"

namespace vantro {

namespace {

constexpr int kColumns = 80;
constexpr int kScreenRight = 639;
constexpr int kNoticeColumn = 60;
constexpr int kNoticeLeft = 404;

constexpr int kReportColour = 12;
// Once this many reports wait, one from a new source is dropped.
constexpr size_t kMostHeldReports = 8;

std::string Padded(std::string_view text) {
  // Cut first, then filled with blanks, so the row is exactly 80 characters and a short message
  // wipes out the end of a longer one before it.
  std::string row(text.substr(0, std::min<size_t>(text.size(), kColumns)));
  row.resize(kColumns, ' ');
  return row;
}

// What a report is about: its text up to the first ":" ("COM1", "kiss-tcp"), blanks dropped;
// the whole text when it has none.
std::string_view ReportSource(std::string_view text) {
  // For a text that is empty or all blanks the search gives npos; the min turns that into the
  // text's size, since substr throws on a start past the end.
  text = text.substr(std::min(text.find_first_not_of(' '), text.size()));
  return text.substr(0, text.find(':'));
}

// Queues a report; true when it is the one to show now.
bool QueueReport(std::deque<std::string>& held, std::string_view text) {
  for (size_t i = 0; i < held.size(); ++i) {
    // The newer text keeps the older one's place in the queue. With "COM1: a" and "kiss-tcp: b"
    // held, "COM1: c" replaces the front one and is shown now, while "kiss-tcp: d" stays second
    // and waits.
    if (ReportSource(held[i]) == ReportSource(text)) {
      held[i] = std::string(text);
      return i == 0;
    }
  }
  // Tested after the search, so a source already in a full queue can still update its report.
  if (held.size() >= kMostHeldReports) return false;
  held.emplace_back(text);
  return held.size() == 1;
}

}  // namespace

void FrameRow(Program& p, int row, int colour) {
  p.io.screen.Box(0, RowTop(p, row), kScreenRight, RowBottom(p, row), colour, false);
}

void ClearTextPage(Program& p) {
  platform::Surface& s = p.io.screen;
  if (s.page_count() > 1) s.SetPages(0, 0);
  s.Colour(p.core.TextColour, p.core.BackColour);
  s.Cls(p.core.BackColour);
}

void ShowNotice(Program& p, std::string_view text, int colour) {
  p.io.screen.PrintAt(1, kNoticeColumn, text);
  p.io.screen.Box(kNoticeLeft, 0, kScreenRight, p.core.CharHeight, colour, false);
}

void ShowMessage(Program& p, std::string_view text, int colour) {
  const int row = p.core.ScreenRows;
  p.io.screen.PrintAt(row, 1, Padded(text));
  FrameRow(p, row, colour);
}

void HoldReport(Program& p, std::string_view text) {
  if (QueueReport(p.core.HeldReports, text)) ShowMessage(p, text, kReportColour);
}

void ShowReport(Program& p, std::string_view text) {
  // With nothing held the text is drawn but not queued, so ShowHeldReport will not bring it back
  // once something draws over it.
  if (p.core.HeldReports.empty()) {
    ShowMessage(p, text, kReportColour);
  } else {
    HoldReport(p, text);
  }
}

void ShowHeldReport(Program& p) {
  const std::deque<std::string>& held = p.core.HeldReports;
  if (held.empty()) return;
  // Compared in padded form, as ShowMessage wrote it, so the row is drawn again only when its text
  // has changed.
  if (p.io.screen.TextRow(p.core.ScreenRows) != Padded(held.front())) {
    ShowMessage(p, held.front(), kReportColour);
  }
}

void ReportSeen(Program& p) {
  // Only the queue changes here; the next report appears when ShowHeldReport next runs.
  if (!p.core.HeldReports.empty()) p.core.HeldReports.pop_front();
}

}  // namespace vantro
