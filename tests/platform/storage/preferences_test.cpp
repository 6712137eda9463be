/*
 * Drives the key-value store behind player preferences against real SQLite files, mostly by
 * writing, flushing and reading back through a second store on the same path. Setters and deletes
 * change memory at once and stay pending until Flush, or closing the store, commits them. A second
 * store therefore shows what is on disk, and the file's change counter shows how many transactions
 * were committed. The PlayerPrefs test sends the same calls through a static front whose bound
 * pointer outlives a test, so it must be cleared before its store is destroyed.
 */
#include "platform/storage/preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>

#include "support/temp_dir.h"

namespace cc {
namespace {

// A failed open is recorded with its error text and answered with null. ASSERT_TRUE cannot be used
// in a function that returns a value, so the test goes on, and a caller that wants to stop there
// has to assert on the pointer itself.
std::unique_ptr<PreferencesStore> OpenOrDie(const std::filesystem::path& file) {
  auto store = PreferencesStore::Open(file);
  EXPECT_TRUE(store.ok()) << store.error();
  return store.ok() ? std::move(store).value() : nullptr;
}

// SQLite's file change counter (big-endian, bytes 24..27 of the header) goes up by one for every
// committed write transaction.
std::uint32_t FileChangeCounter(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Zero-filled, so a missing or shorter file gives zeros for the bytes that were not read instead
  // of garbage.
  unsigned char header[28] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // The first byte weighs most: 00 00 01 02 gives 1 * 256 + 2 = 258.
  return (std::uint32_t{header[24]} << 24) | (std::uint32_t{header[25]} << 16) | (std::uint32_t{header[26]} << 8) |
         header[27];
}

class PreferencesStoreTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  // Its initializer uses dir, so it must stay declared after it. Neither folder in the path exists
  // at first, which makes each first open create them.
  std::filesystem::path file = dir / "nested/folder/prefs.db";
};

TEST_F(PreferencesStoreTest, EveryTypeRoundTripsThroughAReopen) {
  // A quiet NaN with extra payload bits. NaN is unequal to itself, so the check after the reopen
  // compares the bit pattern, which also shows that the payload survived.
  const float nan = std::bit_cast<float>(0x7fc01234u);
  {
    auto store = OpenOrDie(file);
    ASSERT_TRUE(store);
    store->SetInt("Money", 2000);
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetInt("max", std::numeric_limits<int>::max());
    store->SetFloat("odometer", 0.727f);
    store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("negzero", -0.0f);
    store->SetFloat("nan", nan);
    store->SetFloat("inf", -std::numeric_limits<float>::infinity());
    store->SetString("PlayerNickname", "Гонщик \"Ali\"");
    store->SetString("empty", "");
    // The length is given because the text holds a zero byte, at which a plain literal would end.
    // The final 0xff is not valid UTF-8, so the store must keep the bytes as they are.
    store->SetString("bytes", std::string("a\0b\xff", 4));
    ASSERT_TRUE(store->Flush());
  }
  auto store = OpenOrDie(file);
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetInt("Money"), 2000);
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("odometer")), std::bit_cast<std::uint32_t>(0.727f));
  EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  // -0.0f == 0.0f is true, so only the sign bit can tell whether the minus survived.
  EXPECT_TRUE(std::signbit(store->GetFloat("negzero")));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(store->GetFloat("nan")), 0x7fc01234u);
  EXPECT_EQ(store->GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(store->GetString("PlayerNickname"), "Гонщик \"Ali\"");
  EXPECT_TRUE(store->HasKey("empty"));
  // An empty string is a stored value: had it been treated as missing, the answer would be
  // "default".
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_EQ(store->GetString("bytes"), std::string("a\0b\xff", 4));
}

