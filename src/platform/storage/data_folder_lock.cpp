#include "platform/storage/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace cc {
namespace {

// Errors of a folder this run may read but not write.
bool NotWritable(int error) { return error == EROFS || error == EACCES || error == EPERM; }

}  // namespace

Result<std::unique_ptr<DataFolderLock>> DataFolderLock::Acquire(const std::filesystem::path& folder) {
  return Acquire(folder, false);
}

Result<std::unique_ptr<DataFolderLock>> DataFolderLock::AcquireReadOnlyForTest(const std::filesystem::path& folder) {
  return Acquire(folder, true);
}

Result<std::unique_ptr<DataFolderLock>> DataFolderLock::Acquire(const std::filesystem::path& folder, bool forceReadOnly) {
  using R = Result<std::unique_ptr<DataFolderLock>>;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    // On a read-only disk the folder cannot be made: nothing can be stored, and nothing overwritten.
    if (ec && NotWritable(ec.value())) return R::Ok(std::unique_ptr<DataFolderLock>(new DataFolderLock(-1, true)));
    if (ec) return R::Fail("cannot create the data folder " + folder.string() + ": " + ec.message());
  }
  const auto file = folder / kFileName;
  bool readOnly = forceReadOnly;
  int fd = forceReadOnly ? -1 : ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = forceReadOnly ? EROFS : errno;
    if (!NotWritable(error)) return R::Fail("cannot open the lock file " + file.string() + ": " + std::strerror(error));
    readOnly = true;
    // flock needs no write access: a game on the same folder that can write still sees this one.
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return R::Ok(std::unique_ptr<DataFolderLock>(new DataFolderLock(-1, true)));
  }
  // flock locks belong to the open file, so even a second lock in this process is refused.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK)
      return R::Fail("the data folder " + folder.string() + " is in use by another running City Courier; quit the other game first");
    return R::Fail("cannot lock the data folder " + folder.string() + ": " + std::strerror(error));
  }
  return R::Ok(std::unique_ptr<DataFolderLock>(new DataFolderLock(fd, readOnly)));
}

DataFolderLock::~DataFolderLock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace cc
