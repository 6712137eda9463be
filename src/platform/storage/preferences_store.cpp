/*
 * Keeps all preferences in a memory map and moves changes to an SQLite file in batches. Open loads
 * the whole table; setters change the map and mark keys as pending; TakeBatch turns the marks into
 * values, which a PreferenceWriter commits on the calling thread or on a worker with its own
 * connection. A failed batch returns its marks, so the next flush tries again. The outcome of a
 * background write is taken on the calling thread, and Flush waits for that write first so that
 * batches land in order.
 */
#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/storage/preferences.h"

namespace cc {
namespace {

// The value column declares no type, so SQLite keeps each value in the form it was bound, and Load
// can tell integers, reals, text and blobs apart.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL)";

// SQLite leaves the handle null when it cannot allocate one, and then there is no connection to
// ask for a message.
std::string DbError(sqlite3* db, std::string_view what) {
  return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// Owns the statement that reads the file, for the length of the load.
class Statement {
 public:
  // A failed prepare leaves stmt_ null, which sqlite3_finalize accepts, so the destructor needs no
  // check.
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return ok_; }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = false;
};

// A version that cannot be read counts as 0, the same as a file that was never marked as holding
// values.
int UserVersion(sqlite3* db) {
  Statement pragma(db, "PRAGMA user_version");
  return pragma.ok() && sqlite3_step(pragma.get()) == SQLITE_ROW ? sqlite3_column_int(pragma.get(), 0) : 0;
}

}  // namespace

Result<std::unique_ptr<PreferencesStore>> PreferencesStore::Open(const std::filesystem::path& file) {
  return Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

Result<std::unique_ptr<PreferencesStore>> PreferencesStore::OpenReadOnlyForTest(const std::filesystem::path& file) {
  return Open(file, SQLITE_OPEN_READONLY);
}

Result<std::unique_ptr<PreferencesStore>> PreferencesStore::Open(const std::filesystem::path& file, int flags) {
  using R = Result<std::unique_ptr<PreferencesStore>>;
  std::error_code ec;
  if (file.has_parent_path()) {
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return R::Fail("cannot create the folder of " + file.string() + ": " + ec.message());
  }
  const bool existedBefore = std::filesystem::exists(file, ec);
  // A FIFO, a device or a folder in the store's place is no store: said plainly, and never opened.
  if (existedBefore && file != ":memory:" && !std::filesystem::is_regular_file(file, ec))
    return R::Fail("cannot open " + file.string() + ": it is not a regular file");
  // Measured before the open, because Load creates the table and the file is no longer empty after
  // that.
  const bool emptyFileBefore = existedBefore && std::filesystem::file_size(file, ec) == 0 && !ec;
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string error = DbError(db, "cannot open " + file.string());
    // SQLite usually hands out a handle even when the open fails; it must be closed, and only
    // after its message has been read.
    sqlite3_close_v2(db);
    return R::Fail(error);
  }
  // Waits up to 2000 ms for a lock held by another connection, such as the background one, before
  // reporting the file as busy.
  sqlite3_busy_timeout(db, 2000);
  sqlite3_extended_result_codes(db, 1);
  std::unique_ptr<PreferencesStore> store(new PreferencesStore(db, file));
  std::string error;
  if (!store->Load(error)) {
    store->clearAll_ = false;  // nothing to write back into a file we could not read
    // The store is destroyed on return and its destructor flushes; with no marks left that flush
    // writes nothing.
    store->pending_.clear();
    return R::Fail(error);
  }
  // SQLite may open a write-protected file read-only although writing was asked for, so a
  // successful open does not tell.
  if (sqlite3_db_readonly(db, "main") == 1) {
    store->readOnly_ = true;
    Log::Error("The preferences file " + file.string() +
               " could only be opened read-only; nothing this run saves reaches the disk");
  }
  // A file cut to nothing lost what it held; one with an empty table is only a first start that
  // was ended before its first save, unless the file says it held values once.
  if (existedBefore && store->values_.empty() && file != ":memory:" &&
      (emptyFileBefore || UserVersion(db) >= kPreferencesFileHeldValues))
    Log::Warning("The preferences file " + file.string() +
                 " holds nothing although it was written before; the game starts from fresh preferences");
  // Backups of unreadable rows reach the disk before anything can be written over them.
  if (store->HasPendingChanges() && !store->readOnly_) (void)store->Flush();
  return R::Ok(std::move(store));
}

PreferencesStore::PreferencesStore(sqlite3* db, std::filesystem::path file)
    : db_(db), writer_(std::make_unique<PreferenceWriter>(db)), file_(std::move(file)) {}

PreferencesStore::~PreferencesStore() {
  // Also waits for a background write, so no worker is using the writer and connection released
  // below.
  Flush();
  writer_.reset();  // its statements go before their connections
  backgroundWriter_.reset();
  sqlite3_close_v2(backgroundDb_);
  sqlite3_close_v2(db_);
}

// Rows are gathered in a local map and replace values_ only after the last one was read; a failed
// load leaves the values in memory as they were.
bool PreferencesStore::Load(std::string& error) {
  if (sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = DbError(db_, "cannot read preferences file " + file_.string());
    return false;
  }
  Statement select(db_, "SELECT key, kind, value FROM preferences");
  if (!select.ok()) {
    error = DbError(db_, "cannot read preferences file " + file_.string());
    return false;
  }
  std::map<std::string, Value, std::less<>> loaded;
  struct Unreadable {
    std::string key, text, reason;
  };
  std::vector<Unreadable> unreadable;
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    // The type is asked before the text: reading the text converts the column.
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT)
      Log::Warning("A preferences row of " + file_.string() + " has a damaged key name; it is kept as it is");
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    // The length comes from SQLite and not from a terminator, so a key with a zero byte inside is
    // read whole.
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    StoredPreferenceRow stored;
    stored.kind = sqlite3_column_int64(row, 1);
    switch (sqlite3_column_type(row, 2)) {
      case SQLITE_INTEGER:
        stored.storage = StoredPreferenceRow::Storage::kInteger;
        stored.integer = sqlite3_column_int64(row, 2);
        break;
      case SQLITE_FLOAT:
        stored.storage = StoredPreferenceRow::Storage::kReal;
        stored.real = sqlite3_column_double(row, 2);
        break;
      case SQLITE_TEXT:
      case SQLITE_BLOB: {
        stored.storage = sqlite3_column_type(row, 2) == SQLITE_TEXT ? StoredPreferenceRow::Storage::kText
                                                                    : StoredPreferenceRow::Storage::kBlob;
        // Reading as a blob gives the bytes of text unconverted. An empty blob comes back as null,
        // hence the fallback.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, 2));
        stored.bytes.assign(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
        break;
      }
      default:
        stored.storage = StoredPreferenceRow::Storage::kNull;
    }
    auto value = DecodePreferenceRow(stored);
    if (value)
      loaded[std::move(key)] = std::move(value).value();
    else
      unreadable.push_back({std::move(key), StoredValueText(stored), value.error()});
  }
  // The loop ends on anything that is not a row; only SQLITE_DONE means the table was read to its
  // end, so a partial read is never taken for the whole.
  if (rc != SQLITE_DONE) {
    error = DbError(db_, "cannot read preferences file " + file_.string());
    return false;
  }
  values_ = std::move(loaded);
  // Each unreadable value moves aside, as text, in one flush with taking it out of its key.
  for (Unreadable& bad : unreadable) {
    const std::string backupKey = FreeBackupKey(bad.key);
    values_[backupKey] = std::move(bad.text);
    MarkChanged(backupKey);
    // The unreadable key was not put into values_, so the batch writes it as a deletion.
    MarkChanged(bad.key);
    Log::Warning("The preferences value under '" + bad.key + "' cannot be read (" + bad.reason + "); it is kept under '" +
                 backupKey + "'");
  }
  return true;
}

