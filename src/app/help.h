// The help pages: short text files in the working directory's "README" folder, shown a screen
// at a time.  "?" and F1 offer the help menu; the U key shows the digipeater page first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vantro {

struct Program;

inline constexpr std::string_view kHelpMenuText = "HELP:  Keys, Menus, Lists, Status, Digipeaters";

// "?" and F1: the help menu, then the chosen page (the keys when no answer).
void ShowHelp(Program& p);
// The page about digipeater paths.
void DigipeaterHelp(Program& p);
// Shows the file README\name page by page: any key for the next page, Esc to stop.  A missing
// file is reported as any other.
void ShowHelpFile(Program& p, std::string_view name, std::string_view title);

// The lines of a help text, tabs expanded and cut to 80 columns.
std::vector<std::string> HelpLines(std::string_view text);

}  // namespace vantro
