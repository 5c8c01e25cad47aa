// The keyboard of a test station.  Keys come, in this order, from the answers and keys the
// test prepared, from a key source the test sets, and from the scripted keyboard; what happens
// when all of them are empty is the test's choice.  The keyboard notes the screen as the
// program asks: the prompt line as each prepared answer begins, the whole text screen then and
// before every key taken, the last frame, and each menu offered on the bottom row.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/fakes.h"
#include "platform/surface.h"

namespace vantro::testing {

// Thrown when the program asks for more than the test prepared; the test then fails instead
// of waiting for ever.
struct OutOfAnswers {
  std::string asked;
};

class NotingKeyboard : public platform::Keyboard {
 public:
  // When every key is used up: no key (a menu times out), the window closes (a typed answer is
  // cancelled), or OutOfAnswers is thrown.
  enum class WhenOut { kNoKey, kCloseWindow, kFail };

  NotingKeyboard(platform::ScriptedKeyboard& scripted, const platform::Surface& screen,
                 platform::FakeHost& host)
      : scripted_(scripted), screen_(screen), host_(host) {}

  // A typed answer and Enter; the prompt line is noted when its first key is read.
  void Answer(std::string_view text) { entries_.push_back({std::string(text) + "\r", true}); }
  // One key with no Enter (a menu answer, an extended key); the menu row is noted.
  void Key(std::string_view key) { entries_.push_back({std::string(key), false}); }
  // Takes back the last answer or key prepared.
  void DropLast() { entries_.pop_back(); }
  bool done() const { return entries_.empty(); }

  std::string ReadKey() override {
    if (on_ask) on_ask();
    NoteMenu();
    std::string key = NextKey();
    if (!key.empty() && note_screens) {
      seen.push_back(screen_.TextDump());
      last_frame = screen_.Render();
    }
    return key;
  }

  // Keys from here (when set) once the prepared ones are used, instead of the scripted keyboard.
  std::function<std::string()> source;
  // Called each time the program looks for a key, before one is taken.
  std::function<void()> on_ask;
  WhenOut when_out = WhenOut::kNoKey;
  bool note_screens = true;  // off where many keys are read (the fuzz targets)

  // What the prompt line (or, for a key, the menu row) showed as each prepared answer began,
  // without the typing mark, and the whole text screen then.
  std::vector<std::string> asked;
  std::vector<std::string> screens;
  // The text screen before each key taken, and the screen when the last key was taken.
  std::vector<std::string> seen;
  platform::Frame last_frame;
  // The bottom row each time the program asked with a new one shown there, and the colour of
  // the pixel above it then (the top edge of a menu's frame).
  std::vector<std::string> menus;
  std::vector<int> menu_edges;
  // How often the program asked after every key was used up.
  int starved = 0;

  // Row `row` of the text screen noted for prepared answer `n`.
  std::string ScreenRow(size_t n, int row) const {
    return screens.at(n).substr(static_cast<size_t>(row - 1) * 81, 80);
  }
  // Text without its leading and trailing blanks.
  static std::string Trim(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
  }

 private:
  struct Entry {
    std::string text;
    bool typed;
    size_t pos = 0;
    bool noted = false;
  };

  void NoteMenu() {
    std::string bottom = screen_.TextRow(screen_.text_rows());
    while (!bottom.empty() && bottom.back() == ' ') bottom.pop_back();
    if (bottom.empty() || (!menus.empty() && menus.back() == bottom)) return;
    menus.push_back(bottom);
    menu_edges.push_back(
        screen_.Point(screen_.width() / 2, (screen_.text_rows() - 1) * screen_.char_height()));
  }

  std::string NextKey() {
    if (!entries_.empty()) return FromEntries();
    std::string key = source ? source() : scripted_.ReadKey();
    if (key.empty() && !source && scripted_.empty()) Starve();
    return key;
  }

  std::string FromEntries() {
    Entry& e = entries_.front();
    if (!e.noted) {
      const int row = e.typed ? screen_.text_rows() - 2 : screen_.text_rows();
      std::string shown = Trim(screen_.TextRow(row));
      if (e.typed && shown.ends_with("_")) shown = Trim(shown.substr(0, shown.size() - 1));
      asked.push_back(shown);
      screens.push_back(screen_.TextDump());
      e.noted = true;
    }
    if (!e.typed) {
      std::string key = e.text;
      entries_.pop_front();
      return key;
    }
    std::string key(1, e.text[e.pos++]);
    if (e.pos == e.text.size()) entries_.pop_front();
    return key;
  }

  void Starve() {
    ++starved;
    if (when_out == WhenOut::kCloseWindow) host_.close_requested = true;
    if (when_out == WhenOut::kFail)
      throw OutOfAnswers{Trim(screen_.TextRow(screen_.text_rows() - 2))};
  }

  platform::ScriptedKeyboard& scripted_;
  const platform::Surface& screen_;
  platform::FakeHost& host_;
  std::deque<Entry> entries_;
};

}  // namespace vantro::testing
