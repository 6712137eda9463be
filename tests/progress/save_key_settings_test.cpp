// The save scrambling key across runs whose settings lose it, empty it or give another one, and
// loading that keeps every readable piece of progress (legacy record, good list elements) plus a
// byte-exact copy of what it could not use.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/base64.h"
#include "platform/base/json.h"
#include "platform/core/settings.h"
#include "platform/storage/preferences.h"
#include "platform/testing/engine_harness.h"
#include "progress/manager.h"
#include "progress/save_record_codec.h"
#include "progress/save_scrambler.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

// Runs the game on a save store on disk, ends that run, starts another with a different key
// setting, and checks what Manager loaded and what is stored afterwards. The tests with two runs
// go through GameRun: the data folder outlives the harness, so the preferences carry the record
// from one run to the next. The rescue tests use a single harness and put a damaged record into
// PlayerPrefs before the Manager exists, because it reads the record as it starts. Stored text is
// checked by undoing the Base64 first and the key second.
const std::string kBuiltInKey = "LgZ4DKyc7DJ1g7cEIah03IuIvoswdCguft9or8yBJ2jy0LkrtVWQC0Ui4dPkyUycVBXEiTXHs61";

// One run of the game on a data folder, with the key setting as a case gives it.
struct GameRun {
  // kInstalled keeps the harness's own content folder. The other three point it at an empty
  // folder, and kEmpty and kOther add an override for the key on top.
  enum class Key { kInstalled, kMissing, kEmpty, kOther };

  GameRun(const test::TempDir& data, const test::TempDir& emptyContent, Key key) {
    EngineOptions options = EngineHarness::DefaultOptions();
    options.dataDirectory = data.path();
    if (key != Key::kInstalled) options.contentDirectory = emptyContent.path();  // no settings.json at all
    if (key == Key::kEmpty) options.settingOverrides = {{"save.cryptoKey", ""}};
    if (key == Key::kOther) options.settingOverrides = {{"save.cryptoKey", "someOtherKeyOfTheInstallation"}};
    harness.emplace(options);
    // The engine must be up before any object is created, and the step gives the Manager its
    // start, so myData is loaded when the constructor returns.
    manager = GameObject::Create("Manager")->AddComponent<Manager>();
    harness->Step();
  }
  // Optional because the options are put together in the constructor body first. Its destruction
  // at the end of the enclosing scope ends the run and frees the data folder for the next one.
  std::optional<EngineHarness> harness;
  Manager* manager = nullptr;
};

// Works on what the preferences hold now, not on the Manager's memory. Text that is not Base64
// gives an empty result, which fails the checks that expect a readable record.
std::string StoredPlain(const std::string& key) {
  auto bytes = Base64Decode(PlayerPrefs::GetString(Manager::encryptedKey));
  return bytes ? SaveScrambler::Xor(bytes.value(), key) : "";
}

// A run without settings.json falls back on the built-in values, so a difference between the two
// would give such a run another key than an installed game has. The last check ties the constant
// above to the same value, since these tests unscramble with it.
TEST(SaveKeySettings, BuiltInValuesMatchTheInstalledSettingsFile) {
  EngineHarness harness;
  for (const char* name : {"save.cryptoKey", "analytics.apiKey"}) {
    ASSERT_TRUE(Settings::Has(name)) << name;
    EXPECT_EQ(Settings::Text(name), Settings::BuiltIn(name)) << name;
  }
  EXPECT_EQ(Settings::BuiltIn("save.cryptoKey"), kBuiltInKey);
}

