// What a save costs: flushing one changed key holding a few KB of text (the scrambled save record)
// against the bare SQLite commit of the same bytes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/storage/preferences.h"

namespace {

// Gives a path in a folder named after the process id, so two runs at once don't share files. A
// leftover "-journal" goes too, because SQLite could take it for an interrupted transaction and
// roll it back into the new database. Callers delete the whole folder when done, so it is created
// again on each call.
std::filesystem::path FreshFile(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("city-courier-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / name;
  std::filesystem::remove(file);
  std::filesystem::remove(file.string() + "-journal");
  return file;
}

// Letters cycle through A to Z, shifted by the round: round 1 starts "BIP", round 2 "CJQ".
// Consecutive rounds differ in every byte, so each write is a real change.
std::string Record(std::size_t bytes, int round) {
  std::string text(bytes, 'A');
  for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('A' + (i * 7 + round) % 26);
  return text;
}

void BM_PreferencesFlushOneKey(benchmark::State& state) {
  const auto file = FreshFile("prefs.db");
  auto opened = cc::PreferencesStore::Open(file);
  if (!opened.ok()) {
    state.SkipWithError(opened.error().c_str());
    return;
  }
  auto store = std::move(opened).value();
  // Flushed before the loop, so these settings are no longer pending and each timed flush has just
  // the one changed key.
  for (int i = 0; i < 40; ++i) store->SetInt("setting" + std::to_string(i), i);
  store->Flush();
  int round = 0;
  const auto bytes = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string record = Record(bytes, ++round);
    state.ResumeTiming();
    store->SetString("EncryptedDataKey", record);
    if (!store->Flush()) state.SkipWithError("flush failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  // Let go of the store before the folder holding its file is deleted.
  store.reset();
  std::filesystem::remove_all(file.parent_path());
}

// The statement is prepared and finalized within each timed round, so that cost counts too. The
// key stays the same, so REPLACE keeps the table at one row.
void BM_BareSqliteCommit(benchmark::State& state) {
  const auto file = FreshFile("bare.db");
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE t (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL)", nullptr,
               nullptr, nullptr);
  int round = 0;
  const auto bytes = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string record = Record(bytes, ++round);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t (key, kind, value) VALUES (?1, 2, ?2)", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, "EncryptedDataKey", -1, SQLITE_STATIC);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, and that copy is timed.
    sqlite3_bind_text64(stmt, 2, record.data(), record.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (sqlite3_step(stmt) != SQLITE_DONE) state.SkipWithError("insert failed");
    // A statement left open would make sqlite3_close refuse with SQLITE_BUSY.
    sqlite3_finalize(stmt);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) state.SkipWithError("commit failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  sqlite3_close(db);
  std::filesystem::remove_all(file.parent_path());
}

BENCHMARK(BM_PreferencesFlushOneKey)->Arg(4096)->Arg(16384);
BENCHMARK(BM_BareSqliteCommit)->Arg(4096)->Arg(16384);

}  // namespace

BENCHMARK_MAIN();
