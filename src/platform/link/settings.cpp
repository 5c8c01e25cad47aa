// Reading the link settings from ports-file lines.
#include "platform/link/settings.h"
#include "platform/text.h"

#include <algorithm>
#include <cctype>

namespace vantro::platform::link {

namespace {

// Empty text is refused as well, because the callers hand accepted text to std::stoi, which throws
// when it finds no digits.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A filter goes into the login line as it is: it must stay one line of printable text.
bool ValidFilter(std::string_view text) {
  // Empty text passes, so "APRSIS_FILTER=" clears a filter set by an earlier line.
  for (char c : text) {
    if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') return false;
  }
  return text.size() <= 400;
}

}  // namespace

bool ValidPasscode(std::string_view text) {
  if (text == "-1") return true;
  // The length test must come before std::stoi: five digits reach at most 99999, which fits an
  // int, while a longer run could throw. "32768" passes the length test and fails the comparison.
  return AllDigits(text) && text.size() <= 5 && std::stoi(std::string(text)) <= 32767;
}

namespace {

// A count from 1 to 999 for a rate limit.
bool TakeCount(std::string_view value, int* out) {
  // Three digits cap the count at 999; "000" gets through here and is refused below as zero.
  if (!AllDigits(value) || value.size() > 3) return false;
  const int n = std::stoi(std::string(value));
  if (n <= 0) return false;
  *out = n;
  return true;
}

}  // namespace

// The result tells whether the key is known, not whether the value was good: a bad value still
// returns true, keeps the old setting and fills *error unless error is null.
bool LinkSettings::TakeIgate(const std::string& key, std::string_view value, std::string* error) {
  if (key == "APRSIS") {
    // The prefix is 8 characters long, so at least one more must follow it; host and port are not
    // taken apart here.
    if (value.starts_with("aprs-is:") && value.size() > 8 &&
        std::all_of(value.begin(), value.end(), [](char c) { return c > ' ' && c < 127; })) {
      InternetLink = std::string(value);
    } else if (error) {
      *error = "APRSIS must be aprs-is:HOST[:PORT]";
    }
    return true;
  }
  if (key == "IGATE_TX") {
    const std::string v = Upper(value);
    if (v == "ON" || v == "OFF") {
      IgateTx = v == "ON";
    } else if (error) {
      *error = "IGATE_TX must be ON or OFF";
    }
    return true;
  }
  int* count = key == "IGATE_TX_PER_MINUTE"      ? &IgateTxPerMinute
               : key == "IGATE_TX_PER_5_MINUTES" ? &IgateTxPerFiveMinutes
                                                 : nullptr;
  if (!count) return false;
  if (!TakeCount(value, count) && error) *error = key + " must be a number from 1 to 999";
  return true;
}

bool LinkSettings::Take(std::string_view line, std::string* error) {
  // Only the first '=' separates, so a value may itself contain '='.
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string key = Upper(Trim(line.substr(0, eq)));
  const std::string_view value = Trim(line.substr(eq + 1));
  if (key == "APRSIS_PASSCODE") {
    if (ValidPasscode(value)) {
      AprsIsPasscode = Secret(std::string(value));
    } else if (error) {
      *error = "APRSIS_PASSCODE must be a number from 0 to 32767, or -1";
    }
    return true;
  }
  if (key == "APRSIS_FILTER") {
    if (ValidFilter(value)) {
      AprsIsFilter = std::string(value);
    } else if (error) {
      *error = "APRSIS_FILTER must be one line of printable text";
    }
    return true;
  }
  if (key == "APRSIS_RANGE") {
    if (AllDigits(value) && value.size() <= 5 && std::stoi(std::string(value)) > 0) {
      AprsIsRangeKm = std::stoi(std::string(value));
    } else if (error) {
      *error = "APRSIS_RANGE must be a number of kilometres";
    }
    return true;
  }
  // False from here means that neither function knows the key.
  return TakeIgate(key, value, error);
}

}  // namespace vantro::platform::link
