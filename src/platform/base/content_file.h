#pragma once
// Reading a content or settings file: only a regular file is opened (a FIFO, a device or a
// folder in its place would hang the game or feed it without end), and only up to a size limit.

#include <cstddef>
#include <filesystem>
#include <string>

#include "platform/base/result.h"

namespace cc {

struct ContentFileRead {
  enum class Status { kRead, kMissing, kRefused };
  Status status = Status::kMissing;
  std::string text;   // the whole file when read
  std::string error;  // why it was refused or could not be read
};

// Reads the whole of `file`: kMissing when there is no such file, kRefused (with the reason)
// when it is no regular file, is larger than `maxBytes` or cannot be read.
ContentFileRead ReadContentFile(const std::filesystem::path& file, std::size_t maxBytes);

// True when `file` names a regular file (a link to one counts), without opening it.
bool IsRegularFile(const std::filesystem::path& file);

}  // namespace cc
