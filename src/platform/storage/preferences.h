#pragma once
// The player's preferences: integer, float and text values by key, kept in memory and written to an
// SQLite file on Flush (and when the store closes at quit), all pending changes in one transaction.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/base/result.h"

struct sqlite3;

namespace cc {

class PreferencesStore {
 public:
  // Opens (or creates) the store file, creating its parent folders, and loads every value into memory.
  // A file that is not a readable store is reported as an error and left untouched.
  static Result<std::unique_ptr<PreferencesStore>> Open(const std::filesystem::path& file);

  ~PreferencesStore();  // flushes
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  bool HasKey(std::string_view key) const;
  // A key holding a value of another type answers the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string defaultValue = "") const;

  // Writes change memory only, until the next Flush.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes every pending change in one transaction. On failure the file keeps the last flushed state,
  // the pending changes are kept for the next attempt, and false is returned.
  bool Flush();
  bool HasPendingChanges() const { return clearAll_ || !pending_.empty(); }

  const std::filesystem::path& file() const { return file_; }

  // Forgets the unflushed changes, as a crash would: memory goes back to what the file holds.
  void AbandonForTest();

 private:
  using Value = std::variant<int, float, std::string>;

  PreferencesStore(sqlite3* db, std::filesystem::path file);
  bool Load(std::string& error);
  void MarkChanged(std::string_view key);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  std::map<std::string, Value, std::less<>> values_;
  // Keys changed since the last flush; each is written as its current value or deleted when gone.
  std::set<std::string, std::less<>> pending_;
  bool clearAll_ = false;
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
  // Flushes the store; false when unbound or when the write failed.
  static bool Save();
};

}  // namespace cc
