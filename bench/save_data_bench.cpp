// What saving the progress costs: Manager::SaveData end to end (JSON, scrambling, Base64, store
// write and flush) against a bare SQLite commit of the same stored bytes, the two timed in turn
// in one loop so both see the same disk and load. Goal: at most 1.05x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/storage/preferences.h"
#include "platform/storage/preferences_system.h"
#include "platform/core/settings.h"
#include "platform/systems/game_systems.h"
#include "progress/manager.h"
#include "progress/save_record_codec.h"
#include "progress/save_scrambler.h"
#include "bench_report.h"

namespace {

std::filesystem::path FreshDirectory(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("city-courier-bench-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// A save of a player well into the game: every car listed, a few codes, forty tuning parts.
cc::Datas PlayedRecord() {
  cc::Datas record;
  record.availableCars = std::vector<bool>(43, false);
  record.priceList.emplace();
  record.nameCars.emplace();
  for (int i = 0; i < 43; ++i) {
    (*record.availableCars)[i] = i % 3 == 0;
    record.priceList->push_back(4'000'000 + i * 1'350'000);
    record.nameCars->push_back("Машина " + std::to_string(i));
  }
  record.activatedPromos = std::vector<std::string>{"SUNGATE", "KITOBXONLAR527"};
  for (int i = 0; i < 40; ++i) {
    record.ownedTuningParts->push_back("car" + std::to_string(i % 5) + "_slot" + std::to_string(i) + "_1");
    record.installedTuningParts->emplace_back("car" + std::to_string(i % 5), "slot" + std::to_string(i), i % 4);
  }
  return record;
}

cc::EngineOptions Options(const std::filesystem::path& dir) {
  cc::EngineOptions options;
  options.dataDirectory = dir;
  options.manualClocks = true;
  options.consoleLog = false;
  return options;
}

void BM_ManagerSaveData(benchmark::State& state) {
  const auto dir = FreshDirectory("save");
  {
    cc::Engine engine(Options(dir));
    cc::InstallGameSystems(engine);
    auto* manager = cc::GameObject::Create("Manager")->AddComponent<cc::Manager>();
    manager->myData = PlayedRecord();
    for (auto _ : state) {
      ++manager->myData->moneyFinance;  // a real change, as every save has one
      manager->SaveData();
    }
  }
  std::filesystem::remove_all(dir);
}

void BM_BareStoreFlushOfTheSameText(benchmark::State& state) {
  const auto dir = FreshDirectory("bare");
  {
    cc::Engine engine(Options(dir));
    cc::InstallGameSystems(engine);
    cc::Datas record = PlayedRecord();
    const std::string key = cc::Settings::Text(cc::Manager::kCryptoKeySetting);
    const std::string texts[2] = {cc::SaveScrambler::Encrypt(cc::WriteSaveRecordJson(record), key),
                                  (++record.moneyFinance, cc::SaveScrambler::Encrypt(cc::WriteSaveRecordJson(record), key))};
    int round = 0;
    for (auto _ : state) {
      cc::PlayerPrefs::SetString(cc::Manager::encryptedKey, texts[++round % 2]);
      cc::PlayerPrefs::Save();
    }
  }
  std::filesystem::remove_all(dir);
}

// The part of a save that is the game's own: record to stored text.
void BM_EncodeRecord(benchmark::State& state) {
  const auto dir = FreshDirectory("encode");
  {
    cc::Engine engine(Options(dir));
    cc::InstallGameSystems(engine);
    cc::Datas record = PlayedRecord();
    const std::string key = cc::Settings::Text(cc::Manager::kCryptoKeySetting);
    for (auto _ : state) {
      ++record.moneyFinance;
      benchmark::DoNotOptimize(cc::SaveScrambler::Encrypt(cc::WriteSaveRecordJson(record), key));
    }
  }
  std::filesystem::remove_all(dir);
}

// The reference: what SQLite alone takes to commit the text SaveData stored, into a table of
// the same shape in a file of its own beside the game's, with a statement prepared once. The
// game's store opens its file with SQLite's defaults (rollback journal, synchronous FULL); the
// reference says so explicitly, so both pay the same fsyncs for a commit.
class BareCommit {
 public:
  explicit BareCommit(const std::filesystem::path& file) {
    ok_ = sqlite3_open(file.c_str(), &db_) == SQLITE_OK &&
          sqlite3_exec(db_, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) == SQLITE_OK &&
          sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
          sqlite3_exec(db_,
                       "CREATE TABLE IF NOT EXISTS preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                       "value NOT NULL)",
                       nullptr, nullptr, nullptr) == SQLITE_OK &&
          sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO preferences (key, kind, value) VALUES (?1, 3, ?2)", -1,
                             &upsert_, nullptr) == SQLITE_OK;
  }
  ~BareCommit() {
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
  }
  bool ok() const { return ok_; }
  bool Write(const std::string& key, const std::string& text) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    const bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
    sqlite3_reset(upsert_);
    return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  bool ok_ = false;
};

// The game's preferences file, asked by a connection of its own how it journals (a WAL file
// would say "wal"): the reference above is only fair while this is "delete".
std::string JournalModeOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string mode;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &query, nullptr) == SQLITE_OK && sqlite3_step(query) == SQLITE_ROW)
      mode = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return mode;
}

