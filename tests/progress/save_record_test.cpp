// The save record as stored: its JSON text, the scrambling, loading with migration, the money
// rule, resets and the backups of unreadable records.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/testing/engine_harness.h"
#include "platform/storage/preferences.h"
#include "platform/core/settings.h"
#include "progress/manager.h"
#include "progress/save_record_codec.h"
#include "progress/save_scrambler.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

// Written here on purpose instead of using the game's decoder: the stored form is a contract.
std::string IndependentBase64Decode(const std::string& text) {
  // A character's position in this string is its 6-bit value, so the order of the letters matters.
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    // Padding ends the data. Bits still waiting in the buffer at that point are filler and are
    // dropped.
    if (c == '=') break;
    const auto at = alphabet.find(c);
    if (at == std::string::npos) return "<not base64>";
    // Six new bits enter at the low end. Old bits move up and finally fall off the top, which is
    // well defined for an unsigned value.
    buffer = (buffer << 6) | static_cast<unsigned>(at);
    bits += 6;
    // A byte leaves as soon as eight bits are waiting. Two characters bring 12 bits: one byte goes
    // out and 4 bits stay, and after four characters three bytes are out and none are left.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
    }
  }
  return out;
}

std::string IndependentUnscramble(const std::string& stored) {
  const std::string key = Settings::Text("save.cryptoKey");
  std::string bytes = IndependentBase64Decode(stored);
  // The literal 75 is the key length, checked by a test of its own below; the two must change
  // together. Byte 74 uses the last key character and byte 75 starts again with the first.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(bytes[i] ^ key[i % 75]);
  return bytes;
}

// Uses the game's own scrambler to prepare records, while results are read back with the
// independent decoder above. An error made alike in both directions of the game's code would
// therefore still show.
std::string Scramble(const std::string& json) { return SaveScrambler::Encrypt(json, Settings::Text("save.cryptoKey")); }

std::string StoredJson() { return IndependentUnscramble(PlayerPrefs::GetString("EncryptedDataKey")); }

// Reads what is really in the store, not what the manager holds. If the text cannot be read, the
// failure is reported and an empty record returned, so the caller can go on without touching a
// missing value.
Datas StoredRecord() {
  auto read = ReadSaveRecordJson(StoredJson());
  EXPECT_TRUE(read.ok()) << read.error();
  return read ? read.value().record : Datas{};
}

// A configured record like the menu's: three cars, the first owned.
Datas ConfiguredRecord() {
  Datas record;
  record.availableCars = std::vector<bool>{true, false, false};
  record.priceList = std::vector<std::int64_t>{0, 150000, 9000000};
  record.nameCars = std::vector<std::string>{"Nexia", "Cobalt", "Malibu"};
  return record;
}

// Starts one engine per test and no manager, because a test usually has to put its records into
// the store before loading runs.
class SaveRecordTest : public ::testing::Test {
 protected:
  // A manager on a fresh object; its Start (and so LoadData) runs on the next step.
  Manager& AddManager(std::optional<Datas> configured = ConfiguredRecord()) {
    Manager* manager = GameObject::Create("Manager")->AddComponent<Manager>();
    // Replaces the whole record before Start sees it, as values configured in a scene would be.
    // Passing Datas{} gives a manager without configured tables of its own.
    manager->myData = std::move(configured);
    return *manager;
  }
  // Combines adding and stepping; on return the record has been loaded, migrated or reset.
  Manager& StartManager(std::optional<Datas> configured = ConfiguredRecord()) {
    Manager& manager = AddManager(std::move(configured));
    harness.Step();
    return manager;
  }

  EngineHarness harness;
};

