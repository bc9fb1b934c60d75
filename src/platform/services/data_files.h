// Files of the data folder that hold the player's records (sign-in, scores, events): written
// so that a planted link cannot redirect them and other users of the machine cannot read them,
// read with a limit, and kept for a look when they cannot be used.
#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The user's data folder: $XDG_DATA_HOME/quorvane, else ~/.local/share/quorvane.
std::filesystem::path defaultDataDir();

// Creates the folder (and its missing parents); a folder it creates itself is readable by
// its owner only (0700). An existing folder keeps its permissions. False, with the reason
// in `error`, when it is not a usable folder afterwards.
bool createDataFolder(const std::filesystem::path& dir, std::string& error);

// Replaces `target` with `text` whole or not at all: a fresh temporary file beside it
// (created exclusively, owner-only, never through a link), flushed to the disk, then
// renamed over the target. A link at the target is replaced, not followed.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view text, std::string& error);

enum class ReadOutcome {
  Ok,
  Missing,
  Unreadable,  // permissions, an I/O error: the file may be fine
  NotAFile,    // a link, a folder, a device or a pipe in the file's place
  TooLarge,
};

// Reads a regular file of at most `maxBytes`, not through a link. For an unusable file,
// `error` says why.
ReadOutcome readSmallFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                          std::string& error);

// Opens a file for appending (created owner-only when missing), not through a link;
// -1 with `error` set on failure.
int openForAppend(const std::filesystem::path& file, std::string& error);

// Renames the file, and each companion (a suffix such as "-wal") that exists beside it, to a
// free "<name>.damaged-<UTC time>" (and "<that><suffix>"), so it can be looked at later.
// Returns the new name, or nothing with `error` set.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error,
                                               std::initializer_list<std::string_view> companions = {});

// An advisory lock on a folder, held until the object goes: one game process per data folder
// writes its settings.
class FolderLock {
 public:
  enum class Result { Held, TakenElsewhere, Unsupported };
  // Takes the lock without waiting. TakenElsewhere when another process (or another lock in
  // this one) holds it; Unsupported when the folder cannot be locked at all.
  static Result tryLock(const std::filesystem::path& dir, std::unique_ptr<FolderLock>& out);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace qv
