// SPDX-License-Identifier: MIT
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tr {

// Reads, replaces and scans files through POSIX descriptors, reporting a failure as a message that
// begins with the path. Files to be read or appended to are opened first and then checked with
// fstat on the open descriptor. Whole-file reads have a size limit, and replacing goes through a
// temporary file. The append opener and the line scanner share openOwnFile(), which refuses links.
// The read and write loops repeat after EINTR and carry on after a short count.
std::optional<std::string> readDataFile(const std::filesystem::path& path, std::size_t maxBytes,
                                        std::string* error) {
  auto failWith = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = path.string() + ": " + why;
    return std::nullopt;
  };
  // Opened without blocking, so that a FIFO with no writer cannot hold the game; checked on
  // the open descriptor, so that what is read is what was checked.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return failWith(errno == ENOENT ? "cannot be read (no such file)"
                                    : "cannot be read (" + std::string(std::strerror(errno)) + ")");
  // Closes the descriptor on every return below, the early failures included.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failWith("cannot be read");
  if (!S_ISREG(st.st_mode)) return failWith("is not a regular file");
  // A file of exactly `maxBytes` passes.
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    return failWith("is larger than " + std::to_string(maxBytes / 1024) + " KiB");
  }
  std::string out;
  // The size seen by fstat only sets the buffer aside; the loop reads to the end of the file,
  // whatever its size is by then.
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  while (true) {
    ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failWith("cannot be read (" + std::string(std::strerror(errno)) + ")");
    if (got == 0) break;
    out.append(buf, static_cast<std::size_t>(got));
    // A file that grows while it is read is held to the same limit.
    if (out.size() > maxBytes) {
      return failWith("is larger than " + std::to_string(maxBytes / 1024) + " KiB");
    }
  }
  return out;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error) {
  // It lies in the target's own folder because rename works only within one file system; the
  // process id keeps two running games from writing to the same temporary file.
  const std::filesystem::path temporary =
      path.string() + ".part-" + std::to_string(static_cast<long>(::getpid()));
  // Callers build `why` from errno before this runs, since unlink may change errno.
  auto failWith = [&](const std::string& why) {
    if (error) *error = path.string() + ": " + why;
    ::unlink(temporary.c_str());
    return false;
  };
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return failWith("cannot be written (" + std::string(std::strerror(errno)) + ")");
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A write may take only part: if 60 of 100 bytes go, `done` is 60 and the next call offers the
    // other 40.
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    // Zero counts as a failure too, or the loop could spin without getting further.
    if (put <= 0) {
      // Copied before close, which may set errno anew.
      const std::string why = put < 0 ? std::strerror(errno) : "nothing written";
      ::close(fd);
      return failWith("cannot be written (" + why + ")");
    }
    done += static_cast<std::size_t>(put);
  }
  // Synced before the rename, so that the final name does not come to stand for data that is not
  // yet on disk. The errno is saved because close may overwrite it.
  const bool synced = ::fsync(fd) == 0;
  const int syncError = errno;
  // close comes first in the test, so it runs even when the sync failed.
  if (::close(fd) != 0 || !synced) {
    return failWith("cannot be written (" + std::string(std::strerror(synced ? errno : syncError)) +
                    ")");
  }
  // Replaces the old file in one step: another process opening `path` finds either the old
  // contents or the new.
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    return failWith("cannot be written (" + std::string(std::strerror(errno)) + ")");
  }
  return true;
}

namespace {

// Owns a descriptor until it goes out of scope; -1 means it holds none.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  // Leaves -1 behind, so the destructor does not close what was handed out.
  int release() { return std::exchange(fd, -1); }
};

// Opens without following a link and without blocking (a FIFO with no other end would wait),
// then checks what was opened.
int openOwnFile(const std::filesystem::path& path, int flags, std::string* error) {
  auto failWith = [&](const std::string& why) {
    if (error) *error = path.string() + ": " + why;
    return -1;
  };
  Descriptor d{::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600)};
  if (d.fd < 0) {
    // With O_NOFOLLOW, a link as the last part of the path fails with ELOOP.
    if (errno == ELOOP) return failWith("is a symbolic link, which is not followed");
    // Opening a FIFO for writing without blocking gives ENXIO when nobody reads from it.
    if (errno == ENXIO) return failWith("is not a regular file");
    return failWith("cannot be opened (" + std::string(std::strerror(errno)) + ")");
  }
  struct stat st {};
  if (::fstat(d.fd, &st) != 0) return failWith("cannot be opened");
  if (!S_ISREG(st.st_mode)) return failWith("is not a regular file");
  return d.release();
}

}  // namespace

// The caller owns the returned descriptor and closes it. O_APPEND puts each write at the file's
// current end.
int openRegularForAppend(const std::filesystem::path& path, std::string* error) {
  return openOwnFile(path, O_WRONLY | O_APPEND | O_CREAT, error);
}

LineScan scanLines(const std::filesystem::path& path, std::size_t maxLineBytes,
                   const std::function<void(std::string_view)>& line) {
  LineScan out;
  std::error_code ec;
  // symlink_status does not follow links, so a link to nowhere is not taken for a missing file: it
  // goes on to the open and is refused there.
  if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found) {
    return out;
  }
  Descriptor d{openOwnFile(path, O_RDONLY, &out.error)};
  if (d.fd < 0) {
    out.refused = true;
    return out;
  }
  std::string current;
  bool overlong = false;  // the rest of the current line is skipped
  char buf[65536];
  for (;;) {
    const ssize_t got = ::read(d.fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      out.refused = true;
      out.error = path.string() + ": cannot be read (" + std::strerror(errno) + ")";
      return out;
    }
    if (got == 0) break;
    std::string_view chunk(buf, static_cast<std::size_t>(got));
    while (!chunk.empty()) {
      const std::size_t end = chunk.find('\n');
      const std::string_view piece = chunk.substr(0, end);
      // Tested before appending, so `current` never outgrows the limit. With a limit of 10, 8
      // bytes held and a piece of 5, the line is counted once, dropped, and skipped up to its line
      // feed.
      if (!overlong && current.size() + piece.size() > maxLineBytes) {
        overlong = true;
        ++out.overlongLines;
        current.clear();
      }
      if (!overlong) current.append(piece);
      // No line feed in this chunk: what was gathered waits in `current` for the next read.
      if (end == std::string_view::npos) break;
      // An empty line is handed on too. The view is good only during the call, as `current` is
      // cleared next.
      if (!overlong) line(current);
      current.clear();
      overlong = false;
      chunk.remove_prefix(end + 1);
    }
  }
  if (!overlong && !current.empty()) line(current);  // a last line without its line feed
  return out;
}

}  // namespace tr