TEST_F(PreferencesStoreTest, UnflushedChangesAreLostInACrashAndFlushedOnesStay) {
  auto store = OpenOrDie(file);
  ASSERT_TRUE(store);
  store->SetInt("kept", 1);
  store->SetString("text", "first");
  ASSERT_TRUE(store->Flush());

  store->SetInt("kept", 2);
  store->SetInt("fresh", 3);
  store->DeleteKey("text");
  EXPECT_EQ(store->GetInt("kept"), 2);  // memory sees the change at once
  {
    auto other = OpenOrDie(file);  // what the file holds right now
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetInt("kept"), 1);
    EXPECT_FALSE(other->HasKey("fresh"));
    EXPECT_EQ(other->GetString("text"), "first");
  }
  // Plays the crash: pending changes are dropped and the store answers from the last flush again,
  // so kept goes from 2 back to 1 and the deleted text returns.
  store->AbandonForTest();
  EXPECT_EQ(store->GetInt("kept"), 1);
  EXPECT_FALSE(store->HasKey("fresh"));
  EXPECT_EQ(store->GetString("text"), "first");
}

TEST_F(PreferencesStoreTest, ClosingTheStoreFlushes) {
  // The temporary store is destroyed at the end of this statement, so the flush has to come from
  // its closing, and the next line opens the file afresh.
  OpenOrDie(file)->SetInt("Started", 1);
  EXPECT_EQ(OpenOrDie(file)->GetInt("Started"), 1);
}

TEST_F(PreferencesStoreTest, DeletesReachTheFile) {
  {
    auto store = OpenOrDie(file);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Flush());
    store->DeleteKey("b");
    // Deleting a key that was not there must not make the flush below fail.
    store->DeleteKey("never-there");
    ASSERT_TRUE(store->Flush());
  }
  {
    auto store = OpenOrDie(file);
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->HasKey("c"));
    // Still pending when the next line writes, so the flush has to keep their order: clearing the
    // table after writing "after" would lose the 9.
    store->DeleteAll();
    store->SetInt("after", 9);  // a write after DeleteAll survives it
    EXPECT_FALSE(store->HasKey("a"));
    ASSERT_TRUE(store->Flush());
  }
  auto store = OpenOrDie(file);
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  EXPECT_EQ(store->GetInt("after"), 9);
}

TEST_F(PreferencesStoreTest, AnyKeyTextIsAKey) {
  // Quotes, an SQL fragment, LIKE wildcards, a line break, Cyrillic and the empty string: the key
  // must reach SQLite as data and be matched exactly.
  const std::string keys[] = {"",          "with space",     "it's",        "\"quoted\"", "'); DROP TABLE preferences;--",
                              "Digit_0_Машина", "RadiusScale_Front_колесо", "%_*?",  "ключ\nс переносом"};
  {
    auto store = OpenOrDie(file);
    int i = 0;
    // Each key stores its own index, so two keys taken for one another would show as a wrong
    // number. The default of -1 below is no index, so a lost key shows as well.
    for (const auto& key : keys) store->SetInt(key, i++);
    ASSERT_TRUE(store->Flush());
  }
  auto store = OpenOrDie(file);
  int i = 0;
  for (const auto& key : keys) EXPECT_EQ(store->GetInt(key, -1), i++) << key;
  // A mere prefix of the stored "with space" must not match.
  EXPECT_FALSE(store->HasKey("with"));
}

// Values are not converted between types: the text "7" does not read as the integer 7, nor the
// integer 5 as a float. Such a read answers the caller's default, just as a missing key does.
TEST_F(PreferencesStoreTest, ReadingAnotherTypeAnswersTheDefault) {
  auto store = OpenOrDie(file);
  store->SetInt("int", 5);
  store->SetFloat("float", 1.5f);
  store->SetString("text", "7");
  EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("int", "d"), "d");
  EXPECT_EQ(store->GetInt("float", -1), -1);
  EXPECT_EQ(store->GetInt("text", -1), -1);
  EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
  store->SetString("int", "now text");  // a key changes its type with a write of another type
  EXPECT_EQ(store->GetInt("int", -1), -1);
  EXPECT_EQ(store->GetString("int"), "now text");
}

