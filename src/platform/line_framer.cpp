// The line framer.
#include "platform/line_framer.h"

#include <algorithm>

namespace vantro::platform {

namespace {

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// Text handed out is let go once it is most of what is kept, so that each line costs its own
// length and the buffer never grows past twice what waits in it.
constexpr size_t kCompactFrom = 4096;

}  // namespace

void LineFramer::Take(std::string_view text) {
  const size_t most = limits_.most_line;
  const bool drop_whole = limits_.long_line == LineLimits::LongLine::kDrop;
  for (size_t i = 0; i < text.size();) {
    if (IsLineEnd(text[i])) {
      // The end of a line dropped whole goes with it.
      if (!(dropping_ && drop_whole)) text_ += text[i];
      dropping_ = false;
      tail_ = 0;
      ++i;
      continue;
    }
    // The text up to the next line end: kept up to the cap, the rest of the line dropped.
    size_t end = i;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    const size_t run = end - i;
    if (dropping_) {
      dropped_characters_ += static_cast<long>(run);
    } else if (tail_ + run <= most) {
      text_.append(text.substr(i, run));
      tail_ += run;
    } else if (drop_whole) {
      dropped_characters_ += static_cast<long>(tail_ + run);
      text_.resize(text_.size() - tail_);
      tail_ = 0;
      dropping_ = true;
      ++dropped_lines_;
    } else {
      const size_t kept = most - std::min(tail_, most);
      text_.append(text.substr(i, kept));
      tail_ += kept;
      dropping_ = true;
      ++cut_lines_;
      dropped_characters_ += static_cast<long>(run - kept);
    }
    i = end;
  }
}

size_t LineFramer::Room() const {
  const size_t kept = text_.size() - head_;
  return kept >= limits_.most_pending ? 0 : limits_.most_pending - kept;
}

size_t LineFramer::LineEnd() const {
  size_t start = head_;
  if (limits_.lf_at_start_ends_nothing) {
    while (start < text_.size() && text_[start] == '\n') ++start;
  }
  for (size_t i = start; i < text_.size(); ++i) {
    if (IsLineEnd(text_[i])) return i;
  }
  return std::string::npos;
}

bool LineFramer::Next(std::string& line, bool* text_follows) {
  const size_t end = LineEnd();
  if (end == std::string::npos) return false;
  size_t start = head_;
  if (limits_.lf_at_start_ends_nothing) {
    while (start < end && text_[start] == '\n') ++start;
  }
  line.assign(text_, start, end - start);
  if (text_follows) {
    *text_follows = end + 1 < text_.size() && !IsLineEnd(text_[end + 1]);
  }
  head_ = end + 1;
  Compact();
  return true;
}

std::string LineFramer::TakeAll() {
  std::string all(Pending());
  Clear();
  return all;
}

bool LineFramer::HasText() const {
  return Pending().find_first_not_of('\n') != std::string_view::npos;
}

void LineFramer::DropFront(size_t n) {
  head_ = std::min(text_.size(), head_ + n);
  tail_ = std::min(tail_, text_.size() - head_);
  Compact();
}

void LineFramer::PutBack(std::string_view text) {
  text_.insert(head_, text);
  const size_t last_end = Pending().find_last_of("\r\n");
  tail_ =
      last_end == std::string_view::npos ? text_.size() - head_ : Pending().size() - last_end - 1;
}

bool LineFramer::Rubout() {
  if (tail_ == 0) return false;
  text_.pop_back();
  --tail_;
  return true;
}

void LineFramer::Clear() {
  text_.clear();
  head_ = 0;
  tail_ = 0;
}

void LineFramer::Compact() {
  if (head_ == text_.size()) {
    text_.clear();
    head_ = 0;
  } else if (head_ >= kCompactFrom && head_ >= text_.size() / 2) {
    text_.erase(0, head_);
    head_ = 0;
  }
}

}  // namespace vantro::platform
