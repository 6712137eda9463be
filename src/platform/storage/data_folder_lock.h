#pragma once
// An advisory lock on the player's data folder, held by the running game for its whole run, so a
// second game on the same folder cannot silently write over the first one's progress.

#include <filesystem>
#include <memory>

#include "platform/base/result.h"

namespace cc {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "city-courier.lock";

  // Creates the folder when needed. Fails with a message saying the folder is in use when another
  // process holds the lock, or with the system's reason when the lock file cannot be made. On a
  // folder that cannot be written (a read-only disk or mount, no write permission) nothing of this
  // run can reach the disk and nothing can be overwritten: the lock is then taken on the existing
  // lock file when there is one, or not at all, and readOnly() says so.
  [[nodiscard]] static Result<std::unique_ptr<DataFolderLock>> Acquire(const std::filesystem::path& folder);
  // The same with the folder taken as read-only, as a read-only disk would make it.
  [[nodiscard]] static Result<std::unique_ptr<DataFolderLock>> AcquireReadOnlyForTest(const std::filesystem::path& folder);
  bool readOnly() const { return readOnly_; }
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  DataFolderLock(int fd, bool readOnly) : fd_(fd), readOnly_(readOnly) {}
  static Result<std::unique_ptr<DataFolderLock>> Acquire(const std::filesystem::path& folder, bool forceReadOnly);
  int fd_;  // -1 when a read-only folder has no lock file
  bool readOnly_;
};

}  // namespace cc
