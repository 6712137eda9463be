// The preferences store under faults: rows it cannot read, a file opened read-only or emptied,
// failed writes, the timed flush, one transaction for a group of saves, the data folder lock.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "platform/storage/data_folder_lock.h"
#include "platform/storage/preferences.h"
#include "platform/storage/preferences_system.h"
#include "platform/testing/engine_harness.h"
#include "support/temp_dir.h"

namespace cc {
namespace {

// Writes rows straight into a store file, as a damaged or hand-edited file would hold them.
void ExecSql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  // sqlite3_free accepts null, so the run without an error message needs no branch of its own.
  sqlite3_free(error);
  sqlite3_close(db);
}

// The file must not have the table yet, or CREATE fails. The value column has no declared type, so
// SQLite stores each value as the literal gives it (text, real or integer) whatever the kind
// column says; that is what lets a test make the two disagree. Both statements go through one exec
// call, and empty rows leave a table with nothing in it.
void MakeStore(const std::filesystem::path& file, const std::string& rows) {
  ExecSql(file, "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL);" + rows);
}

class PreferencesFaultsTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so dir already has its path here. A harness made in a
  // test body is destroyed before the fixture, so the folder outlives the engine that writes to
  // it.
  PreferencesFaultsTest() { options.dataDirectory = dir.path(); }
  std::filesystem::path File() const { return dir / PreferencesSystem::kFileName; }
  test::TempDir dir;
  EngineOptions options = EngineHarness::DefaultOptions();
};

TEST_F(PreferencesFaultsTest, UnreadableRowsAreKeptAsideByteForByteBeforeAnythingWritesOverThem) {
  struct Case {
    const char* row;  // key 'K'
    std::string kept;
    std::string reason;
  };
  // Kind 0 is read back through GetInt and kind 2 through GetString, as 'Other' and 'K.corrupt'
  // below show. Each row breaks that pairing in another way: text or a real under the integer
  // kind, a kind with no meaning here, and an integer above 2147483647. The kept form is the value
  // written out as text, so 12.5 becomes "12.5".
  const Case cases[] = {
      {"('K', 0, 'c2NyYW1ibGVk')", "c2NyYW1ibGVk", "kind 0 holding text"},  // kind byte changed
      {"('K', 0, 12.5)", "12.5", "kind 0 holding a real number"},
      {"('K', 7, 42)", "42", "kind 7 holding an integer"},
      {"('K', 0, 9999999999)", "9999999999", "kind 0 holding an integer"},  // beyond 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // A folder for each case, since MakeStore cannot create its table twice in the same file. It
    // takes the place of the fixture's folder in options.
    test::TempDir folder;
    options.dataDirectory = folder.path();
    // 'K.corrupt' is already taken, so the copy of the bad row has to move on to the next free
    // name, 'K.corrupt.2'. 'Other' shows that one bad row does not stop the rest from loading.
    MakeStore(folder / PreferencesSystem::kFileName,
              std::string("INSERT INTO preferences VALUES ") + c.row + ", ('K.corrupt', 2, 'older backup'), ('Other', 0, 5);");
    {
      EngineHarness harness(options);
      // The bad value is not offered under its own key: the game sees K as absent and the old
      // content only under the backup name.
      EXPECT_FALSE(PlayerPrefs::HasKey("K"));
      EXPECT_EQ(PlayerPrefs::GetString("K.corrupt"), "older backup") << "an earlier backup is never overwritten";
      EXPECT_EQ(PlayerPrefs::GetString("K.corrupt.2"), c.kept);
      EXPECT_EQ(PlayerPrefs::GetInt("Other"), 5) << "the readable rows load";
      EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "The preferences value under 'K' cannot be read (" + c.reason +
                                                        "); it is kept under 'K.corrupt.2'"));
      PlayerPrefs::SetString("K", "fresh value");  // the game's reset writes over the key
      PlayerPrefs::Save();
    }
    EngineHarness harness(options);  // the next run: the backup is on disk, taken once
    EXPECT_EQ(PlayerPrefs::GetString("K.corrupt.2"), c.kept);
    // K now holds readable text, so loading it again gives no cause for another backup.
    EXPECT_FALSE(PlayerPrefs::HasKey("K.corrupt.3"));
    EXPECT_EQ(PlayerPrefs::GetString("K"), "fresh value");
  }
}

