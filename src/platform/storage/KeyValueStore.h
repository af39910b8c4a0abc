// The persistent key-value store: typed values (int, float, string) by key in one SQLite file.
//
// Every write is on disk when the call returns, and a batch is written all-or-nothing, so the
// process may be killed at any moment without losing or half-writing a save. A file that SQLite
// finds corrupt or no database at all is kept aside as "<file>.damaged-<n>" (never deleted), the
// player is told in one line on stderr, and the game goes on with a fresh store. A file that is
// merely out of reach (a full disk, a read-only mount, an I/O error) is never touched: the store
// reads it if it can, writes are refused until the disk takes them again, and one line says so.
//
// Single-threaded: use it from the frame loop only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/storage/WriteBatch.h"

struct sqlite3;
struct sqlite3_stmt;

namespace iv {

class KeyValueStore {
public:
    // Opens the store at path, creating it when absent. Never fails: when the file can be
    // neither opened nor made (unwritable folder, unreadable file), the store lives in memory for
    // this run, leaves the file as it is and says so on stderr.
    explicit KeyValueStore(std::string path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A value stored under the key with another type, or none, reads as the default.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const;
    enum class ValueType { None, Int, Float, String, Other };  // Other: a blob or a null
    // What the key holds: a reader can tell a value of another type from an absent one.
    ValueType TypeOf(const std::string& key) const;

    // Each write replaces any value of the key, whatever its type. They return false when the
    // disk refuses the write (the value in the store is then unchanged; the first refusal and the
    // first write that lands after refusals are told on stderr); a caller keeps what it could not
    // write and tries again.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);
    bool DeleteAll();
    // Applies every write of the batch in one transaction: all of them land, or none.
    bool Write(const WriteBatch& batch);

    const std::string& Path() const { return path; }
    // Lets only the file's owner read or write it (and its journal): for a store that keeps a
    // secret. False when a file's mode could not be changed; nothing to do in memory or in the
    // browser's own storage.
    bool KeepToOwner();
    // False when the store fell back to memory and nothing will outlive this run.
    bool IsPersistent() const { return persistent; }
    // Where a damaged file found at open was kept, or empty.
    const std::string& MovedAsideTo() const { return movedAside; }
    // How many writes (a batch is one) have landed so far. A platform whose file system keeps
    // files in memory until told to copy them out (the browser's) watches it to flush.
    uint64_t WritesLanded() const { return writes; }

private:
    enum class OpenResult { Ok, Damaged, Unavailable };
    // Exclusive: the file is held by this connection alone, with no shared-memory index beside
    // it. Immutable: read as a file that never changes (only right when no log holds writes).
    enum class Locking { Shared, Exclusive, Immutable };
    OpenResult TryOpen(const std::string& file, std::string& why, Locking locking);
    bool PrepareStatements(int& rc, std::string& why);
    void Close();
    bool MoveAside(std::string& why);
    void OpenInMemory();
    bool Apply(const WriteBatch::Op& op);
    bool WriteOnce(const WriteBatch& batch);
    // Counts a landed write; says once when writes are refused and once when they land again.
    bool Landed(bool ok);
    // A read-only connection swapped for a writable one, when the file can be written now.
    bool ReconnectWritable();
    bool Exec(const char* sql);
    sqlite3_stmt* Lookup(const std::string& key) const;
    void Report(const char* action, const std::string& key) const;

    std::string path;
    std::string movedAside;
    bool persistent = false;
    uint64_t writes = 0;
    bool writesRefused = false;
    int openCode = 0;  // SQLite's code of the latest failed open
    sqlite3* db = nullptr;
    sqlite3_stmt* selectStatement = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    sqlite3_stmt* deleteAllStatement = nullptr;
};

}  // namespace iv