// SaveData as the game runs it (preferences system installed, so every save is a committed write
// to the file) and the bare commit of the text it stored, timed in turn; which of the two goes
// first alternates, so neither always finds the disk just after the other's fsync.
void BM_SaveDataAgainstBareCommitInTurn(benchmark::State& state) {
  const auto dir = FreshDirectory("in-turn");
  std::vector<double> save, bare;
  {
    cc::Engine engine(Options(dir));
    cc::InstallGameSystems(engine);
    const cc::PreferencesStore* store = cc::PlayerPrefs::Bound();
    if (store == nullptr || store->file() != dir / cc::PreferencesSystem::kFileName) {
      state.SkipWithError("the game's preferences store is not the file in the data folder");
      return;
    }
    auto* manager = cc::GameObject::Create("Manager")->AddComponent<cc::Manager>();
    manager->myData = PlayedRecord();
    manager->SaveData();  // the row exists, as in a played game
    if (const std::string mode = JournalModeOf(store->file()); mode != "delete") {
      state.SkipWithError(("the game's store journals as '" + mode + "', the reference as 'delete'").c_str());
      return;
    }
    BareCommit reference(dir / "bare.db");
    if (!reference.ok()) {
      state.SkipWithError("the bare reference could not be opened");
      return;
    }
    const std::string stored = cc::PlayerPrefs::GetString(cc::Manager::encryptedKey);
    if (!reference.Write(cc::Manager::encryptedKey, stored)) state.SkipWithError("bare commit failed");
    using Clock = std::chrono::steady_clock;
    bool saveFirst = true;
    for (auto _ : state) {
      ++manager->myData->moneyFinance;
      // The reference commits the very text this save stores, made before either is timed.
      const std::string text =
          cc::SaveScrambler::Encrypt(cc::WriteSaveRecordJson(*manager->myData), cc::Settings::TextOrBuiltIn(cc::Manager::kCryptoKeySetting));
      const int committedBefore = store->committedWrites();
      double saveUs = 0, bareUs = 0;
      for (int turn = 0; turn < 2; ++turn) {
        const auto start = Clock::now();
        if ((turn == 0) == saveFirst) {
          manager->SaveData();
          saveUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        } else {
          if (!reference.Write(cc::Manager::encryptedKey, text)) state.SkipWithError("bare commit failed");
          bareUs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        }
      }
      saveFirst = !saveFirst;
      if (store->committedWrites() != committedBefore + 1 || store->HasPendingChanges()) {
        state.SkipWithError("SaveData did not commit its write to the file");
        break;
      }
      save.push_back(saveUs);
      bare.push_back(bareUs);
    }
    if (cc::PlayerPrefs::GetString(cc::Manager::encryptedKey) !=
        cc::SaveScrambler::Encrypt(cc::WriteSaveRecordJson(*manager->myData), cc::Settings::TextOrBuiltIn(cc::Manager::kCryptoKeySetting)))
      state.SkipWithError("SaveData stored another text than the reference commits");
  }
  std::filesystem::remove_all(dir);
  const double saveMedian = cc::bench::Percentile(save, 0.5), bareMedian = cc::bench::Percentile(bare, 0.5);
  state.counters["save_us"] = saveMedian;
  state.counters["bare_us"] = bareMedian;
  state.counters["ratio"] = bareMedian > 0 ? saveMedian / bareMedian : 0;
  cc::bench::Keep("save", saveMedian);
  cc::bench::Keep("bare", bareMedian);
  cc::bench::Keep("ratio", bareMedian > 0 ? saveMedian / bareMedian : 0);
}

BENCHMARK(BM_ManagerSaveData);
BENCHMARK(BM_EncodeRecord);
BENCHMARK(BM_BareStoreFlushOfTheSameText);
BENCHMARK(BM_SaveDataAgainstBareCommitInTurn)->Iterations(400);

}  // namespace

int main(int argc, char** argv) {
  return cc::bench::RunAndReport(argc, argv, [] {
    char summary[160];
    std::snprintf(summary, sizeof summary, "SaveData %.1f us against a bare SQLite commit %.1f us (goal <= 1.05x)",
                  cc::bench::MedianOf("save"), cc::bench::MedianOf("bare"));
    return cc::bench::Closing{summary, cc::bench::MedianOf("ratio"), 1.05};
  });
}
