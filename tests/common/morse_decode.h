// multimon-ng's Morse decoder, run for real as an independent listener: raw 16-bit samples at
// 22050 a second are decoded by `multimon-ng -a MORSE_CW`; a WAV file is turned into such
// samples by sox first.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace vantro::testing {

inline bool MorseDecoderAvailable() {
  return std::system("command -v multimon-ng >/dev/null 2>&1 && command -v sox >/dev/null 2>&1") ==
         0;
}

// The text multimon-ng hears in a file of raw samples, with blanks at either end removed;
// nullopt when it could not run.
inline std::optional<std::string> DecodeMorseRaw(const std::string& raw_path) {
  const std::string decode = "multimon-ng -q -t raw -a MORSE_CW '" + raw_path + "' 2>/dev/null";
  FILE* pipe = popen(decode.c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  if (pclose(pipe) != 0) return std::nullopt;
  const size_t first = output.find_first_not_of(" \r\n");
  const size_t last = output.find_last_not_of(" \r\n");
  return first == std::string::npos ? "" : output.substr(first, last - first + 1);
}

// The same for a WAV file.
inline std::optional<std::string> DecodeMorseWav(const std::string& wav_path) {
  char raw_name[] = "/tmp/vantro-morse-XXXXXX";
  const int fd = mkstemp(raw_name);
  if (fd < 0) return std::nullopt;
  close(fd);
  const std::string convert = "sox '" + wav_path +
                              "' -t raw -e signed-integer -b 16 -c 1 -r 22050 '" + raw_name +
                              "' 2>/dev/null";
  std::optional<std::string> heard;
  if (std::system(convert.c_str()) == 0) heard = DecodeMorseRaw(raw_name);
  std::remove(raw_name);
  return heard;
}

}  // namespace vantro::testing
