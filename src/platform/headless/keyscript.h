// Key scripts: a typist's session written down, one token a line, played into the program.
//
//   hello            types h, e, l, l, o one key at a time
//   <Enter>          one named key (<Esc> <Tab> <Bksp> <Space> <F1>..<F10> <Up> <Down> <Left>
//                    <Right> <PgUp> <PgDn> <Home> <End> <Ins> <Del> <Ctrl-PgUp> <Ctrl-PgDn>
//                    <Alt-A>..<Alt-Z> <Ctrl-A>..<Ctrl-Z>)
//   <wait 2.5>       no key for that many seconds of the program's clock
//   <shot FILE>      a PNG of the shown page now
//   <dump FILE>      the text grid now
//   <quit>           the normal program end
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace vantro::platform {

class Clock;
class Surface;

struct ScriptStep {
  enum Kind { Key, Wait, Shot, Dump, Quit };
  Kind kind = Key;
  std::string text;    // the key for Key, the file for Shot and Dump
  double seconds = 0;  // for Wait
  bool operator==(const ScriptStep&) const = default;
};

// The key text of a named key token without its brackets ("Enter", "Ctrl-PgUp", "Alt-X"),
// names compared ignoring case; nothing when the name is unknown.
std::optional<std::string> NamedKey(std::string_view name);

// Parses a whole script.  On a bad line returns nothing and sets *error to
// "NAME line N: ..." where NAME is `source_name`.
std::optional<std::vector<ScriptStep>> ParseKeyScript(std::string_view text,
                                                      const std::string& source_name,
                                                      std::string* error);
// Reads and parses a script file.
std::optional<std::vector<ScriptStep>> LoadKeyScript(const std::string& path, std::string* error);

// Plays a script: one key per ReadKey, waits measured on the program's clock, screenshots and
// dumps of `screen` taken in order, <quit> thrown as ExitRequest.  After the last step no more
// keys come.
class ScriptKeyboard : public Keyboard {
 public:
  ScriptKeyboard(std::vector<ScriptStep> steps, const Clock& clock, const Surface& screen);
  std::string ReadKey() override;
  // Seconds until the next key (or other step) is due: 0 when one is ready now, a negative
  // value when the script is over.
  double NextStepIn() const;
  bool finished() const { return steps_.empty(); }
  // Counts ReadKey calls, so a host can tell whether the program looked since it last woke.
  uint64_t reads() const { return reads_; }

 private:
  // Runs the steps that are not keys at the front of the script while they are due.
  void RunDueSteps();
  double Now() const;

  std::deque<ScriptStep> steps_;
  const Clock& clock_;
  const Surface& screen_;
  std::optional<double> wait_until_;  // the end of the <wait> in progress, on Now()
  mutable double last_reading_ = 0;   // for carrying the clock over midnight
  mutable double day_offset_ = 0;
  uint64_t reads_ = 0;
};

}  // namespace vantro::platform
