// Small text helpers shared by the whole program.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace vantro {

// The text in upper case (bytes above 127 unchanged).
inline std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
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
