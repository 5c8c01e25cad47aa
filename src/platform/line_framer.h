// Lines out of a stream of text: the TNC's monitored lines, an APRS-IS server's lines, gpsd's
// reports and the bytes the program types to the emulated TNC all arrive as text ended by a
// carriage return or a line feed.  The framer keeps what has arrived, hands out one complete
// line at a time, and holds every line to a cap: an over-long line is cut (its first
// characters kept) or dropped whole, and either is counted.  Handing out a line costs the
// length of that line, however much waits behind it, and the text kept can be capped too.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace vantro::platform {

struct LineLimits {
  enum class LongLine {
    kCut,   // the line keeps its first `most_line` characters; the rest up to its end goes
    kDrop,  // the whole line goes, its line end too
  };
  size_t most_line = 512;
  LongLine long_line = LongLine::kCut;
  // Text taken beyond this waits where it is (Room() is 0); the caller leaves it in its port.
  size_t most_pending = std::numeric_limits<size_t>::max();
  // A line feed at the start of a line is the tail of a CR LF pair (or a blank line) and ends
  // nothing; otherwise every CR and every LF ends a line, an empty one too.
  bool lf_at_start_ends_nothing = true;
};

class LineFramer {
 public:
  explicit LineFramer(LineLimits limits = {}) : limits_(limits) {}
  // New caps from the next character on (what is kept stays).
  void SetLimits(LineLimits limits) { limits_ = limits; }

  // Adds text, holding each line to the line cap.  The pending cap is the caller's to ask
  // about (Room()) before it reads its port; text given here is always taken.
  void Take(std::string_view text);
  // How much more text may be read before the pending cap is reached.
  size_t Room() const;

  // The next complete line without its line end (and without the line feeds in front of it);
  // false when no line end has arrived yet.  `text_follows` (when given) tells whether text
  // followed the line end at once, not another line end.
  bool Next(std::string& line, bool* text_follows = nullptr);
  bool HasLine() const { return LineEnd() != std::string::npos; }
  // Everything kept, a partial line included, and the framer is empty.
  std::string TakeAll();

  // The text kept and not yet handed out, line ends included.
  std::string_view Pending() const { return std::string_view(text_).substr(head_); }
  bool Empty() const { return head_ == text_.size(); }
  // More than the line feeds left over from a CR LF pair.
  bool HasText() const;
  // Drops `n` characters from the front of what is kept.
  void DropFront(size_t n);
  // Puts text back in front of what is kept, to be handed out before it.
  void PutBack(std::string_view text);
  // The last character of the partial line goes (a typist's rubout); false when there is none.
  bool Rubout();
  void Clear();

  long dropped_characters() const { return dropped_characters_; }  // over-long lines' excess
  int cut_lines() const { return cut_lines_; }
  int dropped_lines() const { return dropped_lines_; }
  size_t partial_length() const { return tail_; }

 private:
  size_t LineEnd() const;
  void Compact();

  LineLimits limits_;
  std::string text_;
  size_t head_ = 0;        // text_ before this has been handed out
  size_t tail_ = 0;        // characters of the partial line at the end of text_
  bool dropping_ = false;  // the partial line reached its cap; drop up to its end
  long dropped_characters_ = 0;
  int cut_lines_ = 0;
  int dropped_lines_ = 0;
};

}  // namespace vantro::platform
