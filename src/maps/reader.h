// Reading the map list and the map files: a stream of number, text and rest-of-line items that
// run on across line ends, as both files are written.
//
// - A number skips leading blanks and line ends and ends at a comma, a blank or a line end.  A
//   comma or line end right after it (blanks between allowed) is consumed with it, so that
//   "39.5 , 96" and "39.5,96" read alike.
// - A text skips leading blanks and line ends; a text in double quotes runs to the closing
//   quote, any other ends at a comma or a line end, which is consumed.
// - A rest-of-line item is everything up to the next line end, which it consumes.  Read after a
//   number that ended at a comma it is the rest of that line; after a number that ended at a
//   line end it is the whole next line.
// Line ends are CR LF, a lone CR or a lone LF.  A DOS end-of-file mark (Ctrl-Z) ends the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantro {

class MapTextReader {
 public:
  explicit MapTextReader(std::string_view text);

  enum class Item {
    kOk,
    kEnd,  // nothing but blanks and line ends was left: the item is missing
    kBad,  // the item is not a number
  };

  // A number item.  An empty one (two commas in a row) is 0.
  Item Number(float& value);
  // A text item, blank-padded or cut to `width` characters.  False when nothing is left.
  bool Text(std::string& value, size_t width);
  std::string RestOfLine();

  // True when every character has been read.
  bool AtEnd() const { return pos_ >= text_.size(); }
  // True when only blanks and line ends are left.
  bool OnlySpaceLeft() const;
  // The 1-based line of the first item that was not a number; 0 when there was none.
  int BadLine() const { return bad_line_; }

 private:
  bool AtLineEnd() const;
  void SkipLineEnd();
  void SkipBlanks();
  void SkipBlanksAndLineEnds();

  int LineAt(size_t pos) const;

  std::string_view text_;
  size_t pos_ = 0;
  int bad_line_ = 0;
};

}  // namespace vantro
