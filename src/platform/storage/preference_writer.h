#pragma once
// Writes a batch of preference changes to one SQLite connection in one transaction, with its
// statements prepared once and kept: the progress is saved after every change, and parsing the
// same SQL for each save would cost more than the game's own part of it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/preference_row.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cc {

struct PreferenceWriteBatch {
  bool clearAll = false;
  std::vector<std::pair<std::string, std::optional<PreferenceValue>>> writes;  // none: delete the key
};

// The file's user_version once a write has put values in it (see Write).
constexpr int kPreferencesFileHeldValues = 1;

class PreferenceWriter {
 public:
  // The connection must outlive the writer.
  explicit PreferenceWriter(sqlite3* db) : db_(db) {}
  ~PreferenceWriter();
  PreferenceWriter(const PreferenceWriter&) = delete;
  PreferenceWriter& operator=(const PreferenceWriter&) = delete;

  // Empty when the whole batch was committed; else the store's error, with nothing of the batch
  // left in the file.
  [[nodiscard]] std::string Write(const PreferenceWriteBatch& batch);

 private:
  bool Prepare();
  bool Run(sqlite3_stmt* statement);
  std::string Fail();

  sqlite3* db_;
  // Prepared on the first write; a statement that failed to prepare is tried again next write.
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
  sqlite3_stmt* markWritten_ = nullptr;
  bool markedWritten_ = false;
};

}  // namespace cc
