#pragma once
// The player's preferences: integer, float and text values by key, kept in memory and written to an
// SQLite file on Flush (and when the store closes at quit), all pending changes in one transaction.

#include <filesystem>
#include <future>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/base/result.h"
#include "platform/storage/preference_row.h"
#include "platform/storage/preference_writer.h"

struct sqlite3;

namespace cc {

class PreferencesStore {
 public:
  // Opens (or creates) the store file, creating its parent folders, and loads every value into memory.
  // A file that is not a readable store is reported as an error and left untouched. A row whose
  // value cannot be read is kept aside as text under "<key>.corrupt" (numbered when taken) in the
  // same transaction that takes it out of its key, so nothing written later overwrites it; the
  // log says where it went.
  static Result<std::unique_ptr<PreferencesStore>> Open(const std::filesystem::path& file);
  // The same as the open that the file's permissions or a read-only drive turn read-only.
  static Result<std::unique_ptr<PreferencesStore>> OpenReadOnlyForTest(const std::filesystem::path& file);

  ~PreferencesStore();  // flushes
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  bool HasKey(std::string_view key) const;
  // A key holding a value of another type answers the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string defaultValue = "") const;

  // Writes change memory only, until the next Flush. Writing the value a key already holds
  // changes nothing and leaves nothing to flush.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every pending change in one transaction. On failure the file keeps the last flushed state,
  // the pending changes are kept for the next attempt, the store's own error is logged, and false
  // is returned.
  bool Flush();
  bool HasPendingChanges() const { return clearAll_ || !pending_.empty(); }

  // The timed flush: the pending changes are taken as they are now and written in one transaction
  // on a worker thread with a connection of its own, so the frame does not wait for the disk.
  // Flush, and the next StartBackgroundFlush, first wait for a write still under way; a write
  // that failed puts its keys back as pending. A store kept in memory flushes at once.
  void StartBackgroundFlush();
  // Takes the outcome of a finished background write (logged and counted like a Flush), without
  // waiting for one still under way.
  void CollectBackgroundFlush();
  void WaitForBackgroundFlush();
  bool backgroundFlushRunning() const { return inFlight_.valid(); }

  // A held key is a preview: reads see what is written to it, but every flush (timed, explicit,
  // at quit) writes the value it had when it was held, so a crash while the player looks at an
  // unpaid change starts the next run with what was bought. CommitHeld makes its current value
  // the one flushes write (a purchase); Release ends the hold and lets the current value through.
  void HoldBack(std::string_view key);
  void CommitHeld(std::string_view key);
  void Release(std::string_view key);
  bool held(std::string_view key) const { return held_.find(key) != held_.end(); }

  // Between Begin and End, PlayerPrefs::Save only notes that a flush is wanted; the End of the
  // outermost one flushes everything in one transaction (see PreferencesTransaction).
  void BeginDeferredFlush() { ++deferDepth_; }
  [[nodiscard]] bool EndDeferredFlush();
  bool flushDeferred() const { return deferDepth_ > 0; }
  void RequestFlush() { flushRequested_ = true; }

  const std::filesystem::path& file() const { return file_; }
  bool readOnly() const { return readOnly_; }
  // Why what the game saves does not reach the disk (read-only file, failed writes, a store kept
  // in memory in place of the file), or empty while saves land.
  std::string WriteProblem() const;
  void MarkNotPersistent(std::string reason) { notPersistent_ = std::move(reason); }
  int failedWrites() const { return failedWrites_; }
  int committedWrites() const { return committedWrites_; }

  // Forgets the unflushed changes, as a crash would: memory goes back to what the file holds.
  void AbandonForTest();
  // Makes every following flush fail as a full disk or a yanked drive would, until cleared.
  void FailWritesForTest(bool fail) { failWritesForTest_ = fail; }
  // Lets `writes` more flushes land, then fails every one after them (a disk that fills up or a
  // kill in the middle of a player action); a negative count never fails.
  void FailWritesAfterForTest(int writes) { writesBeforeFailure_ = writes; }

 private:
  using Value = PreferenceValue;
  using WriteBatch = PreferenceWriteBatch;
  WriteBatch TakeBatch();
  void ReturnBatch(const WriteBatch& batch);
  bool RecordWrite(const std::string& error);
  PreferenceWriter* BackgroundWriter(std::string& error);
  // Stores the value unless the key already holds exactly it: an unchanged key is not written again.
  void Set(std::string_view key, Value value);

  PreferencesStore(sqlite3* db, std::filesystem::path file);
  static Result<std::unique_ptr<PreferencesStore>> Open(const std::filesystem::path& file, int flags);
  bool Load(std::string& error);
  void MarkChanged(std::string_view key);
  std::string FreeBackupKey(const std::string& key) const;

  sqlite3* db_ = nullptr;
  std::unique_ptr<PreferenceWriter> writer_;  // on db_, for the flushes of the main thread
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  // Keys changed since the last flush; each is written as its current value or deleted when gone.
  std::set<std::string, std::less<>> pending_;
  bool clearAll_ = false;
  bool readOnly_ = false;
  int deferDepth_ = 0;
  bool flushRequested_ = false;
  std::string notPersistent_;
  std::string lastWriteError_;
  int failedWrites_ = 0;
  int committedWrites_ = 0;
  bool failWritesForTest_ = false;
  int writesBeforeFailure_ = -1;
  // Held keys with the value flushes write for them (none: the key is absent on disk).
  std::map<std::string, std::optional<Value>, std::less<>> held_;
  // Used by one background write at a time; the future's hand-over orders them.
  sqlite3* backgroundDb_ = nullptr;
  std::unique_ptr<PreferenceWriter> backgroundWriter_;
  std::future<std::string> inFlight_;
  WriteBatch inFlightBatch_;
};

// The preferences as the game code reaches them. The engine binds the store of the current run;
// while none is bound, reads answer the defaults and writes are ignored.
class PlayerPrefs {
 public:
  static void Bind(PreferencesStore* store);
  static PreferencesStore* Bound();

  static bool HasKey(std::string_view key);
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string defaultValue = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // See PreferencesStore::HoldBack.
  static void HoldBack(std::string_view key);
  static void CommitHeld(std::string_view key);
  static void Release(std::string_view key);
  // Flushes the store; false when unbound or when the write failed. Inside a
  // PreferencesTransaction the flush waits for the transaction's end.
  static bool Save();
  // Empty while saves reach the disk; else what keeps them from it (for the player's notice).
  static std::string WriteProblem();
};

// All the store writes of one player action (a purchase: money, every part, every module's
// commit) reach the disk in one transaction: the saves inside only mark the store for the flush
// that Commit (or the end of the scope) makes.
class PreferencesTransaction {
 public:
  PreferencesTransaction();
  ~PreferencesTransaction();
  PreferencesTransaction(const PreferencesTransaction&) = delete;
  PreferencesTransaction& operator=(const PreferencesTransaction&) = delete;
  // Flushes now; false when the write failed (the changes stay pending for the next flush).
  [[nodiscard]] bool Commit();

 private:
  PreferencesStore* store_;
  bool open_ = true;
};

}  // namespace cc
