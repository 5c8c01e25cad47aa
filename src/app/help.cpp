// The help pages.
#include "app/help.h"

#include <algorithm>
#include <cmath>

#include "core/display.h"
#include "core/errors.h"
#include "core/menu.h"
#include "core/program.h"

namespace vantro {

namespace {

// Splits a help text into lines of at most 80 columns and shows them a screenful at a time.
// ShowHelp matches the menu answer to a row of kPages and hands it to ShowHelpFile, which reads
// the file, has HelpLines cut it up, and draws frame, text and footer before waiting for a key.
// Nothing is kept between calls; ShowHelp leaves a space in PendingInput so that the map comes
// back.
constexpr int kColumns = 80;
constexpr int kTitleColour = 9;
constexpr int kFooterColour = 14;
constexpr int kFirstTextRow = 4;
constexpr char kEsc = 27;

struct HelpPage {
  char key;
  std::string_view file;
  std::string_view title;
};

// The keys must stay the initials of the choices in kHelpMenuText, and the K row must stay because
// an empty answer selects it.
constexpr HelpPage kPages[] = {
    {'K', "KEYS.TXT", "THE COMMAND KEYS"},     {'M', "MENUS.TXT", "THE MENUS"},
    {'L', "LISTS.TXT", "THE LIST SCREENS"},    {'S', "STATUS.TXT", "THE STATUS LINES"},
    {'D', "DIGIPATH.TXT", "DIGIPEATER PATHS"},
};

void HelpFrame(Program& p, std::string_view title) {
  platform::Surface& s = p.io.screen;
  if (s.page_count() > 1) s.SetPages(0, 0);
  s.Colour(p.core.TextColour, p.core.BackColour);
  s.Cls(p.core.BackColour);
  p.core.DisplayPage = "HELP";
  s.Box(0, 0, 639, static_cast<int>(std::lround(2.3 * p.core.CharHeight)), kTitleColour, true);
  PrintText(p, 2, 3, " VANTRO HELP:  " + std::string(title) + " ");
}

}  // namespace

std::vector<std::string> HelpLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  auto finish = [&] {
    if (line.size() > kColumns) line.resize(kColumns);
    lines.push_back(line);
    line.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') continue;
    if (c == '\n') {
      finish();
    } else if (c == '\t') {
      // Fills up to the next multiple of 8: a line of 3 characters gets 5 spaces, one of 8 gets 8.
      line.append(8 - line.size() % 8, ' ');
    } else if (static_cast<unsigned char>(c) >= ' ') {
      line += c;
    }
  }
  if (!line.empty()) finish();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

void ShowHelpFile(Program& p, std::string_view name, std::string_view title) {
  const std::string path = "README\\" + std::string(name);
  const std::optional<std::string> text = p.io.files.ReadAll(path);
  if (!text) {
    FileError(p, path, kErrFileNotFound);
    return;
  }
  const std::vector<std::string> lines = HelpLines(*text);
  // On 25 rows this gives 19 lines a page, so 20 lines need (20 + 18) / 19 = 2 pages. An empty
  // file still shows one page.
  const int per_page = std::max(p.core.ScreenRows - 2 - kFirstTextRow, 1);
  const int pages = std::max(1, (static_cast<int>(lines.size()) + per_page - 1) / per_page);
  for (int page = 0; page < pages; ++page) {
    HelpFrame(p, title);
    for (int i = 0; i < per_page; ++i) {
      const size_t n = static_cast<size_t>(page * per_page + i);
      if (n >= lines.size()) break;
      PrintText(p, kFirstTextRow + i, 1, lines[n]);
    }
    const bool last = page + 1 == pages;
    std::string footer =
        "  Page " + std::to_string(page + 1) + " of " + std::to_string(pages) +
        (last ? ".  Hit any key to go on..." : ".  Any key for more, Esc to stop.");
    // Padding to the full width overwrites whatever the row held before.
    footer.resize(kColumns, ' ');
    const int row = MenuRow(p);
    PrintText(p, row, 1, footer);
    FrameRow(p, row, kFooterColour);
    if (WaitForKey(p) == std::string(1, kEsc)) break;
  }
}

void ShowHelp(Program& p) {
  const std::string answer = Menu(p, kHelpMenuText);
  for (const HelpPage& page : kPages) {
    if (answer.empty() ? page.key == 'K' : answer[0] == page.key && answer.size() == 1) {
      ShowHelpFile(p, page.file, page.title);
      // Back to the map once the pages are read.
      p.core.PendingInput = " ";
      return;
    }
  }
}

void DigipeaterHelp(Program& p) {
  ShowHelpFile(p, "DIGIPATH.TXT", "DIGIPEATER PATHS");
}

}  // namespace vantro