TEST_F(PreferencesStoreTest, AFlushOfManyChangesIsOneTransaction) {
  auto store = OpenOrDie(file);
  store->SetInt("seed", 0);
  ASSERT_TRUE(store->Flush());
  // Taken after a first flush, so the transactions that set up the file are already counted and
  // the difference below belongs to the one flush under test.
  const std::uint32_t before = FileChangeCounter(file);
  for (int i = 0; i < 500; ++i) store->SetInt("key" + std::to_string(i), i);
  store->DeleteKey("seed");
  ASSERT_TRUE(store->Flush());
  // 500 inserts and a delete raise the counter by one, not by 501.
  EXPECT_EQ(FileChangeCounter(file), before + 1);
  EXPECT_TRUE(store->Flush());  // nothing pending: no transaction at all
  EXPECT_EQ(FileChangeCounter(file), before + 1);
}

// A save after every change writes the same values again and again; only a real change is a write.
TEST_F(PreferencesStoreTest, WritingTheValueAKeyHoldsLeavesNothingToFlush) {
  // Under ordinary comparison NaN differs from itself, so a store comparing with == would see a
  // change on each save. Zero and minus zero are the opposite trap: equal under ==, yet different
  // values to keep.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    // The first step is flushed to set what the key holds; the second is the write being judged,
    // and written says whether it must reach the file.
    std::function<void(PreferencesStore&)> first, second;
    bool written;
  };
  const Case cases[] = {
      {"same integer", [](PreferencesStore& s) { s.SetInt("k", 5); }, [](PreferencesStore& s) { s.SetInt("k", 5); }, false},
      {"other integer", [](PreferencesStore& s) { s.SetInt("k", 5); }, [](PreferencesStore& s) { s.SetInt("k", 6); }, true},
      {"same text", [](PreferencesStore& s) { s.SetString("k", "Машина"); },
       [](PreferencesStore& s) { s.SetString("k", "Машина"); }, false},
      {"other text", [](PreferencesStore& s) { s.SetString("k", "a"); }, [](PreferencesStore& s) { s.SetString("k", "b"); }, true},
      {"same NaN", [nan](PreferencesStore& s) { s.SetFloat("k", nan); }, [nan](PreferencesStore& s) { s.SetFloat("k", nan); },
       false},
      {"minus zero after zero", [](PreferencesStore& s) { s.SetFloat("k", 0.0f); },
       [](PreferencesStore& s) { s.SetFloat("k", -0.0f); }, true},
      {"same number as another type", [](PreferencesStore& s) { s.SetInt("k", 1); },
       [](PreferencesStore& s) { s.SetFloat("k", 1.0f); }, true},
      {"deleted, then the same value again", [](PreferencesStore& s) { s.SetInt("k", 5); },
       [](PreferencesStore& s) {
         // The delete alone makes the key pending, and setting the old value again does not cancel
         // it. The flush therefore commits a transaction although the file ends up with the same
         // 5.
         s.DeleteKey("k");
         s.SetInt("k", 5);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty file; otherwise the k left by the case before would decide
    // whether the first step is a change. On the first pass there is nothing to remove, which is
    // not an error.
    std::filesystem::remove(file);
    auto store = OpenOrDie(file);
    c.first(*store);
    ASSERT_TRUE(store->Flush());
    const std::uint32_t before = FileChangeCounter(file);
    c.second(*store);
    EXPECT_EQ(store->HasPendingChanges(), c.written);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(FileChangeCounter(file), before + (c.written ? 1 : 0));
  }
}

// Another program may rebuild the table while the game runs (a restore by hand, a repair tool):
// the statements the store keeps from earlier writes must not write into what is gone.
TEST_F(PreferencesStoreTest, WritesLandAfterAnotherProgramRebuiltTheTable) {
  auto store = OpenOrDie(file);
  store->SetString("EncryptedDataKey", "first");
  ASSERT_TRUE(store->Flush());
  {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The new table has the same columns but no rows, so "first" is gone from the file while the
    // store still holds it in memory.
    ASSERT_EQ(sqlite3_exec(other,
                           "DROP TABLE preferences; CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, "
                           "kind INTEGER NOT NULL, value NOT NULL)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
  }
  // The value must differ from "first": the store compares with what it remembers, so writing
  // "first" again would leave nothing to flush.
  store->SetString("EncryptedDataKey", "second");
  store->SetInt("Money", 3);
  ASSERT_TRUE(store->Flush());
  // Closes the store before the reopen, so the values below come from the file.
  store.reset();
  auto reopened = OpenOrDie(file);
  EXPECT_EQ(reopened->GetString("EncryptedDataKey"), "second");
  EXPECT_EQ(reopened->GetInt("Money"), 3);
}

TEST_F(PreferencesStoreTest, AFailedFlushKeepsThePendingChangesForTheNextOne) {
  // Placed directly in the temporary folder, not at the fixture's nested path, because the whole
  // folder is renamed below.
  auto store = OpenOrDie(dir / "prefs.db");
  store->SetInt("old", 1);
  ASSERT_TRUE(store->Flush());
  store->SetInt("new", 2);
  store->DeleteKey("old");

  // With its folder moved away, SQLite cannot create the rollback journal beside the file.
  const auto moved = dir.path().string() + "-moved";
  std::filesystem::rename(dir.path(), moved);
  EXPECT_FALSE(store->Flush());
  // Moved back before the checks, since the opens below look for the file under its old path.
  std::filesystem::rename(moved, dir.path());
  EXPECT_TRUE(store->HasPendingChanges());
  EXPECT_EQ(OpenOrDie(dir / "prefs.db")->GetInt("old"), 1);  // the file still holds the last flush

  // The retry sets nothing again: both the new key and the delete must still be pending from the
  // failed attempt.
  ASSERT_TRUE(store->Flush());
  auto reopened = OpenOrDie(dir / "prefs.db");
  EXPECT_EQ(reopened->GetInt("new"), 2);
  EXPECT_FALSE(reopened->HasKey("old"));
}

TEST_F(PreferencesStoreTest, ACorruptFileIsAnErrorAndIsLeftAlone) {
  const auto path = dir / "prefs.db";
  const std::string garbage(4096, 'x');
  // The temporary stream closes at the end of this statement, so all 4096 bytes are in the file
  // before Open reads it.
  std::ofstream(path, std::ios::binary) << garbage;
  auto store = PreferencesStore::Open(path);
  EXPECT_FALSE(store.ok());
  EXPECT_FALSE(store.error().empty());
  std::ifstream in(path, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, garbage);
}

TEST_F(PreferencesStoreTest, AFolderInTheWayIsAnError) {
  // A directory now has the database's own name, so there is no file to open or create there.
  std::filesystem::create_directories(dir / "prefs.db");
  EXPECT_FALSE(PreferencesStore::Open(dir / "prefs.db").ok());
}

TEST(PlayerPrefsTest, RoutesToTheBoundStoreAndAnswersDefaultsWhenUnbound) {
  test::TempDir dir;
  // The binding is static and may be left over from earlier code in the process, so the unbound
  // half of the test sets it explicitly.
  PlayerPrefs::Bind(nullptr);
  PlayerPrefs::SetInt("Money", 5);
  EXPECT_FALSE(PlayerPrefs::HasKey("Money"));
  EXPECT_EQ(PlayerPrefs::GetInt("Money", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerNickname", "Player"), "Player");
  // With no store bound nothing can be saved, and Save reports that as false instead of failing.
  EXPECT_FALSE(PlayerPrefs::Save());

  auto store = OpenOrDie(dir / "prefs.db");
  PlayerPrefs::Bind(store.get());
  PlayerPrefs::SetInt("Money", 5);
  PlayerPrefs::SetFloat("RenderScaler", 0.8f);
  PlayerPrefs::SetString("PlayerNickname", "Ali");
  EXPECT_EQ(store->GetInt("Money"), 5);
  EXPECT_EQ(PlayerPrefs::GetFloat("RenderScaler"), 0.8f);
  EXPECT_TRUE(PlayerPrefs::Save());
  // Save has to flush the bound store itself, which leaves nothing pending in it.
  EXPECT_FALSE(store->HasPendingChanges());
  PlayerPrefs::DeleteKey("Money");
  EXPECT_FALSE(PlayerPrefs::HasKey("Money"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerNickname"));
  // The store dies when the test returns; without this, PlayerPrefs would keep a pointer to a
  // destroyed object for whatever runs next.
  PlayerPrefs::Bind(nullptr);
}

}  // namespace
}  // namespace cc
