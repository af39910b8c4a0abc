// The persistent key-value store on SQLite.
//
// Journal: WAL with synchronous=FULL. A commit appends to the write-ahead log and syncs that one
// file, so every call is durable when it returns (power loss included) at the cost of a single
// sync; the main file is only rewritten at checkpoints, and a process killed mid-write leaves a
// log whose unfinished tail SQLite discards on the next open. A rollback journal with FULL would
// be as safe but syncs two files (and the folder) on each commit.
#include "platform/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace iv {

namespace {
namespace fs = std::filesystem;

// The value column has no declared type, so every value keeps the storage class it was written
// with (INTEGER, REAL, TEXT), which is what tells the types apart on reading.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM kv";
// Files SQLite keeps beside the store; they go with it when it is moved aside.
constexpr const char* kSiblings[] = {"-wal", "-shm", "-journal"};

// SQLite's word that the file's contents are broken or are no database at all.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool Exists(const std::string& file) {
    std::error_code ec;
    return fs::exists(file, ec);
}

uintmax_t FileSize(const std::string& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// The file as a URI that SQLite reads as never changing: no locks, no log, nothing written
// beside it (a read-only mount cannot take the log SQLite would otherwise open).
std::string ImmutableUri(const std::string& file) {
    std::string uri = "file:";
    for (unsigned char c : file) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

void BindKey(sqlite3_stmt* statement, const std::string& key) {
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}
}  // namespace

KeyValueStore::KeyValueStore(std::string storePath) : path(std::move(storePath)) {
    const bool existed = Exists(path);
    std::string why;
    OpenResult result = TryOpen(path, why, Locking::Shared);
    // A file another process holds is busy, not out of reach: it is not read behind its back.
    const int primary = openCode & 0xff;
    if (result == OpenResult::Unavailable && existed && primary != SQLITE_BUSY && primary != SQLITE_LOCKED) {
        // A full disk, a read-only mount or a failing read is no damage: the file stays as it is
        // and is read another way where it can be.
        for (Locking fallback : {Locking::Exclusive, Locking::Immutable}) {
            if (fallback == Locking::Immutable && FileSize(path + "-wal") > 0) break;  // its newest writes
            Close();
            std::string fallbackWhy;
            result = TryOpen(path, fallbackWhy, fallback);
            if (result == OpenResult::Ok) {
                persistent = true;
                logging::Writef(LogLevel::Warn,
                                "the saved data \"%s\" cannot be used as usual (%s); the game plays on with its "
                                "values and saves them when the disk takes writes again",
                                path.c_str(), why.c_str());
                return;
            }
            // Read without locks, a file cannot be judged damaged.
            if (result == OpenResult::Damaged && fallback == Locking::Immutable) result = OpenResult::Unavailable;
            if (result == OpenResult::Damaged) {
                why = fallbackWhy;
                break;
            }
        }
    }
    if (result == OpenResult::Damaged) {
        Close();
        std::string moveWhy;
        if (!MoveAside(moveWhy)) {
            logging::Writef(LogLevel::Warn,
                            "the saved data \"%s\" is damaged (%s) and could not be moved aside (%s); "
                            "it is left as it is and nothing will be saved this run",
                            path.c_str(), why.c_str(), moveWhy.c_str());
            OpenInMemory();
            return;
        }
        std::string damagedWhy = why;
        result = TryOpen(path, why, Locking::Shared);
        if (result == OpenResult::Ok)
            logging::Writef(LogLevel::Warn,
                            "the saved data \"%s\" was damaged (%s); it was kept as \"%s\" and the "
                            "game starts with fresh data",
                            path.c_str(), damagedWhy.c_str(), movedAside.c_str());
    }
    if (result != OpenResult::Ok) {
        Close();
        logging::Writef(LogLevel::Warn,
                        "cannot open the saved data \"%s\" (%s); it is left as it is and nothing will be saved "
                        "this run",
                        path.c_str(), why.c_str());
        OpenInMemory();
        return;
    }
    persistent = true;
    if (sqlite3_db_readonly(db, "main") == 1)
        logging::Writef(LogLevel::Warn,
                        "the saved data \"%s\" can only be read; the game plays on with its values and saves them "
                        "when the file can be written again",
                        path.c_str());
}

KeyValueStore::~KeyValueStore() {
    // Closing is no success: the player hears that the latest changes were never written.
    if (writesRefused)
        logging::Writef(LogLevel::Warn,
                        "the saved data \"%s\" took no write since the disk refused one; the latest "
                        "changes of this run are not saved",
                        path.c_str());
    Close();
}

KeyValueStore::OpenResult KeyValueStore::TryOpen(const std::string& file, std::string& why, Locking locking) {
    const bool existed = Exists(file);
    // Only SQLite's own verdict on the contents is damage. Everything else (a full disk, an
    // unreadable or read-only file, an I/O error, another process holding it) says nothing
    // about the file, and a store moved aside for it would lose the player's progress.
    auto failure = [&](int rc) {
        openCode = rc;
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return IsDamage(rc) && existed ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    int rc = locking == Locking::Immutable
                 ? sqlite3_open_v2(ImmutableUri(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                 : sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failure(rc);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Set before the first read, so the log's index lives in this process's memory.
    if (locking == Locking::Exclusive && !Exec("PRAGMA locking_mode=EXCLUSIVE")) return failure(sqlite3_errcode(db));

    sqlite3_stmt* statement = nullptr;
    // A file that can only be read keeps its journal as it is; asking for another is a write.
    if (sqlite3_db_readonly(db, "main") != 1) {
        rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &statement, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        if (rc != SQLITE_ROW) {
            sqlite3_finalize(statement);
            return failure(rc);
        }
        sqlite3_finalize(statement);
    }
    if (!Exec("PRAGMA synchronous=FULL")) return failure(sqlite3_errcode(db));

    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
        sqlite3_finalize(statement);
        return failure(rc);
    }
    std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    if (verdict != "ok") {
        // The report can run to many lines; the player gets one.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        if (verdict.size() > 120) verdict = verdict.substr(0, 120) + "...";
        why = "check failed: " + verdict;
        return existed ? OpenResult::Damaged : OpenResult::Unavailable;
    }

    if (!Exec(kCreateTable)) return failure(sqlite3_errcode(db));
    // A table of another shape under our name fails here: not a store of this game's, kept aside
    // like a damaged one so that the game can save again.
    if (!PrepareStatements(rc, why)) {
        const int primary = rc & 0xff;
        return existed && (IsDamage(rc) || primary == SQLITE_ERROR) ? OpenResult::Damaged : OpenResult::Unavailable;
    }
    return OpenResult::Ok;
}

bool KeyValueStore::PrepareStatements(int& rc, std::string& why) {
    struct Wanted {
        const char* sql;
        sqlite3_stmt** slot;
    } wanted[] = {{kSelect, &selectStatement},
                  {kUpsert, &upsertStatement},
                  {kDelete, &deleteStatement},
                  {kDeleteAll, &deleteAllStatement}};
    for (auto& w : wanted) {
        rc = sqlite3_prepare_v3(db, w.sql, -1, SQLITE_PREPARE_PERSISTENT, w.slot, nullptr);
        if (rc != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

void KeyValueStore::Close() {
    for (sqlite3_stmt** s : {&selectStatement, &upsertStatement, &deleteStatement, &deleteAllStatement}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

bool KeyValueStore::MoveAside(std::string& why) {
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = path + ".damaged-" + std::to_string(n);
        bool taken = Exists(candidate);
        for (const char* suffix : kSiblings) taken = taken || Exists(candidate + suffix);
        if (taken) continue;
        std::error_code ec;
        fs::rename(path, candidate, ec);
        if (ec) {
            why = ec.message();
            return false;
        }
        // The log may hold the newest writes of the damaged file; it stays with it.
        for (const char* suffix : kSiblings)
            if (Exists(path + suffix)) fs::rename(path + suffix, candidate + suffix, ec);
        movedAside = candidate;
        return true;
    }
    why = "no free name to keep it under";
    return false;
}

void KeyValueStore::OpenInMemory() {
    Close();
    persistent = false;
    std::string why;
    int rc = SQLITE_OK;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK || !Exec(kCreateTable) || !PrepareStatements(rc, why)) {
        // Only an out-of-memory machine lands here; reads then give defaults and writes fail.
        LogError("cannot even keep settings in memory");
        Close();
    }
}

bool KeyValueStore::Exec(const char* sql) {
    return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void KeyValueStore::Report(const char* action, const std::string& key) const {
    // A disk that stays full would otherwise say so with every retried save.
    if (writesRefused && std::string_view(action) != "read") return;
    logging::Writef(LogLevel::Warn, "could not %s \"%s\" in the saved data (%s)", action, key.c_str(),
                    db ? sqlite3_errmsg(db) : "no store");
}

bool KeyValueStore::Landed(bool ok) {
    if (ok) {
        ++writes;
        if (writesRefused) logging::Writef(LogLevel::Warn, "the saved data \"%s\" is written again", path.c_str());
    }
    writesRefused = !ok;
    return ok;
}

bool KeyValueStore::ReconnectWritable() {
    // Only a file that was opened read-only (a read-only mount, since remounted) needs a new
    // connection to take writes; a full disk takes them on the same one once it has room. The
    // read-only one stays until a writable one is open.
    if (!persistent || !db || sqlite3_db_readonly(db, "main") != 1) return false;
    sqlite3_stmt** const slots[] = {&selectStatement, &upsertStatement, &deleteStatement, &deleteAllStatement};
    sqlite3* readOnly = db;
    sqlite3_stmt* kept[4];
    for (int i = 0; i < 4; ++i) kept[i] = std::exchange(*slots[i], nullptr);
    db = nullptr;
    std::string why;
    const bool writable =
        TryOpen(path, why, Locking::Exclusive) == OpenResult::Ok && sqlite3_db_readonly(db, "main") == 0;
    if (writable) {
        for (sqlite3_stmt* s : kept) sqlite3_finalize(s);
        sqlite3_close_v2(readOnly);
    } else {
        Close();  // the attempt
        db = readOnly;
        for (int i = 0; i < 4; ++i) *slots[i] = kept[i];
    }
    return writable;
}

sqlite3_stmt* KeyValueStore::Lookup(const std::string& key) const {
    if (!selectStatement) return nullptr;
    sqlite3_reset(selectStatement);
    BindKey(selectStatement, key);
    int rc = sqlite3_step(selectStatement);
    if (rc == SQLITE_ROW) return selectStatement;
    if (rc != SQLITE_DONE) Report("read", key);
    sqlite3_reset(selectStatement);
    return nullptr;
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    sqlite3_stmt* row = Lookup(key);
    if (!row) return defaultValue;
    int result = defaultValue;
    if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(row, 0);
        if (v >= INT_MIN && v <= INT_MAX) result = static_cast<int>(v);
    }
    sqlite3_reset(row);
    return result;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    sqlite3_stmt* row = Lookup(key);
    if (!row) return defaultValue;
    float result = defaultValue;
    if (sqlite3_column_type(row, 0) == SQLITE_FLOAT) {
        // A double beyond a float's range (a damaged or foreign store) has no float to become.
        const double v = sqlite3_column_double(row, 0);
        if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) result = static_cast<float>(v);
    }
    sqlite3_reset(row);
    return result;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    sqlite3_stmt* row = Lookup(key);
    if (!row) return defaultValue;
    std::string result = defaultValue;
    if (sqlite3_column_type(row, 0) == SQLITE_TEXT) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        result.assign(text, static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    }
    sqlite3_reset(row);
    return result;
}

KeyValueStore::ValueType KeyValueStore::TypeOf(const std::string& key) const {
    sqlite3_stmt* row = Lookup(key);
    if (!row) return ValueType::None;
    ValueType type = ValueType::None;
    switch (sqlite3_column_type(row, 0)) {
        case SQLITE_INTEGER: type = ValueType::Int; break;
        case SQLITE_FLOAT: type = ValueType::Float; break;
        case SQLITE_TEXT: type = ValueType::String; break;
        default: type = ValueType::Other; break;
    }
    sqlite3_reset(row);
    return type;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    sqlite3_stmt* row = Lookup(key);
    if (!row) return false;
    sqlite3_reset(row);
    return true;
}

bool KeyValueStore::Apply(const WriteBatch::Op& op) {
    using Kind = WriteBatch::Op::Kind;
    sqlite3_stmt* s = op.kind == Kind::Delete ? deleteStatement : upsertStatement;
    if (!s) return false;
    sqlite3_reset(s);
    BindKey(s, op.key);
    switch (op.kind) {
        case Kind::Int: sqlite3_bind_int64(s, 2, op.intValue); break;
        case Kind::Float: sqlite3_bind_double(s, 2, op.floatValue); break;
        case Kind::String:
            sqlite3_bind_text(s, 2, op.text.data(), static_cast<int>(op.text.size()), SQLITE_TRANSIENT);
            break;
        case Kind::Delete: break;
    }
    bool ok = sqlite3_step(s) == SQLITE_DONE;
    if (!ok) Report(op.kind == Kind::Delete ? "delete" : "write", op.key);
    sqlite3_reset(s);
    return ok;
}

bool KeyValueStore::Write(const WriteBatch& batch) {
    if (batch.Ops().empty()) return true;
    bool ok = WriteOnce(batch);
    if (!ok && ReconnectWritable()) ok = WriteOnce(batch);
    return Landed(ok);
}

bool KeyValueStore::WriteOnce(const WriteBatch& batch) {
    const auto& ops = batch.Ops();
    if (ops.size() == 1) return Apply(ops.front());  // a single statement is its own transaction
    // IMMEDIATE takes the write lock up front, so the batch cannot fail half-way on a busy lock.
    if (!Exec("BEGIN IMMEDIATE")) {
        Report("start a save of", ops.front().key);
        return false;
    }
    for (const auto& op : ops) {
        if (!Apply(op)) {
            Exec("ROLLBACK");
            return false;
        }
    }
    if (!Exec("COMMIT")) {
        Report("finish a save of", ops.front().key);
        Exec("ROLLBACK");
        return false;
    }
    return true;
}

bool KeyValueStore::SetInt(const std::string& key, int value) { return Write(WriteBatch().SetInt(key, value)); }

bool KeyValueStore::SetFloat(const std::string& key, float value) { return Write(WriteBatch().SetFloat(key, value)); }

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    return Write(WriteBatch().SetString(key, value));
}

bool KeyValueStore::DeleteKey(const std::string& key) { return Write(WriteBatch().DeleteKey(key)); }

bool KeyValueStore::DeleteAll() {
    auto once = [this] {
        if (!deleteAllStatement) return false;
        sqlite3_reset(deleteAllStatement);
        const bool ok = sqlite3_step(deleteAllStatement) == SQLITE_DONE;
        if (!ok) Report("delete", "every key");
        sqlite3_reset(deleteAllStatement);
        return ok;
    };
    bool ok = once();
    if (!ok && ReconnectWritable()) ok = once();
    return Landed(ok);
}

bool KeyValueStore::KeepToOwner() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    bool ok = true;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string file = path + suffix;
        struct stat st;
        if (stat(file.c_str(), &st) != 0 || (st.st_mode & 077) == 0) continue;
        if (chmod(file.c_str(), st.st_mode & 0700) != 0) ok = false;
    }
    return ok;
#endif
}

}  // namespace iv
