// Small text helpers shared by the whole program.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace vantro {

// The text in upper case: only "a" to "z" change (the program keeps the C locale, where
// toupper does the same; bytes above 127 stay as they are).
inline std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The text without white space at either end.
inline std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

inline bool StartsWith(std::string_view text, std::string_view head) {
  return text.starts_with(head);
}

inline bool EndsWith(std::string_view text, std::string_view tail) {
  return text.ends_with(tail);
}

}  // namespace vantro
