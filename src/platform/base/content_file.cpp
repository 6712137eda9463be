/*
 * Loads a whole file into memory through one POSIX descriptor, with the type and size checks made
 * on that open descriptor, so they concern the very file that is read. Status turns to refused
 * once the file is open and becomes read only after end of file is reached within the limit.
 */
#include "platform/base/content_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace cc {

ContentFileRead ReadContentFile(const std::filesystem::path& file, std::size_t maxBytes) {
  ContentFileRead read;
  // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Saved at once, since building the message could overwrite errno. Only ENOENT counts as
    // missing; a denied permission, for instance, is a refusal.
    const int error = errno;
    read.status = error == ENOENT ? ContentFileRead::Status::kMissing : ContentFileRead::Status::kRefused;
    read.error = file.string() + " cannot be opened: " + std::strerror(error);
    return read;
  }
  struct stat info {};
  read.status = ContentFileRead::Status::kRefused;
  if (::fstat(fd, &info) != 0) {
    read.error = file.string() + " cannot be examined: " + std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    read.error = file.string() + " is not a regular file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    read.error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    // The size is read again as the bytes come: a file that grows meanwhile still stops at the limit.
    read.text.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    for (;;) {
      if (done == read.text.size()) {
        // The buffer may reach one byte past the limit, and that byte reveals an oversized file.
        // With a limit and size of 10000, it grows to 10001: a read of 0 accepts the file, a read
        // of 1 ends here and is refused below.
        if (read.text.size() > maxBytes) break;
        read.text.resize(std::min(maxBytes + 1, read.text.size() + 4096));
      }
      const ssize_t n = ::read(fd, read.text.data() + done, read.text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        read.error = file.string() + " cannot be read: " + std::strerror(errno);
        break;
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    // Cuts off the unfilled tail of the buffer.
    read.text.resize(done);
    if (read.error.empty() && done > maxBytes) read.error = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
    if (read.error.empty()) read.status = ContentFileRead::Status::kRead;
  }
  ::close(fd);
  if (read.status != ContentFileRead::Status::kRead) read.text.clear();
  return read;
}

bool IsRegularFile(const std::filesystem::path& file) {
  // The error_code overload makes a failed lookup answer false instead of throwing.
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

}  // namespace cc
