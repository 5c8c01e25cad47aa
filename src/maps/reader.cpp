// Number, text and rest-of-line items of the map list and map files.
#include "maps/reader.h"

#include <charconv>
#include <cmath>

namespace vantro {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

}  // namespace

// The reader keeps a view, not a copy, so the caller's text must outlive it.
MapTextReader::MapTextReader(std::string_view text) : text_(text) {
  const size_t eof_mark = text_.find('\x1a');
  if (eof_mark != std::string_view::npos) text_ = text_.substr(0, eof_mark);
}

bool MapTextReader::AtLineEnd() const {
  return !AtEnd() && (text_[pos_] == '\r' || text_[pos_] == '\n');
}

void MapTextReader::SkipLineEnd() {
  if (AtEnd()) return;
  if (text_[pos_] == '\r') {
    ++pos_;
    if (!AtEnd() && text_[pos_] == '\n') ++pos_;
  } else if (text_[pos_] == '\n') {
    ++pos_;
  }
}

void MapTextReader::SkipBlanks() {
  while (!AtEnd() && IsBlank(text_[pos_])) ++pos_;
}

void MapTextReader::SkipBlanksAndLineEnds() {
  while (!AtEnd() && (IsBlank(text_[pos_]) || AtLineEnd())) ++pos_;
}

bool MapTextReader::OnlySpaceLeft() const {
  for (size_t i = pos_; i < text_.size(); ++i)
    if (!IsBlank(text_[i]) && text_[i] != '\r' && text_[i] != '\n') return false;
  return true;
}

int MapTextReader::LineAt(size_t pos) const {
  int line = 1;
  for (size_t i = 0; i < pos && i < text_.size(); ++i) {
    if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n')))
      ++line;
  }
  return line;
}

// On kEnd and kBad `value` keeps what the caller put there. A bad item is still consumed with its
// terminator, so reading can go on behind it.
MapTextReader::Item MapTextReader::Number(float& value) {
  SkipBlanksAndLineEnds();
  if (AtEnd()) return Item::kEnd;
  const size_t start = pos_;
  while (!AtEnd() && text_[pos_] != ',' && !IsBlank(text_[pos_]) && !AtLineEnd()) ++pos_;
  std::string_view token = text_.substr(start, pos_ - start);

  // The terminator: a comma or a line end goes with the number, also after blanks.
  SkipBlanks();
  if (!AtEnd() && text_[pos_] == ',')
    ++pos_;
  else
    SkipLineEnd();

  // Blanks and line ends are already skipped, so an empty token means the item began at a comma:
  // "5,,7" reads as 5, 0, 7.
  if (token.empty()) {
    value = 0;
    return Item::kOk;
  }
  // from_chars does not accept a leading plus sign.
  if (token.front() == '+') token.remove_prefix(1);
  double parsed = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), parsed);
  // from_chars stops quietly at the first character it can't use, so "12N" is caught only by
  // comparing `end`. It also accepts "inf" and "nan", and the size limit keeps the cast to float
  // in range.
  if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(parsed) ||
      std::fabs(parsed) > 3.4e38) {
    // Only the first fault is kept. The line is taken from `start` because `pos_` may already be
    // on the next line.
    if (bad_line_ == 0) bad_line_ = LineAt(start);
    return Item::kBad;
  }
  value = static_cast<float>(parsed);
  return Item::kOk;
}

bool MapTextReader::Text(std::string& value, size_t width) {
  SkipBlanksAndLineEnds();
  if (AtEnd()) return false;
  if (text_[pos_] == '"') {
    // Commas and line ends inside the quotes belong to the text; without a closing quote it runs
    // to the end of the input.
    const size_t start = ++pos_;
    while (!AtEnd() && text_[pos_] != '"') ++pos_;
    value.assign(text_.substr(start, pos_ - start));
    if (!AtEnd()) ++pos_;  // the closing quote
    SkipBlanks();
    if (!AtEnd() && text_[pos_] == ',')
      ++pos_;
    else
      SkipLineEnd();
  } else {
    const size_t start = pos_;
    while (!AtEnd() && text_[pos_] != ',' && !AtLineEnd()) ++pos_;
    value.assign(text_.substr(start, pos_ - start));
    if (!AtEnd() && text_[pos_] == ',')
      ++pos_;
    else
      SkipLineEnd();
  }
  value.resize(width, ' ');
  return true;
}

std::string MapTextReader::RestOfLine() {
  const size_t start = pos_;
  while (!AtEnd() && !AtLineEnd()) ++pos_;
  std::string line(text_.substr(start, pos_ - start));
  // At the end of the text this returns an empty string, just as for an empty line, so loops must
  // test AtEnd.
  SkipLineEnd();
  return line;
}

}  // namespace vantro