TEST(SaveKeySettings, NoProgressIsLostWhateverTheSecondRunsKeySettingSays) {
  using Key = GameRun::Key;
  struct Case {
    const char* name;
    Key first, second;
  };
  for (const Case& c : {Case{"missing", Key::kInstalled, Key::kMissing}, Case{"empty", Key::kInstalled, Key::kEmpty},
                        Case{"other", Key::kInstalled, Key::kOther},
                        Case{"missing then back", Key::kMissing, Key::kInstalled}}) {
    SCOPED_TRACE(c.name);
    // Both folders outlive the two runs; only the settings differ between them.
    test::TempDir data, content;
    {
      GameRun run(data, content, c.first);
      run.manager->AddMoney(1234);
    }
    GameRun run(data, content, c.second);
    // The first run adds 1234 to a starting 65'000'000. A second run that failed to read the
    // record would show the starting sum alone.
    EXPECT_EQ(run.manager->myData->moneyFinance, 65'001'234);
    EXPECT_FALSE(run.harness->HasLog("Ошибка загрузки encrypted save!"));
    EXPECT_FALSE(PlayerPrefs::HasKey("EncryptedDataKey.corrupt"));
    // The second run earns nothing before this check, so in the "other" case the record can be
    // under the new key only because loading stored it again.
    const std::string key = c.second == Key::kOther ? "someOtherKeyOfTheInstallation" : kBuiltInKey;
    EXPECT_TRUE(ReadSaveRecordJson(StoredPlain(key)).ok()) << "stored under the key of the run";
    EXPECT_FALSE(ParseJson(StoredPlain("")).ok()) << "never stored unscrambled";
  }
}

TEST(SaveKeySettings, RecordStoredUnscrambledByAnEarlierVersionIsReadAndScrambledAgain) {
  test::TempDir data, content;
  {
    GameRun run(data, content, GameRun::Key::kInstalled);
    Datas record = *run.manager->myData;
    record.moneyFinance = 777;
    // Only Base64 is applied here, no scrambling. The 777 differs from the starting money, so
    // finding it in the next run proves that this very record was read.
    PlayerPrefs::SetString(Manager::encryptedKey, Base64Encode(WriteSaveRecordJson(record)));
    PlayerPrefs::Save();
  }
  GameRun run(data, content, GameRun::Key::kInstalled);
  EXPECT_EQ(run.manager->myData->moneyFinance, 777);
  EXPECT_TRUE(run.harness->HasLog(
      LogLevel::Warning,
      "The save record was stored under another scrambling key; it is stored again under the configured one"));
  EXPECT_TRUE(ReadSaveRecordJson(StoredPlain(kBuiltInKey)).ok());
}

// The harness is a member, so the preferences are open before a test body begins. Each test stores
// its record first and calls StartManager after that; the other way round the Manager would start
// without it.
class SaveRecordRescueTest : public ::testing::Test {
 protected:
  Manager& StartManager() {
    Manager* manager = GameObject::Create("Manager")->AddComponent<Manager>();
    harness.Step();
    return *manager;
  }
  static std::string Scramble(const std::string& json) { return SaveScrambler::Encrypt(json, kBuiltInKey); }
  EngineHarness harness;
};

TEST_F(SaveRecordRescueTest, UnreadableScrambledRecordGivesWayToAReadableLegacyOne) {
  // The percent sign is outside the Base64 alphabet, so this text fails at decoding, before any
  // key matters.
  PlayerPrefs::SetString("EncryptedDataKey", "%%% damaged %%%");
  PlayerPrefs::SetString("DataKey", R"({"availableCars":[true,true],"moneyFinance":4321})");
  Manager& manager = StartManager();
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "Ошибка загрузки encrypted save!"));
  EXPECT_TRUE(harness.HasLog(LogLevel::Info, "Найден старый save. Выполняется перенос..."));
  EXPECT_EQ(manager.myData->moneyFinance, 4321);
  EXPECT_EQ(*manager.myData->availableCars, (std::vector<bool>{true, true}));
  EXPECT_EQ(PlayerPrefs::GetString("EncryptedDataKey.corrupt"), "%%% damaged %%%");
  EXPECT_FALSE(PlayerPrefs::HasKey("DataKey"));
  // The legacy text names just two members. Comparing the whole record shows that the values
  // filled in for the rest also survive being stored.
  EXPECT_EQ(ReadSaveRecordJson(SaveScrambler::Xor(Base64Decode(PlayerPrefs::GetString("EncryptedDataKey")).value(),
                                                  kBuiltInKey))
                .value()
                .record,
            *manager.myData);
}

