// A stored record whose member names are damaged, repeated or of the wrong type still loads what
// is good and keeps the whole text aside before any save; the scrambling key setting may be
// added, changed or removed between runs without losing progress; the restore command the log
// prints works when run as printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/base64.h"
#include "platform/base/json.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "progress/manager.h"
#include "progress/save_record_codec.h"
#include "progress/save_scrambler.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

// Stores a deliberately damaged record or key list, or changes the key setting, then starts the
// game again on the same folder and checks what was loaded, what was set aside and what was
// logged. Replaced makes the damage in otherwise valid JSON, and GameRun opens one run at a time
// on the shared folder. Opening a run and starting its Manager are separate steps, so a test can
// write to or inspect the preferences before anything is loaded. The last test also leaves the
// game and changes the store from the shell.
const std::string kBuiltInKey = "LgZ4DKyc7DJ1g7cEIah03IuIvoswdCguft9or8yBJ2jy0LkrtVWQC0Ui4dPkyUycVBXEiTXHs61";

// The values differ from those of a new game, so a member that was lost and filled in again shows
// up. The default list of cars must reach index 3, as the write does not check it.
Datas EarnedRecord() {
  Datas record;
  (*record.availableCars)[3] = true;
  record.moneyFinance = 845'794'016;
  record.ownedTuningParts = std::vector<std::string>{"car_spoiler_1", "car_hood_2"};
  record.installedTuningParts = std::vector<TuningInstalledPart>{{"car", "spoiler", 1}};
  return record;
}

// Changes the first occurrence only. When the text to damage is not there the test fails, since a
// case that ran on an undamaged record would prove nothing.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// One run of the game on a data folder; the data folder's settings.json gives the key, or there
// is none and the installation's key holds.
struct GameRun {
  GameRun(const test::TempDir& data, std::optional<std::string> settingsJson) {
    const auto settings = data.path() / "settings.json";
    // The folder is shared between runs, so the file of the run before must go, or a run meant to
    // have no setting would inherit its key.
    std::filesystem::remove(settings);
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the engine starts.
    if (settingsJson) std::ofstream(settings) << *settingsJson;
    EngineOptions options = EngineHarness::DefaultOptions();
    options.dataDirectory = data.path();
    harness.emplace(options);
  }
  Manager& Start() {
    manager = GameObject::Create("Manager")->AddComponent<Manager>();
    harness->Step();
    return *manager;
  }
  std::optional<EngineHarness> harness;
  Manager* manager = nullptr;
};

// The key goes into the JSON as it is, without escaping, so it must not contain quotes or
// backslashes.
std::optional<std::string> KeySetting(const std::string& key) { return R"({"save.cryptoKey":")" + key + R"("})"; }

// The command line the log told the player to run.
std::string PrintedRestoreCommand(const EngineHarness& harness) {
  // The first matching entry wins. An empty result means nothing was printed, and the caller must
  // check for that before running it.
  const std::string prefix = "To restore it, quit the game and run: ";
  for (const LogEntry& entry : harness.Logs())
    if (entry.text.starts_with(prefix)) return entry.text.substr(prefix.size());
  return "";
}

// A command that fails or cannot be found ends with a status other than zero and gives false.
bool RunShell(const std::string& command) { return std::system(command.c_str()) == 0; }