TEST(SaveRecordFormat, KeyIsSeventyFiveLettersAndDigits) {
  EngineHarness harness;
  const std::string key = Settings::Text("save.cryptoKey");
  // The rest of the loop is pointless with a wrong length, so this one stops the test. The decoder
  // above relies on the same number.
  ASSERT_EQ(key.size(), 75u);
  for (char c : key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

// The key repeats over the text: texts ending before, on and just past a repetition of it.
TEST(SaveRecordFormat, EveryByteIsScrambledWithTheKeyByteAtItsPositionModuloTheKeyLength) {
  EngineHarness harness;
  for (std::size_t length : {0u, 1u, 74u, 75u, 76u, 150u, 151u, 1000u}) {
    std::string text(length, '\0');
    // A repeating alphabet of 26 letters does not line up with the key length, so a key shifted by
    // a few places cannot give the right text by chance.
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('A' + i % 26);
    const std::string stored = Scramble(text);
    // Base64 writes four characters for every started group of three bytes: 76 bytes make 26
    // groups and 104 characters, and no bytes make none.
    EXPECT_EQ(stored.size(), (length + 2) / 3 * 4) << length;
    EXPECT_EQ(IndependentUnscramble(stored), text) << length;
    // The same text goes through the game's decoder too, so both readers must agree with the
    // original.
    auto back = SaveScrambler::Decrypt(stored, Settings::Text("save.cryptoKey"));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value(), text) << length;
  }
}

TEST_F(SaveRecordTest, FirstRunStoresFreshRecordWithConfiguredCarsAtOnce) {
  // With nothing stored, loading makes a new record, takes over the configured car tables and
  // saves it without being asked.
  Manager& manager = StartManager();
  ASSERT_TRUE(PlayerPrefs::HasKey("EncryptedDataKey"));
  EXPECT_FALSE(PlayerPrefs::Bound()->HasPendingChanges()) << "the store is flushed by the save";
  // Compared as text, so the order of the members, the lack of spaces and the empty lists are all
  // fixed by this check.
  EXPECT_EQ(StoredJson(),
            R"({"availableCars":[true,false,false],"priceList":[0,150000,9000000],"nameCars":["Nexia","Cobalt","Malibu"],)"
            R"("moneyFinance":65000000,"promoActivated":false,"activatedPromos":[],"ownedTuningParts":[],)"
            R"("installedTuningParts":[]})");
  EXPECT_EQ(manager.myData->moneyFinance, 65'000'000);
}

TEST_F(SaveRecordTest, StoredTextIsByteExactJsonIncludingTuningEntriesAndAbsentTables) {
  Manager& manager = StartManager(Datas{});
  manager.myData->availableCars = std::vector<bool>{false, true};
  // An absent table must be written as null and not left out. nameCars is absent from the start in
  // a default record and shows the same.
  manager.myData->priceList.reset();
  manager.myData->activatedPromos = std::vector<std::string>{"SUNGATE"};
  manager.myData->ownedTuningParts = std::vector<std::string>{"car_spoiler_1"};
  manager.myData->installedTuningParts = std::vector<TuningInstalledPart>{{"car", "spoiler", 1}};
  manager.myData->promoActivated = true;
  manager.myData->moneyFinance = -7;
  // The members were changed directly, which stores nothing by itself, so the save has to be
  // called.
  manager.SaveData();
  EXPECT_EQ(StoredJson(),
            R"({"availableCars":[false,true],"priceList":null,"nameCars":null,"moneyFinance":-7,"promoActivated":true,)"
            R"("activatedPromos":["SUNGATE"],"ownedTuningParts":["car_spoiler_1"],)"
            R"("installedTuningParts":[{"carId":"car","slotId":"spoiler","variantIndex":1}]})");
}

TEST_F(SaveRecordTest, RecordWithCyrillicTextsSurvivesWriteAndRead) {
  Datas record = ConfiguredRecord();
  record.nameCars = std::vector<std::string>{"Нексия", "Кобальт ✓", "Малибу"};
  record.activatedPromos = std::vector<std::string>{"ПОДАРОК"};
  record.installedTuningParts = std::vector<TuningInstalledPart>{{"Жигули", "спойлер", 3}};
  // The largest 64-bit value survives only if it is handled as an integer throughout; a double
  // would round it up by one.
  record.moneyFinance = std::numeric_limits<std::int64_t>::max();

  const std::string stored = Scramble(WriteSaveRecordJson(record));
  EXPECT_EQ(IndependentUnscramble(stored), WriteSaveRecordJson(record));
  auto json = SaveScrambler::Decrypt(stored, Settings::Text("save.cryptoKey"));
  ASSERT_TRUE(json.ok());
  auto read = ReadSaveRecordJson(json.value());
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value().record, record);
  // An equal record is not enough: a member reported as unread would mean the loader fell back on
  // a default that happened to match.
  EXPECT_TRUE(read.value().unreadMembers.empty());
}

