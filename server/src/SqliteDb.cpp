/*
 * Runs the store's SQL on a single SQLite connection and picks the engine for a given location.
 * Query and Exec take the same path: Prepare finds or compiles the statement and binds the
 * parameters, sqlite3_step runs it, and Finish resets it or throws StoreError. Cells leave as
 * optional text, which Row::Text and Row::Int turn back into values. The connection and its
 * statement cache are shared by all calls without a lock, so one thread at a time may use them.
 */
#include <sqlite3.h>

#include <string>
#include <unordered_map>

#include "Db.h"

namespace iv::server {

const std::string& Row::Text(size_t i) const {
    // Static, because a reference is returned for NULL too and must outlive the call.
    static const std::string empty;
    const auto& c = columns.at(i);
    return c ? *c : empty;
}

int64_t Row::Int(size_t i) const {
    const auto& c = columns.at(i);
    // NULL and empty text both read as 0, so a caller that must tell NULL from 0 cannot use Int.
    if (!c || c->empty()) return 0;
    try {
        return std::stoll(*c);
    } catch (const std::exception&) {
        throw StoreError("not a number in the store: " + c->substr(0, 20));
    }
}

bool IsPostgresUrl(std::string_view where) {
    return where.starts_with("postgresql://") || where.starts_with("postgres://");
}

std::unique_ptr<Db> OpenDb(const std::string& where) {
    return IsPostgresUrl(where) ? OpenPostgres(where) : OpenSqlite(where);
}

namespace {

class SqliteDb final : public Db {
public:
    explicit SqliteDb(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails. The message is copied
            // before the close frees it.
            std::string message = db ? sqlite3_errmsg(db) : "out of memory";
            sqlite3_close(db);
            throw StoreError("cannot open the store " + path + ": " + message);
        }
        sqlite3_busy_timeout(db, 5000);
        Exec("PRAGMA journal_mode=WAL", {});
        Exec("PRAGMA synchronous=NORMAL", {});
        // SQLite leaves foreign keys off on a new connection; without this the schema's ON DELETE
        // CASCADE does nothing.
        Exec("PRAGMA foreign_keys=ON", {});
    }
    ~SqliteDb() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has some.
        for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
        sqlite3_close(db);
    }

    std::vector<Row> Query(std::string_view sql, const std::vector<Value>& params) override {
        sqlite3_stmt* stmt = Prepare(sql, params);
        std::vector<Row> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            Row row;
            const int n = sqlite3_column_count(stmt);
            for (int i = 0; i < n; ++i) {
                if (sqlite3_column_type(stmt, i) == SQLITE_NULL) {
                    row.columns.emplace_back(std::nullopt);
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    // The byte count is asked for after the text, when it is the length of that
                    // text form; an integer 42 arrives as "42".
                    row.columns.emplace_back(std::string(text, size_t(sqlite3_column_bytes(stmt, i))));
                }
            }
            rows.push_back(std::move(row));
        }
        Finish(stmt, rc);
        return rows;
    }

    int64_t Exec(std::string_view sql, const std::vector<Value>& params) override {
        sqlite3_stmt* stmt = Prepare(sql, params);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        Finish(stmt, rc);
        // Counts only rows changed directly by INSERT, UPDATE or DELETE, without cascades; after
        // another statement the number is a leftover.
        return sqlite3_changes(db);
    }

    // Takes the write lock at the start, so what is read inside cannot be changed by another
    // writer before the commit.
    void BeginExclusive() override { Exec("BEGIN IMMEDIATE", {}); }
    std::string Engine() const override { return "sqlite"; }

private:
    // $N placeholders become SQLite's ?N; the store's SQL has no dollar sign elsewhere.
    static std::string Translate(std::string_view sql) {
        std::string s(sql);
        for (char& c : s)
            if (c == '$') c = '?';
        return s;
    }

    sqlite3_stmt* Prepare(std::string_view sql, const std::vector<Value>& params) {
        // Cached under the SQL as the caller wrote it and kept until the destructor, so values
        // belong in params, not in the text.
        std::string key(sql);
        auto it = statements.find(key);
        sqlite3_stmt* stmt = nullptr;
        if (it == statements.end()) {
            const std::string text = Translate(sql);
            if (sqlite3_prepare_v2(db, text.c_str(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
                throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
            statements.emplace(key, stmt);
        } else {
            stmt = it->second;
        }
        sqlite3_reset(stmt);
        // A reset keeps the old bindings; clearing them makes a parameter that is not supplied
        // NULL rather than the last call's value.
        sqlite3_clear_bindings(stmt);
        for (size_t i = 0; i < params.size(); ++i) {
            const int at = int(i) + 1;
            int rc = SQLITE_OK;
            if (std::holds_alternative<int64_t>(params[i]))
                rc = sqlite3_bind_int64(stmt, at, std::get<int64_t>(params[i]));
            else if (std::holds_alternative<std::string>(params[i]))
                rc = sqlite3_bind_text(stmt, at, std::get<std::string>(params[i]).data(),
                                       int(std::get<std::string>(params[i]).size()), SQLITE_TRANSIENT);
            else
                rc = sqlite3_bind_null(stmt, at);
            if (rc != SQLITE_OK) throw StoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
        }
        return stmt;
    }

    void Finish(sqlite3_stmt* stmt, int rc) {
        if (rc != SQLITE_DONE) {
            // The message is copied before the reset, which may replace it. The reset is needed on
            // failure too, or the cached statement could keep its lock.
            std::string message = sqlite3_errmsg(db);
            sqlite3_reset(stmt);
            throw StoreError("sqlite: " + message);
        }
        sqlite3_reset(stmt);
    }

    sqlite3* db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
};

}  // namespace

std::unique_ptr<Db> OpenSqlite(const std::string& path) { return std::make_unique<SqliteDb>(path); }

}  // namespace iv::server