TEST_F(SaveRecordRescueTest, DroppedMembersKeepTheStoredTextAsideAndGoodCarsStayAtTheirIndex) {
  struct Case {
    const char* json;
    std::vector<std::string> unread, missing;
  };
  const std::vector<std::string> allButMoney = {"availableCars", "priceList", "nameCars", "promoActivated"};
  // Numbers are refused rather than bent to fit: 1500.5 is not rounded, and the twenty-digit value
  // lies beyond the 64-bit range. An absent ownedTuningParts is not listed as missing, so that
  // list is optional in a record.
  for (const Case& c : {
           Case{R"({"availableCars":[true,false,7,true],"moneyFinance":5})", {"availableCars"},
                {"priceList", "nameCars", "promoActivated"}},
           Case{R"({"moneyFinance":"1500"})", {"moneyFinance"}, allButMoney},
           Case{R"({"moneyFinance":1500.5})", {"moneyFinance"}, allButMoney},
           Case{R"({"moneyFinance":99999999999999999999})", {"moneyFinance"}, allButMoney},
           Case{R"({"priceList":[1,"x",3],"nameCars":["A",null,"C"],"ownedTuningParts":["p",1,"q"]})",
                {"priceList", "nameCars", "ownedTuningParts"}, {"availableCars", "moneyFinance", "promoActivated"}},
       }) {
    SCOPED_TRACE(c.json);
    harness.ClearLogs();
    // All cases share one store. A copy left by the case before would occupy the first name, and
    // the check below expects this case's copy there.
    for (const char* key : {"EncryptedDataKey.corrupt", "EncryptedDataKey.corrupt.2"}) PlayerPrefs::DeleteKey(key);
    const std::string stored = Scramble(c.json);
    PlayerPrefs::SetString("EncryptedDataKey", stored);
    Manager& manager = StartManager();
    EXPECT_EQ(PlayerPrefs::GetString("EncryptedDataKey.corrupt"), stored) << "kept byte for byte";
    std::string reason = "members that could not be read:";
    for (const std::string& member : c.unread) reason += " " + member;
    reason += "; missing members:";
    for (const std::string& member : c.missing) reason += " " + member;
    EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "The unreadable save under 'EncryptedDataKey' (" + reason +
                                                      ") is kept under 'EncryptedDataKey.corrupt'"));
    // Removes this case's Manager, so that the next case starts with a single one.
    Destroy(manager.gameObject());
    harness.Step();
  }
  // The good elements, in place.
  auto read = ReadSaveRecordJson(R"({"availableCars":[true,false,7,true],"priceList":[1,"x",3],)"
                                 R"("nameCars":["A",null,"C"],"ownedTuningParts":["p",1,"q"]})");
  ASSERT_TRUE(read.ok());
  // Cars, prices and names belong together by index, so a bad element becomes false, 0 or an empty
  // name and the later ones keep their places. Owned parts are found by name, so there the bad
  // element is simply left out: "p", 1, "q" gives two parts.
  EXPECT_EQ(*read.value().record.availableCars, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(*read.value().record.priceList, (std::vector<std::int64_t>{1, 0, 3}));
  EXPECT_EQ(*read.value().record.nameCars, (std::vector<std::string>{"A", "", "C"}));
  EXPECT_EQ(*read.value().record.ownedTuningParts, (std::vector<std::string>{"p", "q"}));
}

TEST_F(SaveRecordRescueTest, BackupLogSaysHowToRestoreIt) {
  PlayerPrefs::SetString("EncryptedDataKey", "!!");
  StartManager();
  // The command is matched by its beginning and its condition only, as the text between them is
  // not fixed here.
  bool told = false;
  for (const LogEntry& entry : harness.Logs())
    told |= entry.level == LogLevel::Info && entry.text.starts_with("To restore it, quit the game and run: sqlite3 ") &&
            entry.text.find("WHERE key = 'EncryptedDataKey.corrupt'") != std::string::npos;
  EXPECT_TRUE(told);
}

}  // namespace
}  // namespace cc
