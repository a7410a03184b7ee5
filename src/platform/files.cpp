#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tr {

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
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return failWith("cannot be read");
  if (!S_ISREG(st.st_mode)) return failWith("is not a regular file");
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    return failWith("is larger than " + std::to_string(maxBytes / 1024) + " KiB");
  }
  std::string out;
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

}  // namespace tr