TEST(SaveRecordReopen, SavedRecordIsReadBackByTheNextRun) {
  // Both engines work on this folder, and the options naming it are shared, so the second run
  // opens the store the first one left.
  test::TempDir dir;
  EngineOptions options = EngineHarness::DefaultOptions();
  options.dataDirectory = dir.path();
  Datas saved;
  {
    EngineHarness harness(options);
    Manager* manager = GameObject::Create("Manager")->AddComponent<Manager>();
    harness.Step();
    // Written straight into the record. AddMoney then saves the whole record, so the names reach
    // the store along with the money.
    manager->myData->nameCars = std::vector<std::string>{"Дамас"};
    manager->AddMoney(5);
    saved = *manager->myData;
  }
  EngineHarness harness(options);
  Manager* manager = GameObject::Create("Manager")->AddComponent<Manager>();
  // Starts with no names configured, so the name found afterwards can only have come from the
  // store.
  manager->myData = Datas{};
  harness.Step();
  EXPECT_EQ(*manager->myData, saved);
  EXPECT_EQ(manager->myData->moneyFinance, 65'000'005);
}

TEST_F(SaveRecordTest, ScrambledRecordWinsOverLegacyOneWhichGoesWithTheNextSave) {
  Datas scrambled = ConfiguredRecord();
  scrambled.moneyFinance = 123;
  Datas legacy = ConfiguredRecord();
  legacy.moneyFinance = 999;
  PlayerPrefs::SetString("EncryptedDataKey", Scramble(WriteSaveRecordJson(scrambled)));
  // The two records differ in their money, 123 against 999, so the balance tells which one was
  // loaded.
  PlayerPrefs::SetString("DataKey", WriteSaveRecordJson(legacy));

  Manager& manager = StartManager(Datas{});
  EXPECT_EQ(manager.myData->moneyFinance, 123);
  EXPECT_FALSE(harness.HasLog("Найден старый save. Выполняется перенос..."));
  // Loading the scrambled record does not touch the legacy one; it is the save that removes it.
  EXPECT_TRUE(PlayerPrefs::HasKey("DataKey"));
  manager.SaveData();
  EXPECT_FALSE(PlayerPrefs::HasKey("DataKey"));
}

TEST_F(SaveRecordTest, LegacyRecordIsMigratedWithTheEarlyPromoCode) {
  // Earlier versions had neither the promo list nor tuning.
  PlayerPrefs::SetString("DataKey",
                         R"({"availableCars":[false,true],"moneyFinance":2000000000000,"promoActivated":true})");
  // The record has the promo flag but no list of codes. Loading turns the flag into the one early
  // code and gives the missing tuning lists empty values.
  Manager& manager = StartManager();
  EXPECT_TRUE(harness.HasLog(LogLevel::Info, "Найден старый save. Выполняется перенос..."));
  EXPECT_EQ(*manager.myData->activatedPromos, std::vector<std::string>{"KITOBXONLAR527"});
  EXPECT_EQ(*manager.myData->ownedTuningParts, std::vector<std::string>{});
  EXPECT_EQ(manager.myData->moneyFinance, 2'000'000'000'000) << "no money rule on migration";
  EXPECT_FALSE(PlayerPrefs::HasKey("DataKey"));
  // Migration stores its result at once, including the added code.
  EXPECT_EQ(StoredRecord(), *manager.myData);
}

TEST_F(SaveRecordTest, LegacyMigrationAppendsTheEarlyCodeWithoutLooking) {
  PlayerPrefs::SetString("DataKey", R"({"promoActivated":true,"activatedPromos":["KITOBXONLAR527"]})");
  Manager& manager = StartManager();
  // The code is already in the list and is added again, so a migrated record can hold it twice.
  // Loading a scrambled record checks first, as the next test shows.
  EXPECT_EQ(*manager.myData->activatedPromos, (std::vector<std::string>{"KITOBXONLAR527", "KITOBXONLAR527"}));
}

TEST_F(SaveRecordTest, ScrambledRecordGetsTheEarlyCodeOnceAndOnlyInMemory) {
  struct Case {
    std::vector<std::string> stored;
    std::vector<std::string> loaded;
  };
  // The first case already holds the early code and stays as it is; the second lacks it and has it
  // appended after SUNGATE.
  for (const Case& c : {Case{{"KITOBXONLAR527"}, {"KITOBXONLAR527"}},
                        Case{{"SUNGATE"}, {"SUNGATE", "KITOBXONLAR527"}}}) {
    Datas record = ConfiguredRecord();
    record.promoActivated = true;
    record.activatedPromos = c.stored;
    const std::string text = Scramble(WriteSaveRecordJson(record));
    PlayerPrefs::SetString("EncryptedDataKey", text);
    Manager& manager = StartManager();
    EXPECT_EQ(*manager.myData->activatedPromos, c.loaded);
    // The stored text is compared byte for byte, so even a rewrite with the same content but
    // another form would fail.
    EXPECT_EQ(PlayerPrefs::GetString("EncryptedDataKey"), text) << "reaches the store with the next save";
    // Removes this case's manager before the next one is created, so each case loads with a
    // manager of its own.
    Destroy(manager.gameObject());
    harness.Step();
  }
}

