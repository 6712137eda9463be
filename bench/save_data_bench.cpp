// What saving the progress costs: Manager::SaveData end to end (JSON, scrambling, Base64, store
// write and flush) against a bare flush of the same stored text. Goal: at most 1.2x.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/core/engine.h"
#include "platform/storage/preferences.h"
#include "platform/core/settings.h"
#include "platform/systems/game_systems.h"
#include "progress/manager.h"
#include "progress/save_record_codec.h"
#include "progress/save_scrambler.h"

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

BENCHMARK(BM_ManagerSaveData);
BENCHMARK(BM_EncodeRecord);
BENCHMARK(BM_BareStoreFlushOfTheSameText);

}  // namespace

BENCHMARK_MAIN();
