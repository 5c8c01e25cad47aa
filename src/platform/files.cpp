// DOS-style names mapped into the working directory, and the file operations on them.
#include "platform/files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace vantro::platform {

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Compares byte by byte; the casts matter because tolower is undefined for a negative char, which
// a byte above 127 may be.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// Splits a DOS name into its components; false when the name could leave the working
// directory or names another drive.
bool SplitName(std::string_view name, std::vector<std::string>* parts) {
  if (name.empty()) return false;
  // A NUL would cut the name short at the C calls that take c_str(), so the file reached would not
  // be the one checked here.
  if (name.find('\0') != std::string_view::npos) return false;
  // A drive letter ("C:") or any other colon has no meaning inside the working directory.
  if (name.find(':') != std::string_view::npos) return false;
  // "\\server\share" and "//host/path" are network paths.
  if (name.size() >= 2 && IsSeparator(name[0]) && IsSeparator(name[1])) return false;
  std::string part;
  // Ends the component collected so far. ".." is refused outright, even where the path would stay
  // inside, as in "MAPS\..\X"; a lone "." is dropped.
  auto flush = [&]() -> bool {
    if (part == "..") return false;
    if (!part.empty() && part != ".") {
      // DOS ignores trailing dots and blanks: "CFIG65D." is the file CFIG65D.
      while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
      if (part.empty()) return false;  // "..." and the like name nothing
      parts->push_back(part);
    }
    part.clear();
    return true;
  };
  for (char c : name) {
    if (IsSeparator(c)) {
      if (!flush()) return false;
    } else {
      part += c;
    }
  }
  // The last component has no separator after it, so it is flushed here. A name with no components
  // left, such as "\" or ".", is refused too.
  return flush() && !parts->empty();
}

// The entry of `folder` whose name matches `name` ignoring case, or `name` itself.
std::string FindEntry(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(folder / name, ec)) return name;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (SameIgnoringCase(entry, name)) return entry;
  }
  return name;
}

// write() may take only part of the data, so the rest is offered again until nothing is left. A
// false return leaves errno as write() set it, and the callers read it at once.
bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    content.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

Files::Files(fs::path working_dir) : dir_(std::move(working_dir)) {}

// Returns false so that a caller can record the error and report failure in one statement. A
// success does not reset the number, so it means something only after a failed call.
bool Files::Failed(int error) const {
  last_error_ = error;
  return false;
}

// An empty path stands for a refused name, and the other methods test for it before they touch the
// disk. With only "MAPS" on disk, "maps\new.map" becomes MAPS/new.map below the working directory:
// the first component takes the spelling on disk, the second stays as written.
fs::path Files::Resolve(std::string_view dos_name) const {
  std::vector<std::string> parts;
  if (!SplitName(dos_name, &parts)) return {};
  fs::path path = dir_;
  bool found = true;
  for (const std::string& part : parts) {
    // Once a folder is missing nothing below it can exist; keep the rest as written.
    std::string entry = found ? FindEntry(path, part) : part;
    std::error_code ec;
    // Once false, `found` stays false, which spares the folder scan for every later component.
    found = found && fs::exists(path / entry, ec);
    path /= entry;
  }
  return path;
}

bool Files::Exists(std::string_view dos_name) const {
  fs::path path = Resolve(dos_name);
  std::error_code ec;
  return !path.empty() && fs::exists(path, ec);
}

std::optional<CivilTime> Files::ModifiedAt(std::string_view dos_name) const {
  fs::path path = Resolve(dos_name);
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  tm parts{};
  if (::localtime_r(&st.st_mtime, &parts) == nullptr) return std::nullopt;
  // tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
  return CivilTime{parts.tm_year + 1900, parts.tm_mon + 1,     parts.tm_mday, parts.tm_hour,
                   parts.tm_min,         double(parts.tm_sec), parts.tm_wday};
}