TEST_F(PreferencesFaultsTest, RowWithADamagedKeyNameIsReportedAndLeftInTheFile) {
  // The cast stores the key as a blob. TEXT affinity does not convert blobs, and in SQLite a blob
  // never equals a text, so this row and a text key of the same letters are two different primary
  // keys.
  MakeStore(File(), "INSERT INTO preferences VALUES (CAST('EncryptedDataKey' AS BLOB), 2, 'record text');");
  {
    EngineHarness harness(options);
    EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "A preferences row of " + File().string() +
                                                      " has a damaged key name; it is kept as it is"));
    // The same letters as a text key: a write that looks its row up by this key cannot match the
    // blob row.
    PlayerPrefs::SetString("EncryptedDataKey", "fresh record");
  }
  ExecSql(File(), "SELECT 1");  // the file still opens
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  // The row is looked up by its value, since comparing the key with a text would miss the blob.
  // The -1 tells SQLite to read the statement up to its terminating null.
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM preferences WHERE value = 'record text'", -1, &count, nullptr);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(count, 0), 1) << "the damaged row is not written over";
  sqlite3_finalize(count);
  sqlite3_close(db);
}

TEST_F(PreferencesFaultsTest, ReadOnlyStoreSaysSoAndEveryFailedWriteLogsTheStoresReason) {
  {
    auto store = PreferencesStore::Open(File());
    ASSERT_TRUE(store.ok());
    // No Flush follows. The 10 read back below depends on the store writing its pending change
    // when it is destroyed at the end of this block.
    store.value()->SetInt("Money", 10);
  }
  // This harness is made without the fixture's options; it is here to collect log lines, so it
  // must exist before the open that reports the read-only file.
  EngineHarness harness;
  auto opened = PreferencesStore::OpenReadOnlyForTest(File());
  ASSERT_TRUE(opened.ok()) << opened.error();
  PreferencesStore& store = *opened.value();
  EXPECT_TRUE(store.readOnly());
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "The preferences file " + File().string() +
                                                  " could only be opened read-only; nothing this run saves reaches the disk"));
  EXPECT_EQ(store.GetInt("Money"), 10);
  store.SetInt("Money", 20);
  // A failed flush returns false, counts one failure and sets the problem text, but does not drop
  // the change: 20 stays pending in memory while the file still holds 10.
  EXPECT_FALSE(store.Flush());
  EXPECT_TRUE(harness.HasLog(LogLevel::Error, "preferences could not be written to " + File().string() +
                                                  ": attempt to write a readonly database"));
  EXPECT_EQ(store.failedWrites(), 1);
  EXPECT_FALSE(store.WriteProblem().empty());
  EXPECT_TRUE(store.HasPendingChanges()) << "kept for a later attempt";
}

// Opening an ofstream leaves a file of zero bytes. A file that exists but is empty must be told
// apart from a missing one, which is an ordinary first run and logs no warning.
TEST_F(PreferencesFaultsTest, StoreFileEmptiedToNothingIsReportedNotSilentlyFresh) {
  { std::ofstream truncated(File()); }
  EngineHarness harness(options);
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, "The preferences file " + File().string() +
                                                    " holds nothing although it was written before; the game starts "
                                                    "from fresh preferences"));
}