TEST_F(SaveRecordTest, MoneyAboveTheCeilingIsDiscardedAndSaved) {
  struct Case {
    std::int64_t stored;
    std::int64_t loaded;
    bool warned;
  };
  // The limit itself is still allowed; one more is too much. The balance then falls to 0 and is
  // not cut down to the ceiling.
  for (const Case& c : {Case{Manager::kMoneyCeiling, Manager::kMoneyCeiling, false},
                        Case{Manager::kMoneyCeiling + 1, 0, true},
                        Case{std::numeric_limits<std::int64_t>::max(), 0, true}}) {
    harness.ClearLogs();
    Datas record = ConfiguredRecord();
    record.moneyFinance = c.stored;
    PlayerPrefs::SetString("EncryptedDataKey", Scramble(WriteSaveRecordJson(record)));
    Manager& manager = StartManager();
    EXPECT_EQ(manager.myData->moneyFinance, c.loaded);
    // The corrected sum is in the store as well, so the next load would not warn again. For the
    // first case this shows that the balance was left alone.
    EXPECT_EQ(StoredRecord().moneyFinance, c.loaded);
    EXPECT_EQ(harness.HasLog(LogLevel::Warning, "Подозрительное количество денег!"), c.warned) << c.stored;
    Destroy(manager.gameObject());
    harness.Step();
  }
}

TEST_F(SaveRecordTest, UnreadableScrambledRecordIsBackedUpThenReset) {
  // Every text here fails at a different stage: decoding, the length of the encoding, parsing, the
  // shape of the JSON, and the key. All of them must end the same way.
  const std::vector<std::string> unreadable = {
      "not base64!",                                  // outside the alphabet
      "QUJD=",                                        // bad length
      Scramble("{\"moneyFinance\":"),                 // truncated JSON
      Scramble("[1,2,3]"),                            // JSON but no record
      SaveScrambler::Encrypt("{\"moneyFinance\":5}", "anotherKey"),  // scrambled with another key
  };
  for (const std::string& text : unreadable) {
    harness.ClearLogs();
    // Clears the backup of the previous case, since an existing one is kept and the new text would
    // go under a numbered name.
    PlayerPrefs::DeleteKey("EncryptedDataKey.corrupt");
    PlayerPrefs::SetString("EncryptedDataKey", text);
    Manager& manager = StartManager();
    EXPECT_TRUE(harness.HasLog(LogLevel::Error, "Ошибка загрузки encrypted save!")) << text;
    EXPECT_EQ(PlayerPrefs::GetString("EncryptedDataKey.corrupt"), text);
    EXPECT_EQ(manager.myData->moneyFinance, 65'000'000);
    EXPECT_EQ(StoredRecord(), *manager.myData) << "the reset is stored";
    Destroy(manager.gameObject());
    harness.Step();
  }
}

TEST_F(SaveRecordTest, ResetKeepsCarTablesOfTheRecordHeldAndDropsTheRest) {
  Datas stored = ConfiguredRecord();
  stored.availableCars = std::vector<bool>{true, true, true};
  stored.moneyFinance = 42;
  stored.promoActivated = true;
  stored.activatedPromos = std::vector<std::string>{"SUNGATE"};
  stored.ownedTuningParts = std::vector<std::string>{"a_b_1"};
  PlayerPrefs::SetString("EncryptedDataKey", Scramble(WriteSaveRecordJson(stored)));
  Manager& manager = StartManager();
  ASSERT_EQ(manager.myData->moneyFinance, 42);

  PlayerPrefs::SetString("EncryptedDataKey", "garbage");
  // Loading again on a manager that already holds a record. The reset takes its car tables from
  // that record in memory, because the stored text gives nothing.
  manager.LoadData();
  // Starts from the earlier record and puts back only the money, the promo state and the tuning
  // list, so the three owned cars must still be there.
  Datas expected = stored;
  expected.moneyFinance = 65'000'000;
  expected.promoActivated = false;
  expected.activatedPromos = std::vector<std::string>{};
  expected.ownedTuningParts = std::vector<std::string>{};
  EXPECT_EQ(*manager.myData, expected);
}

