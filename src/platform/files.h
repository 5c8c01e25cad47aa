// Files of the working directory, reached by the program's DOS-style names.
//
// "\CFIG65D.VNT", "MAPS\name", "BAKS\*.*" all live under one working directory.  Backslashes
// and slashes both separate folders; a leading one is the working directory itself.  Existing
// names are found case-insensitively, so "maps\usa.map" finds "MAPS/USA.MAP".
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace vantro::platform {

class Files {
 public:
  explicit Files(std::filesystem::path working_dir);
  const std::filesystem::path& working_dir() const { return dir_; }

  // The host path of a DOS-style name: each existing component matched case-insensitively,
  // missing ones kept as written.  Never leaves the working directory ("..", absolute host
  // paths and drive letters are refused: the result is empty).
  std::filesystem::path Resolve(std::string_view dos_name) const;
  bool Exists(std::string_view dos_name) const;
  // When the file was last written, in the machine's local time; nothing for a missing file.
  std::optional<CivilTime> ModifiedAt(std::string_view dos_name) const;
  // File names (no folder) that match a pattern such as "BAKS\*.*" or "HSTS\TK*.HST", sorted.
  std::vector<std::string> List(std::string_view dos_pattern) const;

  std::optional<std::string> ReadAll(std::string_view dos_name) const;
  // Writes through a temporary file renamed over the old one, so a crash or a full disk never
  // leaves a half-written file in place of a good one.
  // With `owner_only` the file is readable by its owner alone (it holds a secret).
  bool WriteAtomic(std::string_view dos_name, std::string_view content,
                   bool owner_only = false) const;
  bool Append(std::string_view dos_name, std::string_view content) const;
  // Replaces `to` by `from` (a rename).
  bool Replace(std::string_view from, std::string_view to) const;
  bool Remove(std::string_view dos_name) const;
  bool MakeDir(std::string_view dos_name) const;
  // Removes the temporary files an interrupted WriteAtomic left in the working directory and
  // its folders, those older than a minute (a younger one may be another run's write in
  // progress).  Returns how many went.
  int RemoveStaleTemporaries() const;
  // Removes the files of `folder` whose names `own` accepts and that were last written more
  // than `seconds` ago.  Only plain files go: a link (to a file or a folder) is left alone, and
  // a folder that is itself a link is not looked into.  Returns how many went.
  int RemoveOlderThan(std::string_view folder, bool (*own)(std::string_view name),
                      double seconds) const;
  // The system's error number of the last write, append or rename that failed (ENOSPC for a
  // full disk, EROFS for a read-only one), for a report in words.
  int last_error() const { return last_error_; }

 private:
  bool Failed(int error) const;  // notes the error; false

  std::filesystem::path dir_;
  mutable int last_error_ = 0;
};

// The working directory held for one run, so that two runs never share its files (the staged
// backup above all).  A lock on the directory itself: it goes with the process, when it ends
// and when it is killed, and leaves nothing on disk.
class DirectoryLock {
 public:
  DirectoryLock() = default;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();
  // False, with the reason, when another run holds `dir` or it cannot be opened.
  bool Take(const std::filesystem::path& dir, std::string* why);

 private:
  int fd_ = -1;
};

// A temporary file of WriteAtomic: "." + the file's name + "." + six random characters.
bool IsWriteTemporary(std::string_view name);

// DOS-style wildcard match ("*" and "?"), case-insensitive; "*.*" matches every name.
bool WildcardMatch(std::string_view pattern, std::string_view name);

}  // namespace vantro::platform