// A first start killed after the table was made but before its first save left an empty table;
// a file that once held values and lost them all is another matter.
TEST_F(PreferencesFaultsTest, OnlyAFileThatOnceHeldValuesIsReportedEmpty) {
  const std::string warning = "The preferences file " + File().string() +
                              " holds nothing although it was written before; the game starts from fresh preferences";
  // No rows are passed, so the file has the table and nothing else.
  MakeStore(File(), "");
  {
    EngineHarness harness(options);
    EXPECT_FALSE(harness.HasLog(LogLevel::Warning, warning)) << "a killed first start";
    PlayerPrefs::SetInt("Money", 3);
    // The save has to succeed, or the file would never have held a value and the second half of
    // the test would prove nothing.
    ASSERT_TRUE(PlayerPrefs::Save());
  }
  // The table is now as empty as it was at the start, yet the warning is expected this time. The
  // store therefore has to judge by something other than the rows, and that mark must survive the
  // delete.
  ExecSql(File(), "DELETE FROM preferences");
  EngineHarness harness(options);
  EXPECT_TRUE(harness.HasLog(LogLevel::Warning, warning));
}

TEST_F(PreferencesFaultsTest, FirstRunOnANewFolderIsNoWarning) {
  EngineHarness harness(options);
  for (const LogEntry& entry : harness.Logs()) EXPECT_NE(entry.level, LogLevel::Warning) << entry.text;
}

TEST_F(PreferencesFaultsTest, ChangesWithoutASaveReachTheDiskWithinTwoSeconds) {
  EngineHarness harness(options);
  // The store belongs to the running engine, so this reference is good only while the harness
  // lives.
  PreferencesStore& store = *PlayerPrefs::Bound();
  PlayerPrefs::SetInt("Money", 7);  // the coin counter writes no save of its own
  harness.StepSeconds(1.0);
  EXPECT_TRUE(store.HasPendingChanges()) << "changes are gathered for a moment";
  harness.StepSeconds(1.0);
  EXPECT_FALSE(store.HasPendingChanges()) << "taken by the background write";
  // Pending turns false when the background write takes the changes, not when they land. Without
  // this wait the failure count and the file could be read too early.
  store.WaitForBackgroundFlush();
  EXPECT_EQ(store.failedWrites(), 0);
  // A second store on the same file shows what reached the disk; asking the first would only show
  // its memory.
  auto reopened = PreferencesStore::Open(File());
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ(reopened.value()->GetInt("Money"), 7);

  // A failing disk is retried later, not every frame.
  store.FailWritesForTest(true);
  PlayerPrefs::SetInt("Money", 8);
  // The failing attempt comes two seconds after the change. The remaining three seconds would
  // leave room for another at the normal pace, so a count of 1 shows that a failure stretches the
  // wait.
  harness.StepSeconds(5.0);
  EXPECT_EQ(store.failedWrites(), 1);
  store.FailWritesForTest(false);
  harness.StepSeconds(PreferencesSystem::kRetryAfterFailureSeconds);
  EXPECT_FALSE(store.HasPendingChanges());
  store.WaitForBackgroundFlush();
  EXPECT_TRUE(PlayerPrefs::WriteProblem().empty()) << "the problem clears once a write lands";
}

TEST_F(PreferencesFaultsTest, AnExplicitSaveLandsAfterABackgroundWriteStillUnderWay) {
  auto opened = PreferencesStore::Open(File());
  ASSERT_TRUE(opened.ok());
  PreferencesStore& store = *opened.value();
  for (int round = 0; round < 20; ++round) {
    // Each round hands an even number to the background write and the next odd one to the explicit
    // save. In round 3 these are 6 and 7; a background write landing late would leave 6 in the
    // file.
    store.SetInt("Money", round * 2);
    // The long text makes the background write bigger, and its letter changes each round ('a' to
    // 't'), so a value left from an earlier round is noticed.
    store.SetString("EncryptedDataKey", std::string(20000, static_cast<char>('a' + round)));
    store.StartBackgroundFlush();
    store.SetInt("Money", round * 2 + 1);
    ASSERT_TRUE(store.Flush());
    auto reader = PreferencesStore::Open(File());
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(reader.value()->GetInt("Money"), round * 2 + 1);
    // The text was set only before the background write began, so the explicit save must not make
    // that write lose its share.
    EXPECT_EQ(reader.value()->GetString("EncryptedDataKey"), std::string(20000, static_cast<char>('a' + round)));
  }
  EXPECT_EQ(store.failedWrites(), 0);
}

