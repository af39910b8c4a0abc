// The key-value store: typed values that outlive the process, defaults, deletes, batches, and
// damaged files that are kept aside while the game goes on with a fresh store.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/storage/KeyValueStore.h"
#include "support/FaultyDisk.h"
#include "support/TempDir.h"
#include "support/TempStore.h"

namespace iv {
namespace {

using test::TempStore;

// Exercises a key-value store kept in an SQLite file, mostly by writing values, reopening the file
// and reading them back, so that a pass means the values came from disk. The damage tests close
// the store, rewrite its raw bytes and reopen it. The unreachable tests put a disk fault in place
// before the reopen and lift it later. What the store decides on opening shows in IsPersistent,
// MovedAsideTo and the lines it prints to stderr, which is why the capture has to start before the
// store is opened.
std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncating matters when the new bytes are fewer than the old, or the healthy tail would remain
// behind them. The stream closes on return, so the bytes are in the file before the caller reopens
// the store.
void WriteFile(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(KeyValueStore, ValuesSurviveReopen) {
    TempStore s;
    EXPECT_TRUE(s->IsPersistent());
    s->SetInt("PlayerScore", 123456);
    s->SetInt("Volume", -80);
    s->SetInt("Max", INT_MAX);
    s->SetInt("Min", INT_MIN);
    s->SetFloat("JoystickSize", 0.75f);
    // SQLite keeps reals as doubles, and a float widened to a double and narrowed again is
    // unchanged, so the read below can ask for exact equality even for a value that has no exact
    // binary form.
    s->SetFloat("Tiny", 1e-30f);
    s->SetString("Nick", "Tankist \xd0\x98\xd0\xb2");  // UTF-8 kept byte for byte
    s->SetString("Empty", "");
    // The explicit length is needed: built from the literal alone, the string would end at the NUL
    // and hold just "a".
    s->SetString("WithNul", std::string("a\0b", 3));
    // The leading quote would end an SQL literal if the value were pasted into the statement text,
    // so this value survives only if it is passed as data.
    s->SetString("Quote", "'); DROP TABLE kv; --");
    s->SetInt("Retyped", 5);
    s->SetString("Retyped", "now text");
    s->SetInt("Overwritten", 1);
    s->SetInt("Overwritten", 2);
    s.Reopen();

    EXPECT_EQ(s->GetInt("PlayerScore"), 123456);
    EXPECT_EQ(s->GetInt("Volume"), -80);
    EXPECT_EQ(s->GetInt("Max"), INT_MAX);
    EXPECT_EQ(s->GetInt("Min"), INT_MIN);
    EXPECT_EQ(s->GetFloat("JoystickSize"), 0.75f);
    EXPECT_EQ(s->GetFloat("Tiny"), 1e-30f);
    EXPECT_EQ(s->GetString("Nick"), "Tankist \xd0\x98\xd0\xb2");
    // An empty string counts as a stored value. HasKey and the non-empty default on the next line
    // tell it apart from a missing key.
    EXPECT_TRUE(s->HasKey("Empty"));
    EXPECT_EQ(s->GetString("Empty", "default"), "");
    EXPECT_EQ(s->GetString("WithNul"), std::string("a\0b", 3));
    EXPECT_EQ(s->GetString("Quote"), "'); DROP TABLE kv; --");
    EXPECT_EQ(s->GetString("Retyped"), "now text");
    // The text replaced the integer under the same key, so the old 5 must not show through and the
    // default -1 comes back.
    EXPECT_EQ(s->GetInt("Retyped", -1), -1);
    EXPECT_EQ(s->GetInt("Overwritten"), 2);
}

TEST(KeyValueStore, WrongTypeOrMissingKeyReadsTheDefault) {
    TempStore s;
    s->SetInt("int", 7);
    s->SetFloat("float", 2.5f);
    // Text that looks like a number: GetInt must return its default here, not 12.
    s->SetString("string", "12");
    s->SetFloat("wholeFloat", 3.0f);  // a float that happens to be whole is still a float

    // The defaults differ from the stored values, so a converted value cannot pass for a default.
    // GetFloat on the integer 7, for example, must give -1.5 and not 7.0.
    EXPECT_EQ(s->GetInt("int", -1), 7);
    EXPECT_EQ(s->GetFloat("int", -1.5f), -1.5f);
    EXPECT_EQ(s->GetString("int", "d"), "d");
    EXPECT_EQ(s->GetInt("float", -1), -1);
    EXPECT_EQ(s->GetString("float", "d"), "d");
    EXPECT_EQ(s->GetInt("string", -1), -1);
    EXPECT_EQ(s->GetFloat("string", -1.5f), -1.5f);
    EXPECT_EQ(s->GetInt("wholeFloat", -1), -1);
    EXPECT_EQ(s->GetFloat("wholeFloat"), 3.0f);
    EXPECT_EQ(s->GetInt("missing", 20000), 20000);
    EXPECT_EQ(s->GetFloat("missing", 1.0f), 1.0f);
    EXPECT_EQ(s->GetString("missing", "x"), "x");
    for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(s->HasKey(key)) << key;
    EXPECT_FALSE(s->HasKey("missing"));
    EXPECT_FALSE(s->HasKey("INT"));  // keys are case-sensitive
    using Type = KeyValueStore::ValueType;
    EXPECT_EQ(s->TypeOf("int"), Type::Int);
    EXPECT_EQ(s->TypeOf("wholeFloat"), Type::Float);
    EXPECT_EQ(s->TypeOf("string"), Type::String);
    EXPECT_EQ(s->TypeOf("missing"), Type::None);
}

// The table is built through SQLite directly, because SetFloat takes a float and so could not
// store numbers this large. The largest float is about 3.4e38, so 1e300 and -1e39 are both out of
// range while 0.75 fits.
TEST(KeyValueStore, AStoredNumberNoFloatCanHoldReadsTheDefault) {
    test::TempDir dir;
    const std::string path = dir.File("foreign.db");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The value column has no declared type, so SQLite keeps each number as the real it was
        // given.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                               "INSERT INTO kv VALUES('huge', 1e300), ('small', -1e39), ('fine', 0.75);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // This connection has to be closed before the store opens the same file, or two
        // connections would share it.
        sqlite3_close(db);
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.GetFloat("huge", 1.0f), 1.0f);
    EXPECT_EQ(store.GetFloat("small", 1.0f), 1.0f);
    EXPECT_EQ(store.GetFloat("fine", 1.0f), 0.75f);
}

TEST(KeyValueStore, DeleteKeyAndDeleteAllLast) {
    TempStore s;
    s->SetInt("a", 1);
    s->SetFloat("b", 2);
    s->SetString("c", "3");
    s->DeleteKey("a");
    // Deleting an absent key must leave the other keys alone, which the check on "b" after the
    // reopen confirms.
    s->DeleteKey("never there");
    s.Reopen();
    EXPECT_FALSE(s->HasKey("a"));
    EXPECT_TRUE(s->HasKey("b"));

    EXPECT_TRUE(s->DeleteAll());
    s.Reopen();
    // Read after the reopen, so the keys must be gone from the file and not just from the running
    // store.
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(s->HasKey(key)) << key;
    s->SetInt("after", 4);  // still usable
    s.Reopen();
    EXPECT_EQ(s->GetInt("after"), 4);
}

TEST(KeyValueStore, BatchLandsWholeAndInOrder) {
    TempStore s;
    s->SetInt("gone", 1);
    WriteBatch batch;
    // Order decides the result: PlayerScore is set to 10 and then 20, so 20 must remain. "gone"
    // was stored before the batch, so its delete has a real row to remove.
    batch.SetString("Nick", "P").SetInt("PlayerScore", 10).SetInt("PlayerScore", 20).DeleteKey("gone");
    batch.SetFloat("JoystickSize", 1.25f);
    EXPECT_TRUE(s->Write(batch));
    // An empty batch succeeds without counting as a write. The count of 2 below is the first
    // SetInt plus the five-step batch.
    EXPECT_TRUE(s->Write(WriteBatch{}));
    // What a file system that must be told to flush watches: a batch is one write, none is none.
    EXPECT_EQ(s->WritesLanded(), 2u);
    // Unlike the empty batch, a delete that finds no row still counts, taking the total from 2 to
    // 3.
    EXPECT_TRUE(s->DeleteKey("never there"));
    EXPECT_EQ(s->WritesLanded(), 3u);
    s.Reopen();
    EXPECT_EQ(s->GetString("Nick"), "P");
    EXPECT_EQ(s->GetInt("PlayerScore"), 20);
    EXPECT_FALSE(s->HasKey("gone"));
    EXPECT_EQ(s->GetFloat("JoystickSize"), 1.25f);
}

// A store with enough values to span several pages, so a cut falls inside the data.
void FillStore(TempStore& s) {
    WriteBatch batch;
    // 400 values of 100 bytes make 40,000 bytes before keys and overhead, about ten pages of 4096.
    // The letter cycles with the index, so key0 is all 'a' and key27 all 'b'.
    for (int i = 0; i < 400; ++i) batch.SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    // A failed ASSERT returns from this helper alone, so the calling test would still carry on.
    ASSERT_TRUE(s->Write(batch));
    s.Close();
}

struct Damage {
    const char* name;
    // A plain function pointer, so the lambdas in the list below cannot capture anything. It
    // receives the healthy file's bytes and returns the damaged ones.
    std::string (*apply)(const std::string& healthy);
};

// The test list names each case, not its bytes.
void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsKeptAsideAndAFreshStoreWorks) {
    TempStore s;
    FillStore(s);
    const std::string damaged = GetParam().apply(ReadFile(s.Path()));
    WriteFile(s.Path(), damaged);

    ::testing::internal::CaptureStderr();
    s.Reopen();
    std::string told = ::testing::internal::GetCapturedStderr();

    const std::string aside = s.Path() + ".damaged-1";
    EXPECT_EQ(s->MovedAsideTo(), aside);
    EXPECT_EQ(ReadFile(aside), damaged) << "the damaged file must be kept as it was";
    // Counting newlines checks that the player gets exactly one line about the damage.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find(aside), std::string::npos) << told;
    EXPECT_TRUE(s->IsPersistent());
    // FillStore wrote key1, so its absence shows that the store started empty instead of salvaging
    // part of the old data.
    EXPECT_FALSE(s->HasKey("key1"));
    EXPECT_TRUE(s->SetInt("PlayerScore", 5));
    s.Reopen();
    // The fresh file is healthy, so a second open moves nothing and reports no path.
    EXPECT_EQ(s->MovedAsideTo(), "");
    EXPECT_EQ(s->GetInt("PlayerScore"), 5);

    // A second damage does not overwrite the first one kept.
    s.Close();
    WriteFile(s.Path(), std::string(4096, 'x'));
    ::testing::internal::CaptureStderr();
    s.Reopen();
    ::testing::internal::GetCapturedStderr();
    // The number goes up because ".damaged-1" is taken, and the next line checks that the first
    // copy still holds its original bytes.
    EXPECT_EQ(s->MovedAsideTo(), s.Path() + ".damaged-2");
    EXPECT_EQ(ReadFile(aside), damaged);
}

// The last argument turns each case's name into part of the test name, so names must be unique and
// made of letters, digits or underscores. TruncatedInsideHeader stops at 60 bytes, short of
// SQLite's 100-byte file header.
INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedStore,
    ::testing::Values(Damage{"GarbageBytes", [](const std::string&) { return std::string(10000, '\x5a'); }},
                      Damage{"TextFile", [](const std::string&) { return std::string("Nick=Player\nScore=10\n"); }},
                      Damage{"TruncatedToHalf", [](const std::string& h) { return h.substr(0, h.size() / 2); }},
                      Damage{"TruncatedInsideHeader", [](const std::string& h) { return h.substr(0, 60); }},
                      Damage{"PagesOverwritten",
                             [](const std::string& h) {
                                 std::string d = h;
                                 // Starts at byte 4104, eight bytes into the second page, then
                                 // hits 8200 and so on. The first page, with the file header,
                                 // stays intact, so the file still looks like a database and the
                                 // damage shows only when later pages are read. Replacing 64 bytes
                                 // with 64 keeps the length.
                                 for (size_t i = 4096 + 8; i < d.size(); i += 4096) d.replace(i, 64, 64, '\xff');
                                 return d;
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// A store out of reach is no damaged store: the file is left byte for byte, the player is told
// in one line, the values are read where the disk allows, and writes land once it takes them.
struct Unreachable {
    const char* name;
    test::FaultyDisk::Fault fault;
    bool valuesRead;       // the stored values show while the fault lasts
    bool writesLandLater;  // a write refused now lands on the same run once the fault is gone
};
void PrintTo(const Unreachable& u, std::ostream* out) { *out << u.name; }

class UnreachableStore : public ::testing::TestWithParam<Unreachable> {};

TEST_P(UnreachableStore, IsLeftAsItIsAndTheGamePlaysOn) {
    const Unreachable& c = GetParam();
    TempStore s;
    ASSERT_TRUE(s->Write(WriteBatch().SetInt("audioPlayer1", 77).SetInt("ProgressLevel", 12)));
    s.Close();
    const std::string before = ReadFile(s.Path());

    // Created after the first values are written and the store is closed, so those values land
    // normally and the reopen is what meets the fault.
    test::FaultyDisk disk(c.fault);
    ::testing::internal::CaptureStderr();
    s.Reopen();
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find(s.Path()), std::string::npos) << told;
    EXPECT_EQ(s->MovedAsideTo(), "");
    EXPECT_FALSE(std::filesystem::exists(s.Path() + ".damaged-1"));
    EXPECT_EQ(s->GetInt("audioPlayer1", -1), c.valuesRead ? 77 : -1);
    EXPECT_EQ(s->GetInt("ProgressLevel", -1), c.valuesRead ? 12 : -1);

    ::testing::internal::CaptureStderr();
    const bool firstWrite = s->SetInt("audioPlayer1", 70);
    // A second refused write is needed to show that the store does not print a line for each
    // attempt.
    const bool secondWrite = s->SetInt("audioPlayer1", 71);
    told = ::testing::internal::GetCapturedStderr();
    // For ReadErrors the results of these two writes are left unchecked; that the file keeps its
    // bytes is checked for every case below.
    if (c.valuesRead) {
        EXPECT_FALSE(firstWrite) << "a write the disk refused is no save";
        EXPECT_FALSE(secondWrite);
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << "one line, not one a retry: " << told;
        // A refused write must not show up in reads either: the value is still 77, not 70 or 71.
        EXPECT_EQ(s->GetInt("audioPlayer1"), 77);
    }
    EXPECT_EQ(ReadFile(s.Path()), before) << "the file is the same bytes";

    disk.Set(test::FaultyDisk::Fault::None);
    ::testing::internal::CaptureStderr();
    const bool later = s->SetInt("audioPlayer1", 72);
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(later);
    s.Reopen();
    // SetInt returned true in each case, but with ReadErrors the 72 never reaches the file, so the
    // reopen shows 77. In the other two cases the same run saves again once the fault is lifted.
    EXPECT_EQ(s->GetInt("audioPlayer1"), c.writesLandLater ? 72 : 77);
    EXPECT_EQ(s->GetInt("ProgressLevel"), 12);
}

INSTANTIATE_TEST_SUITE_P(Faults, UnreachableStore,
                         ::testing::Values(Unreachable{"DiskFull", test::FaultyDisk::Fault::Full, true, true},
                                           Unreachable{"ReadOnlyMount", test::FaultyDisk::Fault::ReadOnly, true, true},
                                           // Nothing read, so nothing may be written over it.
                                           Unreachable{"ReadErrors", test::FaultyDisk::Fault::ReadError, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file another connection is writing is busy, not out of reach: it is neither read behind the
// writer's back nor judged by what such a read would show.
TEST(KeyValueStore, AStoreAnotherConnectionHoldsIsNotReadBehindItsBack) {
    TempStore s;
    ASSERT_TRUE(s->SetInt("audioPlayer1", 77));
    // Closed so that the writer can take its exclusive lock, which SQLite refuses while another
    // connection holds a lock on the file.
    s.Close();
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(s.Path().c_str(), &writer), SQLITE_OK);
    // The update to 78 stays uncommitted while the store reopens. The row must already exist,
    // since an UPDATE that matches nothing would leave no 78 to find at the end.
    ASSERT_EQ(sqlite3_exec(
                  writer,
                  "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value = 78 WHERE key = 'audioPlayer1'",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    ::testing::internal::CaptureStderr();
    s.Reopen();
    ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(s->IsPersistent());
    EXPECT_EQ(s->MovedAsideTo(), "");
    // Neither 77 nor the uncommitted 78 may appear, so the default comes back.
    EXPECT_EQ(s->GetInt("audioPlayer1", -1), -1);
    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode SQLite keeps the lock after COMMIT, so the connection must be
    // closed before the store can read the file.
    sqlite3_close(writer);
    s.Reopen();
    EXPECT_EQ(s->GetInt("audioPlayer1"), 78);
}

TEST(KeyValueStore, AFolderWhereTheFileShouldBeIsLeftAlone) {
    test::TempDir dir;
    const std::string path = dir.File("store.db");
    std::filesystem::create_directories(path);
    // A file inside shows whether the folder was emptied, replaced or moved.
    WriteFile(path + "/inside", "kept");
    ::testing::internal::CaptureStderr();
    KeyValueStore store(path);
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.MovedAsideTo(), "");
    EXPECT_EQ(ReadFile(path + "/inside"), "kept");
    EXPECT_TRUE(store.SetInt("a", 1));  // the run goes on in memory
}

TEST(KeyValueStore, UnopenableFolderFallsBackToMemory) {
    test::TempDir dir;
    ::testing::internal::CaptureStderr();
    // SQLite creates a missing file but not a missing parent folder, so this open fails. The last
    // check makes sure the store did not create the folder either.
    KeyValueStore store(dir.File("missing-folder/store.db"));
    std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_NE(told.find("nothing will be saved"), std::string::npos) << told;
    EXPECT_TRUE(store.SetInt("a", 1));  // the run goes on with its values in memory
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing-folder")));
}

}  // namespace
}  // namespace iv
