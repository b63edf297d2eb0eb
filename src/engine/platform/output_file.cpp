/*
 * Opens an output file without blocking, then returns it as a blocking stdio stream or as null
 * with a reason.
 */
#include "engine/platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pounce {

OpenedOutput openOutput(const std::filesystem::path& path, OutputOpen how) {
  const bool append = how == OutputOpen::AppendRegular;
  const int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    // A non-blocking, write-only open of a FIFO without a reader fails with ENXIO.
    return {nullptr, errno == ENXIO ? "a pipe that nothing reads" : std::strerror(errno)};
  }
  struct stat st {};
  // Checks the opened descriptor, not the path, which could change meanwhile.
  if (append && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    return {nullptr, S_ISFIFO(st.st_mode) ? "a pipe, not a regular file" : "not a regular file"};
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, append ? "a" : "w");
  if (!file) {
    const int error = errno;
    ::close(fd);
    return {nullptr, std::strerror(error)};
  }
  return {file, {}};
}

}  // namespace pounce
