#include "platform/storage/preference_writer.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace cc {
namespace {

bool PrepareOnce(sqlite3* db, sqlite3_stmt*& statement, const char* sql) {
  return statement != nullptr || sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
}

// The batch outlives the statement's run, so its texts are bound without a copy.
bool BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

}  // namespace

PreferenceWriter::~PreferenceWriter() {
  for (sqlite3_stmt* statement : {begin_, commit_, upsert_, remove_, clear_, markWritten_}) sqlite3_finalize(statement);
}

bool PreferenceWriter::Prepare() {
  return PrepareOnce(db_, begin_, "BEGIN IMMEDIATE") && PrepareOnce(db_, commit_, "COMMIT") &&
         PrepareOnce(db_, upsert_, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, ?2, ?3)") &&
         PrepareOnce(db_, remove_, "DELETE FROM preferences WHERE key = ?1") &&
         PrepareOnce(db_, clear_, "DELETE FROM preferences") &&
         PrepareOnce(db_, markWritten_, "PRAGMA user_version = 1");
}

// Runs a statement that returns no rows and makes it ready for the next bindings; a bound text
// is never left pointing into a batch that is gone.
bool PreferenceWriter::Run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

std::string PreferenceWriter::Fail() {
  // Copied before the rollback, which would replace the connection's message.
  std::string error = sqlite3_errmsg(db_);
  // Autocommit is on when no transaction is open, for example when BEGIN itself failed; there is
  // nothing to roll back then.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return error.empty() ? std::string("unknown error") : error;
}

std::string PreferenceWriter::Write(const PreferenceWriteBatch& batch) {
  if (!Prepare() || !Run(begin_)) return Fail();
  if (batch.clearAll && !Run(clear_)) return Fail();
  for (const auto& [key, value] : batch.writes) {
    bool ok;
    if (!value) {
      ok = BindText(remove_, 1, key) && Run(remove_);
    } else {
      ok = BindText(upsert_, 1, key);
      if (const int* i = std::get_if<int>(&*value)) {
        ok = ok && sqlite3_bind_int(upsert_, 2, kPreferenceInt) == SQLITE_OK &&
             sqlite3_bind_int64(upsert_, 3, *i) == SQLITE_OK;
      } else if (const float* f = std::get_if<float>(&*value)) {
        ok = ok && sqlite3_bind_int(upsert_, 2, kPreferenceFloat) == SQLITE_OK &&
             sqlite3_bind_int64(upsert_, 3, std::bit_cast<std::uint32_t>(*f)) == SQLITE_OK;
      } else {
        ok = ok && sqlite3_bind_int(upsert_, 2, kPreferenceText) == SQLITE_OK &&
             BindText(upsert_, 3, std::get<std::string>(*value));
      }
      ok = ok && Run(upsert_);
    }
    if (!ok) {
      sqlite3_clear_bindings(upsert_);
      sqlite3_clear_bindings(remove_);
      return Fail();
    }
  }
  // The file says it once held values, in the transaction that first writes some: an empty file
  // that never did (a first start killed early) is then told from one that lost them.
  const bool writesValues = std::any_of(batch.writes.begin(), batch.writes.end(), [](const auto& write) { return write.second.has_value(); });
  if (writesValues && !markedWritten_ && !Run(markWritten_)) return Fail();
  if (!Run(commit_)) return Fail();
  if (writesValues) markedWritten_ = true;
  return "";
}

}  // namespace cc
