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
  // process holds the lock, or with the system's reason when the lock file cannot be made.
  [[nodiscard]] static Result<std::unique_ptr<DataFolderLock>> Acquire(const std::filesystem::path& folder);
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

 private:
  explicit DataFolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace cc