// For the key "coins" this tries "coins.corrupt", then "coins.corrupt.2", "coins.corrupt.3" and so
// on. Backups from earlier runs are ordinary keys in values_, so they are not overwritten.
std::string PreferencesStore::FreeBackupKey(const std::string& key) const {
  std::string backupKey = key + ".corrupt";
  for (int n = 2; HasKey(backupKey); ++n) backupKey = key + ".corrupt." + std::to_string(n);
  return backupKey;
}

// A lasting cause comes before the last write error, which the next successful write clears.
std::string PreferencesStore::WriteProblem() const {
  if (!notPersistent_.empty()) return notPersistent_;
  if (readOnly_) return "the preferences file " + file_.string() + " is read-only";
  return lastWriteError_;
}

// With two nested transactions the inner End lowers the depth from 2 to 1 and answers true without
// writing; the outer one reaches 0 and flushes, but only if a save was requested in between.
bool PreferencesStore::EndDeferredFlush() {
  if (deferDepth_ > 0) --deferDepth_;
  if (deferDepth_ > 0 || !flushRequested_) return true;
  flushRequested_ = false;
  return Flush();
}

bool PreferencesStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : defaultValue;
}

// Only the key is noted, not its value, so ten changes to one key between flushes cost a single
// row.
void PreferencesStore::MarkChanged(std::string_view key) {
  if (pending_.find(key) == pending_.end()) pending_.emplace(key);
}

void PreferencesStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    // Floats compare by bit pattern: a NaN written again is unchanged, -0 after +0 is a change.
    const float* oldFloat = std::get_if<float>(&it->second);
    const float* newFloat = std::get_if<float>(&value);
    // Values of different types never compare equal, so writing the float 5 over the integer 5 is
    // a change.
    const bool same = oldFloat && newFloat ? std::bit_cast<std::uint32_t>(*oldFloat) == std::bit_cast<std::uint32_t>(*newFloat)
                                           : it->second == value;
    if (same) return;
    it->second = std::move(value);
  }
  MarkChanged(key);
}

void PreferencesStore::SetInt(std::string_view key, int value) { Set(key, Value(value)); }

void PreferencesStore::SetFloat(std::string_view key, float value) { Set(key, Value(value)); }

void PreferencesStore::SetString(std::string_view key, std::string_view value) { Set(key, Value(std::string(value))); }

void PreferencesStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  MarkChanged(key);
}

// Takes the value in memory, flushed or not. A second hold on the same key is ignored, otherwise
// it would replace the kept value with the preview.
void PreferencesStore::HoldBack(std::string_view key) {
  if (held(key)) return;
  auto it = values_.find(key);
  held_.emplace(std::string(key), it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
}

// The hold goes on with the new value: held at 1, previewed as 2 and committed, flushes write 2,
// and a later preview of 3 stays in memory.
void PreferencesStore::CommitHeld(std::string_view key) {
  auto hold = held_.find(key);
  if (hold == held_.end()) return;
  auto it = values_.find(key);
  hold->second = it == values_.end() ? std::nullopt : std::optional<Value>(it->second);
  // The preview's own mark may already have been used up by a flush that wrote the old held value,
  // so the key is marked again.
  MarkChanged(key);
}

void PreferencesStore::Release(std::string_view key) {
  auto hold = held_.find(key);
  if (hold == held_.end()) return;
  held_.erase(hold);
  // Marked for the same reason as in CommitHeld: the file may still have the held value while
  // memory has moved on.
  MarkChanged(key);
}

void PreferencesStore::DeleteAll() {
  values_.clear();
  // Earlier marks are dropped because the clear covers them; keys set afterwards are marked anew,
  // and the writer applies them after the clear.
  pending_.clear();
  clearAll_ = true;
}

// Copies the values, so a worker can write the batch while the game goes on changing values_. The
// marks are emptied here, and changes made during the write collect for the next batch.
PreferencesStore::WriteBatch PreferencesStore::TakeBatch() {
  WriteBatch batch;
  batch.clearAll = clearAll_;
  batch.writes.reserve(pending_.size());
  for (const std::string& key : pending_) {
    if (auto hold = held_.find(key); hold != held_.end()) {
      batch.writes.emplace_back(key, hold->second);
      continue;
    }
    auto it = values_.find(key);
    batch.writes.emplace_back(key, it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
  }
  pending_.clear();
  clearAll_ = false;
  return batch;
}

// The keys go back as pending; their current values are what the next write takes.
void PreferencesStore::ReturnBatch(const WriteBatch& batch) {
  if (batch.clearAll) clearAll_ = true;
  for (const auto& [key, value] : batch.writes) MarkChanged(key);
}

// Called on the thread that flushes or collects, not inside the worker's task, so the counters and
// the last error need no lock.
bool PreferencesStore::RecordWrite(const std::string& error) {
  if (error.empty()) {
    lastWriteError_.clear();
    ++committedWrites_;
    return true;
  }
  ++failedWrites_;
  lastWriteError_ = "preferences could not be written to " + file_.string() + ": " + error;
  Log::Error(lastWriteError_);
  return false;
}

bool PreferencesStore::Flush() {
  WaitForBackgroundFlush();  // an older write must not land after this one
  if (!HasPendingChanges()) return true;
  WriteBatch batch = TakeBatch();
  // Decided before the count goes down: with 2 writes allowed, the count goes 2, 1, 0 while two
  // flushes land, and the third fails. It then stays at 0, so later ones fail too. A flush with
  // nothing pending returns earlier and uses up no count.
  const bool failing = failWritesForTest_ || writesBeforeFailure_ == 0;
  if (writesBeforeFailure_ > 0) --writesBeforeFailure_;
  const std::string error = failing ? "simulated write failure" : writer_->Write(batch);
  if (!error.empty()) ReturnBatch(batch);
  return RecordWrite(error);
}

// Runs on the worker. The connection is opened at the first background write and kept; a failed
// open is reset to null so that the next write tries again.
PreferenceWriter* PreferencesStore::BackgroundWriter(std::string& error) {
  if (backgroundWriter_ != nullptr) return backgroundWriter_.get();
  // Without the create flag a file that has gone missing is an error here, not a new database
  // without a table.
  if (sqlite3_open_v2(file_.c_str(), &backgroundDb_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    error = DbError(backgroundDb_, "cannot open " + file_.string());
    sqlite3_close_v2(backgroundDb_);
    backgroundDb_ = nullptr;
    return nullptr;
  }
  sqlite3_busy_timeout(backgroundDb_, 2000);
  sqlite3_extended_result_codes(backgroundDb_, 1);
  backgroundWriter_ = std::make_unique<PreferenceWriter>(backgroundDb_);
  return backgroundWriter_.get();
}

void PreferencesStore::StartBackgroundFlush() {
  if (inFlight_.valid()) {
    // A write still under way is not waited for; the changes stay pending for a later call.
    if (inFlight_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    WaitForBackgroundFlush();
  }
  if (!HasPendingChanges()) return;
  // Clearing everything, a store in memory, and a simulated failing disk take the plain path.
  if (clearAll_ || file_ == ":memory:" || failWritesForTest_ || writesBeforeFailure_ >= 0 || readOnly_) {
    (void)Flush();
    return;
  }
  inFlightBatch_ = TakeBatch();
  // Until the future is collected, the worker has inFlightBatch_, backgroundDb_ and
  // backgroundWriter_ to itself. Code outside the task must not touch them before
  // WaitForBackgroundFlush has returned.
  inFlight_ = std::async(std::launch::async, [this] {
    std::string error;
    PreferenceWriter* writer = BackgroundWriter(error);
    return writer != nullptr ? writer->Write(inFlightBatch_) : error;
  });
}

void PreferencesStore::CollectBackgroundFlush() {
  if (inFlight_.valid() && inFlight_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    WaitForBackgroundFlush();
}

void PreferencesStore::WaitForBackgroundFlush() {
  if (!inFlight_.valid()) return;
  // Blocks until the worker is done and leaves the future invalid, which is what makes
  // backgroundFlushRunning false again.
  const std::string error = inFlight_.get();
  if (!error.empty()) ReturnBatch(inFlightBatch_);
  inFlightBatch_ = {};
  RecordWrite(error);
}

void PreferencesStore::AbandonForTest() {
  // Must come before the marks are cleared, since a failed background write puts its keys back as
  // pending.
  WaitForBackgroundFlush();
  pending_.clear();
  clearAll_ = false;
  std::string ignored;
  Load(ignored);
}

}  // namespace cc