// Only the last component is a pattern; the folder before it is resolved as a plain name.
// "BAKS\*.*" splits into "BAKS" and "*.*", while "BAKS\" leaves an empty pattern and lists
// nothing. A missing folder also gives an empty list, not an error.
std::vector<std::string> Files::List(std::string_view dos_pattern) const {
  std::vector<std::string> names;
  size_t cut = dos_pattern.find_last_of("\\/");
  std::string_view folder = cut == std::string_view::npos ? "" : dos_pattern.substr(0, cut);
  std::string_view pattern =
      cut == std::string_view::npos ? dos_pattern : dos_pattern.substr(cut + 1);
  if (pattern.empty()) return names;
  fs::path where;
  if (folder.empty()) {
    // "*.*" and "\*.*" both list the working directory itself.
    where = dir_;
  } else {
    where = Resolve(folder);
    if (where.empty()) return names;
  }
  std::error_code ec;
  for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (!it->is_regular_file(type_ec)) continue;
    std::string name = it->path().filename().string();
    // A write in progress or an interrupted one must not show up as a file of the program; "*.*"
    // would otherwise match it.
    if (IsWriteTemporary(name)) continue;
    if (WildcardMatch(pattern, name)) names.push_back(name);
  }
  // Directory iteration comes in no fixed order. The sort compares bytes, so capitals come before
  // small letters.
  std::sort(names.begin(), names.end());
  return names;
}

// An empty file gives an empty string, while a missing or unreadable one gives nothing, so callers
// can tell the two apart. Directories are turned down before the open.
std::optional<std::string> Files::ReadAll(std::string_view dos_name) const {
  fs::path path = Resolve(dos_name);
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
}

bool Files::WriteAtomic(std::string_view dos_name, std::string_view content,
                        bool owner_only) const {
  fs::path path = Resolve(dos_name);
  if (path.empty()) return false;
  // The temporary sits in the target's own folder, because rename() cannot cross file systems.
  // IsWriteTemporary recognises this shape, so the two must change together.
  std::string temp = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  // mkstemp overwrites the X's in `temp`, which from here on holds the real name for the rename
  // and the unlink.
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return Failed(errno);
  // The content is synced before the rename; otherwise a crash could leave the new name pointing
  // at data that never reached the disk.
  int error = WriteAll(fd, content) && ::fsync(fd) == 0 ? 0 : errno;
  // mkstemp makes the file private; give it the usual permissions of a new file.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, owner_only ? 0600 : 0666 & ~mask);
  // close() can report a late write error, but an earlier error is the cause and is kept. Every
  // step must have succeeded before the old file is replaced.
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temp.c_str());
    return Failed(error);
  }
  // Make the rename itself durable.
  int dir_fd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure here does not change the result: the new content is already in place under its name.
  if (dir_fd >= 0) {
    ::fsync(dir_fd);
    ::close(dir_fd);
  }
  return true;
}

// For ".CFIG65D.VNT.aB3xYz", 19 characters long, the second marker dot is expected at 19 - 6 - 1 =
// 12, which leaves "CFIG65D.VNT" as the file's own name. RemoveStaleTemporaries deletes by this
// test, so loosening it puts other hidden files at risk.
bool IsWriteTemporary(std::string_view name) {
  // The six characters mkstemp puts in place of "XXXXXX".
  constexpr size_t kRandom = 6;
  if (name.size() < kRandom + 3 || name.front() != '.') return false;
  const size_t dot = name.size() - kRandom - 1;
  if (name[dot] != '.' || dot < 2) return false;
  for (char c : name.substr(dot + 1)) {
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  }
  // The file's own name: a DOS-style name with at most one dot.
  const std::string_view own = name.substr(1, dot - 1);
  // With no dot both searches give npos and agree; with one dot they give the same position; with
  // two they differ and the name is rejected.
  return own.find('.') == own.rfind('.') && own.front() != '.';
}

// Looks into the working directory and the folders directly below it, no deeper. The folder list
// is complete before anything is removed.
int Files::RemoveStaleTemporaries() const {
  constexpr auto kStaleAfter = std::chrono::minutes(1);
  int removed = 0;
  std::vector<fs::path> folders = {dir_};
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    // is_directory() follows links, so the link test is what keeps a linked folder outside the
    // working directory from being cleaned.
    if (it->is_directory(type_ec) && !it->is_symlink(type_ec)) folders.push_back(it->path());
  }
  const auto now = fs::file_time_type::clock::now();
  for (const fs::path& folder : folders) {
    std::error_code list_ec;
    for (fs::directory_iterator it(folder, list_ec), end; !list_ec && it != end;
         it.increment(list_ec)) {
      std::error_code file_ec;
      if (!it->is_regular_file(file_ec) || it->is_symlink(file_ec)) continue;
      if (!IsWriteTemporary(it->path().filename().string())) continue;
      const auto written = it->last_write_time(file_ec);
      // A file whose time cannot be read is kept, as is one stamped in the future, whose age comes
      // out negative.
      if (file_ec || now - written < kStaleAfter) continue;
      if (fs::remove(it->path(), file_ec)) ++removed;
    }
  }
  return removed;
}

