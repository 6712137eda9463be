/*
 * Guards the data folder with a non-blocking flock on a file inside it: Acquire opens and locks
 * the file, and the returned object keeps the descriptor, and with it the lock, until it is
 * destroyed.
 */
#include "platform/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace cc {

Result<std::unique_ptr<DataFolderLock>> DataFolderLock::Acquire(const std::filesystem::path& folder) {
  using R = Result<std::unique_ptr<DataFolderLock>>;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return R::Fail("cannot create the data folder " + folder.string() + ": " + ec.message());
  const auto file = folder / kFileName;
  // O_CLOEXEC keeps the descriptor out of programs started by exec, which could otherwise hold the
  // lock after the game ends.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return R::Fail("cannot open the lock file " + file.string() + ": " + std::strerror(errno));
  // flock locks belong to the open file, so even a second lock in this process is refused.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
      return R::Fail("the data folder " + folder.string() + " is in use by another running City Courier");
    return R::Fail("cannot lock the data folder " + folder.string() + ": " + std::strerror(error));
  }
  return R::Ok(std::unique_ptr<DataFolderLock>(new DataFolderLock(fd)));
}

// The file itself stays on disk; the lock lives in the kernel, so a leftover file does not block
// the next start.
DataFolderLock::~DataFolderLock() {
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace cc