TEST(SaveRecordMembers, DamagedRepeatedOrMistypedMembersKeepTheGoodOnesAndTheWholeTextAside) {
  const std::string good = WriteSaveRecordJson(EarnedRecord());
  struct Case {
    const char* name;
    std::string json;
    std::string problems;  // the reason the log gives
    std::int64_t money;    // what the run starts with
    std::size_t ownedParts;
  };
  // A damaged name of a required member is reported twice, as missing and as unknown; the tuning
  // list is optional, so its damaged name is only unknown and the list loads empty. With money
  // written twice the run starts with the inserted 1, and the other amount survives in the copy
  // alone. Damage inside an installed part is reported under its list and leaves money and owned
  // parts as they were.
  const Case cases[] = {
      {"damaged money name", Replaced(good, "\"moneyFinance\"", "\"moneyFinancd\""),
       "missing members: moneyFinance; unknown members: moneyFinancd", Datas::kStartingMoney, 2},
      {"damaged tuning list name", Replaced(good, "\"ownedTuningParts\"", "\"ownedTuningPartz\""),
       "unknown members: ownedTuningPartz", 845'794'016, 0},
      {"repeated money", Replaced(good, "\"promoActivated\"", "\"moneyFinance\":1,\"promoActivated\""),
       "members written twice: moneyFinance", 1, 2},
      {"mistyped flag", Replaced(good, "\"promoActivated\":false", "\"promoActivated\":\"no\""),
       "members that could not be read: promoActivated", 845'794'016, 2},
      {"damaged entry member", Replaced(good, "\"slotId\"", "\"slotIt\""),
       "members that could not be read: installedTuningParts", 845'794'016, 2},
      {"repeated entry member", Replaced(good, "\"slotId\"", "\"carId\":\"x\",\"slotId\""),
       "members written twice: installedTuningParts.carId", 845'794'016, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir data;
    const std::string stored = SaveScrambler::Encrypt(c.json, kBuiltInKey);
    {
      // No Manager is started in this run, so nothing reads or replaces the record before the run
      // under test.
      GameRun run(data, std::nullopt);
      PlayerPrefs::SetString(Manager::encryptedKey, stored);
      ASSERT_TRUE(PlayerPrefs::Save());
    }
    GameRun run(data, std::nullopt);
    Manager& manager = run.Start();
    EXPECT_EQ(manager.myData->moneyFinance, c.money);
    EXPECT_EQ(manager.myData->ownedTuningParts->size(), c.ownedParts);
    EXPECT_TRUE((*manager.myData->availableCars)[3]) << "the owned car stays";
    EXPECT_TRUE(run.harness->HasLog(LogLevel::Warning, "The unreadable save under 'EncryptedDataKey' (" + c.problems +
                                                           ") is kept under 'EncryptedDataKey.corrupt'"));
    manager.AddMoney(5);  // the next save goes over the record, never over its copy
    EXPECT_EQ(PlayerPrefs::GetString("EncryptedDataKey.corrupt"), stored);
    EXPECT_FALSE(run.harness->HasLog("Ошибка загрузки encrypted save!"));
  }
}

TEST(SaveRecordMembers, RecordReadAgainAtTheNextStartIsNotCopiedTwice) {
  test::TempDir data;
  const std::string stored =
      SaveScrambler::Encrypt(Replaced(WriteSaveRecordJson(EarnedRecord()), "\"nameCars\"", "\"nameCarz\""), kBuiltInKey);
  {
    GameRun run(data, std::nullopt);
    PlayerPrefs::SetString(Manager::encryptedKey, stored);
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  // Each GameRun here is a temporary, so its run ends with the statement and the next start reads
  // the store afresh.
  for (int start = 0; start < 2; ++start) GameRun(data, std::nullopt).Start();
  GameRun run(data, std::nullopt);
  EXPECT_EQ(PlayerPrefs::GetString("EncryptedDataKey.corrupt"), stored);
  // A second copy would have gone under this name.
  EXPECT_FALSE(PlayerPrefs::HasKey("EncryptedDataKey.corrupt.2"));
}

// Every run earns 100 and buys a part; each later run must find all of it, whatever key it has.
TEST(SaveRecordMembers, KeySettingAddedChangedAndRemovedAcrossRunsKeepsEverything) {
  test::TempDir data;
  const std::optional<std::string> settings[] = {std::nullopt, KeySetting("firstKeyOfThePlayer"),
                                                 KeySetting("secondKeyOfThePlayer"), std::nullopt};
  // Entry n is the key that run n must store under; without a setting that is the built-in one.
  const char* runKeys[] = {kBuiltInKey.c_str(), "firstKeyOfThePlayer", "secondKeyOfThePlayer", kBuiltInKey.c_str()};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    GameRun run(data, settings[n]);
    Manager& manager = run.Start();
    // Run 2, for example, must find the starting money plus 200 and two parts, although run 1
    // stored them under another key. The last run has no setting at all and still has to read what
    // the second player key scrambled.
    EXPECT_EQ(manager.myData->moneyFinance, Datas::kStartingMoney + 100 * n);
    EXPECT_EQ(manager.myData->ownedTuningParts->size(), static_cast<std::size_t>(n));
    EXPECT_FALSE(run.harness->HasLog("Ошибка загрузки encrypted save!"));
    EXPECT_FALSE(PlayerPrefs::HasKey("EncryptedDataKey.corrupt"));
    // The part goes in first because AddMoney is what saves; added afterwards it would be missing
    // from the stored record.
    manager.myData->ownedTuningParts->push_back("part" + std::to_string(n));
    manager.AddMoney(100);
    const std::string stored = PlayerPrefs::GetString(Manager::encryptedKey);
    auto bytes = Base64Decode(stored);
    ASSERT_TRUE(bytes.ok());
    EXPECT_FALSE(ParseJson(bytes.value()).ok()) << "never written in the clear";
    EXPECT_TRUE(ReadSaveRecordJson(SaveScrambler::Xor(bytes.value(), runKeys[n])).ok()) << "stored under this run's key";
  }
}

TEST(SaveRecordMembers, ADamagedListOfKeysIsKeptAsideNotWrittenOver) {
  test::TempDir data;
  {
    GameRun run(data, KeySetting("firstKeyOfThePlayer"));
    run.Start();
    // Written after the Manager has started, so the damaged list is what the next run finds beside
    // a record that is itself in order.
    PlayerPrefs::SetString("EncryptedDataKey.keys", "%% damaged %%");
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  GameRun run(data, KeySetting("firstKeyOfThePlayer"));
  // Earning money forces a save, the moment at which the damaged list could be lost if it had not
  // been copied.
  run.Start().AddMoney(1);
  EXPECT_EQ(PlayerPrefs::GetString("EncryptedDataKey.keys.corrupt"), "%% damaged %%");
  EXPECT_TRUE(run.harness->HasLog(LogLevel::Warning, "The list of save keys under 'EncryptedDataKey.keys' cannot be "
                                                     "read; it is kept under 'EncryptedDataKey.keys.corrupt'"));
  EXPECT_FALSE(run.harness->HasLog("Ошибка загрузки encrypted save!")) << "the configured key still reads the record";
}

TEST(SaveRecordMembers, KeySettingTakesTextOnly) {
  test::TempDir data;
  {
    GameRun run(data, std::string(R"({"save.cryptoKey":12345})"));
    run.Start().AddMoney(7);
    EXPECT_TRUE(run.harness->HasLog(LogLevel::Error, "Setting 'save.cryptoKey' of " +
                                                         (data.path() / "settings.json").string() +
                                                         " must be text; the value is ignored"));
    // The rejected number must not serve as a key in any form: the record is under the built-in
    // key, which is also why the next run, without a setting, can read the 7 earned here.
    auto bytes = Base64Decode(PlayerPrefs::GetString(Manager::encryptedKey));
    ASSERT_TRUE(bytes.ok());
    EXPECT_TRUE(ReadSaveRecordJson(SaveScrambler::Xor(bytes.value(), kBuiltInKey)).ok());
  }
  GameRun run(data, std::nullopt);
  EXPECT_EQ(run.Start().myData->moneyFinance, Datas::kStartingMoney + 7);
}

// The copy was made under one key; the player changes the key, then runs the printed command.
TEST(SaveRecordMembers, PrintedRestoreCommandPutsTheCopyBackReadableAfterTheKeyChanged) {
  if (!RunShell("command -v sqlite3 >/dev/null 2>&1")) GTEST_SKIP() << "the sqlite3 command-line tool is not installed";
  test::TempDir data;
  // Damaging only the names of the cars leaves money and parts readable, yet is enough to make the
  // load keep a copy and print the command.
  const std::string damaged = Replaced(WriteSaveRecordJson(EarnedRecord()), "\"nameCars\"", "\"nameCarz\"");
  const std::string stored = SaveScrambler::Encrypt(damaged, "firstKeyOfThePlayer");
  {
    GameRun run(data, KeySetting("firstKeyOfThePlayer"));
    run.Start();  // stores the key beside the record
    PlayerPrefs::SetString(Manager::encryptedKey, stored);
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  std::string command;
  {
    GameRun run(data, KeySetting("firstKeyOfThePlayer"));
    // This leaves 794'016, so the 845'794'016 expected at the end can come only from the restored
    // copy.
    run.Start().AddMoney(-845'000'000);  // the player plays on, then wants the copy back
    // The log belongs to the harness, so the command has to be taken out before the run ends.
    command = PrintedRestoreCommand(*run.harness);
  }
  ASSERT_FALSE(command.empty());
  { GameRun(data, KeySetting("secondKeyOfThePlayer")).Start(); }
  // No run is open at this point, as the printed text demands. The record being replaced was last
  // handled by a run with the second key.
  ASSERT_TRUE(RunShell(command)) << command;
  GameRun run(data, KeySetting("secondKeyOfThePlayer"));
  // Checked before the Manager starts, because loading may store the record again under the
  // current key.
  EXPECT_EQ(PlayerPrefs::GetString(Manager::encryptedKey), stored) << "the copy, byte for byte";
  Manager& manager = run.Start();
  // The restored text is still scrambled with the first key while the setting names the second, so
  // reading it depends on the earlier key having been kept in the store.
  EXPECT_EQ(manager.myData->moneyFinance, 845'794'016);
  EXPECT_EQ(*manager.myData->ownedTuningParts, (std::vector<std::string>{"car_spoiler_1", "car_hood_2"}));
  EXPECT_FALSE(run.harness->HasLog("Ошибка загрузки encrypted save!"));
}

}  // namespace
}  // namespace cc