int Files::RemoveOlderThan(std::string_view folder, bool (*own)(std::string_view name),
                           double seconds) const {
  const fs::path where = Resolve(folder);
  std::error_code ec;
  // symlink_status looks at the entry itself, not at what it points to, which is how a linked
  // folder is told apart.
  if (where.empty() || !fs::is_directory(fs::symlink_status(where, ec))) return 0;
  const auto now = fs::file_time_type::clock::now();
  const auto limit = std::chrono::duration_cast<fs::file_time_type::duration>(
      std::chrono::duration<double>(seconds));
  int removed = 0;
  for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code file_ec;
    const fs::file_status status = it->symlink_status(file_ec);
    if (file_ec || !fs::is_regular_file(status)) continue;
    if (!own(it->path().filename().string())) continue;
    const auto written = it->last_write_time(file_ec);
    // Strictly older: a file exactly `seconds` old stays.
    if (file_ec || now - written <= limit) continue;
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

// Creates the file when it is missing. Unlike WriteAtomic it writes in place, so a failure part
// way leaves the part already written.
bool Files::Append(std::string_view dos_name, std::string_view content) const {
  fs::path path = Resolve(dos_name);
  if (path.empty()) return false;
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return Failed(errno);
  int error = WriteAll(fd, content) ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error == 0 || Failed(error);
}

// Both names are resolved first, so a refused one changes nothing on disk and leaves last_error()
// as it was.
bool Files::Replace(std::string_view from, std::string_view to) const {
  fs::path source = Resolve(from);
  fs::path target = Resolve(to);
  if (source.empty() || target.empty()) return false;
  return ::rename(source.c_str(), target.c_str()) == 0 || Failed(errno);
}

bool Files::Remove(std::string_view dos_name) const {
  fs::path path = Resolve(dos_name);
  if (path.empty()) return false;
  return ::unlink(path.c_str()) == 0;
}

// Creates one level only: a missing parent or an existing entry of that name gives false.
bool Files::MakeDir(std::string_view dos_name) const {
  fs::path path = Resolve(dos_name);
  if (path.empty()) return false;
  return ::mkdir(path.c_str(), 0777) == 0;
}

// For "*.*" and "README", the name has no dot, so the pattern is retried as "*" and matches. A '?'
// stands for exactly one character, so "A?" does not match "A".
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  // "NAME.*" also matches a name without any extension, as DOS does.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos &&
      WildcardMatch(pattern.substr(0, pattern.size() - 2), name))
    return true;
  // Iterative match with backtracking to the last '*'.
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // A mismatch after a '*' lets that '*' swallow one more character and tries again. With
      // "TK*.HST" and "TKA.HST", '.' fails against 'A', `mark` moves from 2 to 3, and ".HST" then
      // matches the rest. Returning to the latest '*' is enough; earlier ones need no retry.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool DirectoryLock::Take(const fs::path& dir, std::string* why) {
  // Close-on-exec: a TNC program started on a port must not keep the directory held.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *why = dir.string() + ": " + std::strerror(errno);
    return false;
  }
  // LOCK_NB makes a held lock fail at once instead of waiting for the other run to end.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because close() may change errno before the message is built.
    const int error = errno;
    ::close(fd);
    *why = error == EWOULDBLOCK
               ? "another VANTRO is already running on the working directory " + dir.string() +
                     ": end it first, or give this one another directory with --dir"
               : dir.string() + ": cannot lock the working directory: " + std::strerror(error);
    return false;
  }
  // The previous lock is let go only after the new one is held, so a failed call leaves the object
  // as it was.
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return true;
}

}  // namespace vantro::platform