TEST_F(PreferencesFaultsTest, SavesInsideATransactionReachTheDiskTogetherOrNotAtAll) {
  EngineHarness harness(options);
  PreferencesStore& store = *PlayerPrefs::Bound();
  PlayerPrefs::SetInt("Money", 100);
  ASSERT_TRUE(PlayerPrefs::Save());
  // Counts are compared with this starting point, since the save above has already committed.
  const int commits = store.committedWrites();
  {
    PreferencesTransaction purchase;
    PlayerPrefs::SetInt("Money", 40);
    // Inside a transaction Save reports success without writing; the count below stays as it was
    // until Commit.
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("Part_1", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(store.committedWrites(), commits) << "nothing is written half way";
    PlayerPrefs::SetInt("Part_2", 1);
    EXPECT_TRUE(purchase.Commit());
  }
  // Three changes, two saves and the commit add up to a single write.
  EXPECT_EQ(store.committedWrites(), commits + 1);

  // Cut the write path, then crash: the disk holds the state before the purchase.
  {
    PreferencesTransaction purchase;
    PlayerPrefs::SetInt("Money", 0);
    PlayerPrefs::SetInt("Part_3", 1);
    PlayerPrefs::Save();
    // Writes are cut only after the inner Save, which puts off its work, so Commit is the first
    // call to meet the failure.
    store.FailWritesForTest(true);
    EXPECT_FALSE(purchase.Commit());
  }
  store.AbandonForTest();
  // 40 is what the first purchase committed. 0 would mean the failed one leaked through, and 100
  // that the first never landed.
  EXPECT_EQ(store.GetInt("Money"), 40);
  EXPECT_TRUE(store.HasKey("Part_2"));
  EXPECT_FALSE(store.HasKey("Part_3"));
}

TEST_F(PreferencesFaultsTest, SecondGameOnTheSameDataFolderIsRefusedUntilTheFirstEnds) {
  auto first = DataFolderLock::Acquire(dir / "data");
  ASSERT_TRUE(first.ok()) << first.error();
  // Both attempts come from one process, so the lock has to tell holders apart within it. POSIX
  // fcntl record locks, which are owned by the process, would let the second one through.
  auto second = DataFolderLock::Acquire(dir / "data");
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error(), "the data folder " + (dir / "data").string() +
                                " is in use by another running City Courier; quit the other game first");
  // Destroying the lock object gives the folder up. The lock taken in the next line is a temporary
  // and ends with its statement.
  first.value().reset();
  EXPECT_TRUE(DataFolderLock::Acquire(dir / "data").ok());
}

// A folder the game cannot write is no reason to stop (the real read-only mount is run by the
// read_only_data_folder test); a writing game on it is still seen.
TEST_F(PreferencesFaultsTest, AReadOnlyFolderIsLockedWhereItCanBeAndNeverTakenForAGameInUse) {
  auto fresh = DataFolderLock::AcquireReadOnlyForTest(dir / "new");
  ASSERT_TRUE(fresh.ok()) << fresh.error();
  EXPECT_TRUE(fresh.value()->readOnly());
  { auto made = DataFolderLock::Acquire(dir / "data"); }  // an earlier run left its lock file
  auto readOnly = DataFolderLock::AcquireReadOnlyForTest(dir / "data");
  ASSERT_TRUE(readOnly.ok()) << readOnly.error();
  EXPECT_FALSE(DataFolderLock::Acquire(dir / "data").ok()) << "the lock is held even without write access";
  // The read-only holder must let go first, since it blocks a writer just as a writer blocks it in
  // the last check.
  readOnly.value().reset();
  auto writing = DataFolderLock::Acquire(dir / "data");
  ASSERT_TRUE(writing.ok());
  EXPECT_FALSE(writing.value()->readOnly());
  EXPECT_FALSE(DataFolderLock::AcquireReadOnlyForTest(dir / "data").ok());
}

}  // namespace
}  // namespace cc
