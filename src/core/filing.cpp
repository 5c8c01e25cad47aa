// Names, whole-file reads and writes, listings and save notes of the station's files.
#include "core/filing.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>

#include "core/errors.h"
#include "core/menu.h"
#include "core/program.h"
#include "core/record.h"

namespace vantro {

namespace {

constexpr int kColumns = 80;
constexpr int kListingWidth = 16;
constexpr int kListingPerRow = 5;

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// The folder part of a name ("BAKS" of "BAKS\X.BK"); empty for a name in the working folder.
std::string_view FolderOf(std::string_view name) {
  const size_t cut = name.find_last_of("\\/");
  if (cut == std::string_view::npos) return {};
  return name.substr(0, cut);
}

}  // namespace

std::string InFolder(std::string_view folder, std::string_view name) {
  const bool drive = name.size() >= 2 && name[1] == ':';
  const bool as_given = !name.empty() && (IsSeparator(name[0]) || name[0] == '.');
  if (drive || as_given) return std::string(name);
  return std::string(folder) + "\\" + std::string(name);
}

std::string DiskName(std::string_view name) {
  return std::string(RightTrimmed(name));
}

std::optional<std::string> ReadTextFile(Program& p, std::string_view name) {
  const std::string disk = DiskName(name);
  if (p.io.files.Resolve(disk).empty()) {
    FileError(p, std::string(name), kErrBadFileName);
    return std::nullopt;
  }
  std::optional<std::string> text = p.io.files.ReadAll(disk);
  if (!text) FileError(p, std::string(name), kErrFileNotFound);
  return text;
}

namespace {

bool PutTextFile(Program& p, std::string_view name, std::string_view content, bool append) {
  const std::string disk = DiskName(name);
  platform::Files& files = p.io.files;
  int error = 0;
  if (files.Resolve(disk).empty()) {
    error = kErrBadFileName;
  } else if (const std::string_view folder = FolderOf(disk);
             !folder.empty() && !files.Exists(folder)) {
    error = kErrPathNotFound;
  } else if (!(append ? files.Append(disk, content) : files.WriteAtomic(disk, content))) {
    error = kErrBadFileNumber;
  }
  if (error != 0) FileError(p, std::string(name), error);
  return error == 0;
}

}  // namespace

bool WriteTextFile(Program& p, std::string_view name, std::string_view content) {
  return PutTextFile(p, name, content, false);
}

bool AppendTextFile(Program& p, std::string_view name, std::string_view content) {
  return PutTextFile(p, name, content, true);
}

std::string WriteFailureText(const Program& p, std::string_view folder) {
  const int error = p.io.files.last_error();
  std::string why;
  if (error == ENOSPC || error == EDQUOT) {
    why = "the disk is full";
  } else if (error == EROFS) {
    why = "the disk is read-only";
  } else if (error == EACCES || error == EPERM) {
    why = "the folder may not be written to";
  } else if (error != 0) {
    why = std::strerror(error);
  } else {
    why = "it cannot be written";
  }
  return p.io.files.Resolve(folder).string() + ": " + why;
}

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return lines;
}

int ShowListing(Program& p, std::string_view pattern, int first_row, int last_row) {
  std::vector<std::string> names = p.io.files.List(pattern);
  // Hidden files (the template's ".keep") are none of the station's files.
  std::erase_if(names, [](const std::string& name) { return name.starts_with('.'); });
  const int rows = std::max(last_row - first_row + 1, 1);
  const size_t room = static_cast<size_t>(rows * kListingPerRow);
  // When the names do not all fit, the last row says how many more there are.
  const size_t shown = names.size() <= room ? names.size() : room - kListingPerRow;
  int row = first_row;
  for (size_t i = 0; i < shown; i += kListingPerRow) {
    std::string line;
    for (size_t j = i; j < std::min(shown, i + kListingPerRow); ++j) {
      std::string cell = names[j].substr(0, kListingWidth - 1);
      cell.resize(kListingWidth, ' ');
      line += cell;
    }
    PrintText(p, row++, 1, line);
  }
  if (shown < names.size()) {
    PrintText(p, row++, 1, "... and " + std::to_string(names.size() - shown) + " more");
  }
  if (names.empty()) PrintText(p, row++, 1, "File not found");
  return row;
}

std::optional<double> NumberFrom(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const bool negative = text.front() == '-';
  if (text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  }
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ptr != end) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    const size_t e = text.find_first_of("eE");
    const bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
    const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
  }
  if (ec != std::errc()) return std::nullopt;
  return value;
}

float SingleValue(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

void Beep(Program& p) {
  if (p.core.BeepsOff != kOn) p.io.speaker.Beep();
}

void SaveNote(Program& p, std::string_view text, bool append) {
  const int row = p.core.ScreenRows;
  int col = 1;
  if (append) {
    col = static_cast<int>(RightTrimmed(p.io.screen.TextRow(row)).size()) + 1;
    if (col + static_cast<int>(text.size()) - 1 > kColumns) col = 1;
  }
  const size_t fit = static_cast<size_t>(kColumns - col + 1);
  PrintText(p, row, col, text.substr(0, std::min(fit, text.size())));
}

}  // namespace vantro
