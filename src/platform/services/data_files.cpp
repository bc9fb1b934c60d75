// POSIX calls only here, so each front end's file system (the browser's among them) can
// serve the callers through the same few functions.
#include "platform/services/data_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/core/clock.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string errnoText(int e) { return std::error_code(e, std::generic_category()).message(); }

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A rename is only durable once the folder that holds the name is on the disk too.
void syncFolder(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool createDataFolder(const fs::path& given, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(given, ec)) return true;
  // "a/b/" names the folder b, which is the one to create owner-only.
  const fs::path dir = given.has_filename() ? given : given.parent_path();
  if (dir.has_parent_path() && dir.parent_path() != dir) fs::create_directories(dir.parent_path(), ec);
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = errnoText(errno);
    return false;
  }
  if (!fs::is_directory(dir, ec)) {
    error = ec ? ec.message() : "not a folder";
    return false;
  }
  return true;
}

bool writeFileAtomically(const fs::path& target, std::string_view text, std::string& error) {
  // mkstemp opens with O_CREAT | O_EXCL and mode 0600: a name that exists, a link among them,
  // is never opened.
  std::string pattern = target.string() + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errnoText(errno);
    return false;
  }
  const fs::path tmp(name.data());
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  if (!ok) error = errnoText(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errnoText(errno);
  }
  if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errnoText(errno);
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  syncFolder(target.parent_path());
  return true;
}

ReadOutcome readSmallFile(const fs::path& file, std::size_t maxBytes, std::string& text, std::string& error) {
  // Non-blocking, so that a FIFO planted under the name does not hang the start.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadOutcome::Missing;
    if (errno == ELOOP) {
      error = "it is a link";
      return ReadOutcome::NotAFile;
    }
    error = errnoText(errno);
    return ReadOutcome::Unreadable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error = errnoText(errno);
    ::close(fd);
    return ReadOutcome::Unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
    ::close(fd);
    return ReadOutcome::NotAFile;
  }
  text.clear();
  char buf[4096];
  ReadOutcome outcome = ReadOutcome::Ok;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errnoText(errno);
      outcome = ReadOutcome::Unreadable;
      break;
    }
    if (n == 0) break;
    if (static_cast<std::size_t>(n) > maxBytes - text.size()) {
      error = "larger than " + std::to_string(maxBytes) + " bytes";
      outcome = ReadOutcome::TooLarge;
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return outcome;
}

int openForAppend(const fs::path& file, std::string& error) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) error = errno == ELOOP ? "it is a link" : errnoText(errno);
  return fd;
}

std::optional<fs::path> moveAside(const fs::path& file, std::string& error,
                                  std::initializer_list<std::string_view> companions) {
  const std::string base = file.string() + ".damaged-" + utcFileStamp();
  std::error_code ec;
  auto taken = [&](const fs::path& p) {
    if (fs::exists(fs::symlink_status(p, ec))) return true;
    for (std::string_view c : companions)
      if (fs::exists(fs::symlink_status(p.string() + std::string(c), ec))) return true;
    return false;
  };
  for (int n = 0; n < 1000; ++n) {
    const fs::path aside = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    if (taken(aside)) continue;
    if (::rename(file.c_str(), aside.c_str()) != 0) {
      error = errnoText(errno);
      return std::nullopt;
    }
    for (std::string_view c : companions) {
      const std::string from = file.string() + std::string(c);
      if (fs::exists(fs::symlink_status(from, ec))) ::rename(from.c_str(), (aside.string() + std::string(c)).c_str());
    }
    return aside;
  }
  error = "no free name beside it";
  return std::nullopt;
}

FolderLock::Result FolderLock::tryLock(const fs::path& dir, std::unique_ptr<FolderLock>& out) {
  // flock, not fcntl: its lock belongs to the open folder, so a second store in this process
  // (as a test opens) is told apart like a second process, and closing another descriptor of
  // the folder does not drop it.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Result::Unsupported;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    return e == EWOULDBLOCK ? Result::TakenElsewhere : Result::Unsupported;
  }
  out.reset(new FolderLock(fd));
  return Result::Held;
}

FolderLock::~FolderLock() { ::close(fd_); }

fs::path defaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "quorvane";
  if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/quorvane";
  return fs::current_path() / ".quorvane";
}

}  // namespace qv
