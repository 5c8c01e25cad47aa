// A fresh station on the test fakes for the persistence tests, with a keyboard that types
// prepared answers and notes what the screen asked when each answer began.
#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/screen_output.h"
#include "core/program.h"
#include "platform/headless/fakes.h"

namespace vantro::testing {

// Thrown when the program asks for more than the test prepared; the test then fails instead
// of waiting for ever.
struct OutOfAnswers {
  std::string asked;
};

class AnswerKeyboard : public platform::Keyboard {
 public:
  explicit AnswerKeyboard(const platform::Surface& screen) : screen_(screen) {}

  // A typed answer and Enter; the prompt line is noted when its first key is read.
  void Answer(std::string_view text) { entries_.push_back({std::string(text) + "\r", true}); }
  // One key with no Enter (a menu answer); the menu row is noted.
  void Key(std::string_view key) { entries_.push_back({std::string(key), false}); }
  bool done() const { return entries_.empty(); }

  std::string ReadKey() override {
    if (entries_.empty()) throw OutOfAnswers{Trim(screen_.TextRow(screen_.text_rows() - 2))};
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

  // What the prompt line (or, for a key, the menu row) showed as each answer began, without
  // the typing mark, and the whole text screen then.
  std::vector<std::string> asked;
  std::vector<std::string> screens;

  // Row `row` of the text screen noted for answer `n`.
  std::string ScreenRow(size_t n, int row) const {
    return screens.at(n).substr(static_cast<size_t>(row - 1) * 81, 80);
  }

  static std::string Trim(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
  }

 private:
  struct Entry {
    std::string text;
    bool typed;
    size_t pos = 0;
    bool noted = false;
  };
  const platform::Surface& screen_;
  std::deque<Entry> entries_;
};

struct Station {
  // The working directory holds the small fixture map list and its maps, and the station's
  // three folders.
  explicit Station(platform::DisplayCaps caps = {})
      : tp(caps),
        keys(tp.screen),
        platform{tp.screen, keys,    tp.clock, tp.speaker, tp.files,
                 tp.shell,  tp.host, tp.ports, tp.random},
        p(platform) {
    std::filesystem::copy(std::filesystem::path(VANTRO_FIXTURES) / "maps", tp.dir,
                          std::filesystem::copy_options::recursive);
    for (const char* folder : {"BAKS", "HSTS", "LOGS"})
      std::filesystem::create_directory(tp.dir / folder);
  }

  void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(tp.dir / name, std::ios::binary) << content;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(tp.dir / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(tp.dir / name); }

  platform::TestPlatform tp;
  AnswerKeyboard keys;
  platform::Platform platform;
  Program p;
};

// A text split into its CR LF lines (the last line needs no end).
inline std::vector<std::string> CrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace vantro::testing