TEST_F(SaveRecordTest, ResetWithEmptyOrAbsentTablesTakesTheNewRecordsValues) {
  Datas configured;
  // Present but empty, unlike the absent price table. Both count as nothing to carry over.
  configured.availableCars = std::vector<bool>{};
  configured.nameCars = std::vector<std::string>{};
  Manager& manager = StartManager(configured);
  EXPECT_EQ(*manager.myData, Datas{});
  // A new record brings its own table of 43 cars. Keeping the empty one would have left the player
  // with no car slots.
  EXPECT_EQ(manager.myData->availableCars->size(), 43u);
}

TEST_F(SaveRecordTest, UnreadableLegacyRecordIsBackedUpThenReset) {
  PlayerPrefs::SetString("DataKey", "{\"moneyFinance\":");
  Manager& manager = StartManager();
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "Ошибка переноса старого save!"));
  EXPECT_EQ(PlayerPrefs::GetString("DataKey.corrupt"), "{\"moneyFinance\":");
  // The legacy key goes even though its text was unreadable, so it is not tried again on the next
  // run; the backup still has it.
  EXPECT_FALSE(PlayerPrefs::HasKey("DataKey"));
  EXPECT_EQ(StoredRecord(), *manager.myData);
  // As with a scrambled record, the reset keeps the configured cars.
  EXPECT_EQ(manager.myData->availableCars, ConfiguredRecord().availableCars);
}

TEST_F(SaveRecordTest, EarlierBackupIsNotOverwritten) {
  PlayerPrefs::SetString("EncryptedDataKey.corrupt", "first");
  PlayerPrefs::SetString("EncryptedDataKey", "second");
  // The name ending in '.corrupt' is taken, so the new backup moves on to the one ending in '.2'
  // and both texts survive.
  StartManager();
  EXPECT_EQ(PlayerPrefs::GetString("EncryptedDataKey.corrupt"), "first");
  EXPECT_EQ(PlayerPrefs::GetString("EncryptedDataKey.corrupt.2"), "second");
  bool logged = false;
  // The reason between the brackets is left open; only the source key and the place of the backup
  // are fixed.
  for (const LogEntry& entry : harness.Logs())
    logged |= entry.level == LogLevel::Warning && entry.text.starts_with("The unreadable save under 'EncryptedDataKey' (") &&
              entry.text.ends_with(") is kept under 'EncryptedDataKey.corrupt.2'");
  EXPECT_TRUE(logged);
}

TEST_F(SaveRecordTest, MembersOfTheWrongTypeKeepTheNewRecordsValueAndTheRestLoads) {
  // Mixes the kinds of trouble: a wrong type, a null list, and a list with one good entry and one
  // that is not a tuning part.
  PlayerPrefs::SetString("EncryptedDataKey",
                         Scramble(R"({"moneyFinance":"lots","nameCars":["A"],"ownedTuningParts":null,)"
                                  R"("installedTuningParts":[{"carId":"c","slotId":"s","variantIndex":2},7]})"));
  Manager& manager = StartManager(Datas{});
  EXPECT_EQ(manager.myData->moneyFinance, 65'000'000);
  EXPECT_EQ(*manager.myData->nameCars, std::vector<std::string>{"A"});
  EXPECT_EQ(*manager.myData->ownedTuningParts, std::vector<std::string>{}) << "absent lists become empty";
  // The number 7 is dropped and the entry before it is kept, so one bad element does not cost the
  // whole list.
  EXPECT_EQ(*manager.myData->installedTuningParts, (std::vector<TuningInstalledPart>{{"c", "s", 2}}));
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning,
                             "Save record member 'moneyFinance' could not be read; the new record's value is kept"));
}

TEST_F(SaveRecordTest, LegacyRecordWithAWrongTypedMemberIsMigratedAndSaysWhatItKept) {
  PlayerPrefs::SetString("DataKey", R"({"moneyFinance":"lots","promoActivated":false})");
  Manager& manager = StartManager(Datas{});
  // The unusable text leaves the starting balance in place instead of 0.
  EXPECT_EQ(manager.myData->moneyFinance, 65'000'000);
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning,
                             "Save record member 'moneyFinance' could not be read; the new record's value is kept"));
  // One bad member does not stop the migration: the rest is moved to the scrambled record and the
  // legacy key is removed.
  EXPECT_FALSE(PlayerPrefs::HasKey("DataKey"));
  EXPECT_TRUE(PlayerPrefs::HasKey("EncryptedDataKey"));
}

}  // namespace
}  // namespace cc
