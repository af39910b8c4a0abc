// The store's two engines behind one small interface: SQL text with $1, $2 ... placeholders and
// bound values, rows of texts back. The store's queries are written once, in the SQL both
// engines read, so the schema, the migrations and the tests are the same on both.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace iv::server {

struct StoreError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Value = std::variant<std::monostate, int64_t, std::string>;

struct Row {
    std::vector<std::optional<std::string>> columns;
    const std::string& Text(size_t i) const;
    int64_t Int(size_t i) const;
    bool Null(size_t i) const { return !columns.at(i).has_value(); }
};

class Db {
public:
    virtual ~Db() = default;
    // Runs one statement; throws StoreError (the engine's message) when it fails.
    virtual std::vector<Row> Query(std::string_view sql, const std::vector<Value>& params = {}) = 0;
    // Runs one statement; the number of rows it changed.
    virtual int64_t Exec(std::string_view sql, const std::vector<Value>& params = {}) = 0;
    // Begins a transaction that holds the whole store against other writers (migrations).
    virtual void BeginExclusive() = 0;
    virtual std::string Engine() const = 0;  // "sqlite" or "postgresql"
};

// "postgresql://..." or "postgres://..." opens PostgreSQL, anything else is an SQLite file.
std::unique_ptr<Db> OpenDb(const std::string& where);
std::unique_ptr<Db> OpenSqlite(const std::string& path);
std::unique_ptr<Db> OpenPostgres(const std::string& url);
bool IsPostgresUrl(std::string_view where);

}  // namespace iv::server
