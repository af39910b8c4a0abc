/*
 * Runs the store's statements on PostgreSQL through libpq, over one connection held for the
 * object's life. Query and Exec both go through Run, which reconnects if needed, binds the values
 * and turns a failure into StoreError; they then copy out what they need and free the result. The
 * connection is opened in the constructor, so an unreachable server throws there.
 */
#include <libpq-fe.h>

#include <string>

#include "Db.h"

namespace iv::server {

namespace {

class PostgresDb final : public Db {
public:
    explicit PostgresDb(const std::string& url) : url(url) { Connect(); }
    ~PostgresDb() override { PQfinish(conn); }

    std::vector<Row> Query(std::string_view sql, const std::vector<Value>& params) override {
        PGresult* res = Run(sql, params);
        std::vector<Row> rows;
        const int n = PQntuples(res), m = PQnfields(res);
        rows.reserve(size_t(n));
        for (int r = 0; r < n; ++r) {
            Row row;
            for (int c = 0; c < m; ++c) {
                // SQL NULL and an empty text both come back from PQgetvalue as "", so NULL has to
                // be asked for separately.
                if (PQgetisnull(res, r, c))
                    row.columns.emplace_back(std::nullopt);
                else
                    row.columns.emplace_back(std::string(PQgetvalue(res, r, c), size_t(PQgetlength(res, r, c))));
            }
            rows.push_back(std::move(row));
        }
        PQclear(res);
        return rows;
    }

    int64_t Exec(std::string_view sql, const std::vector<Value>& params) override {
        PGresult* res = Run(sql, params);
        const char* tuples = PQcmdTuples(res);
        // Statements that count no rows, such as BEGIN, give an empty text here, which becomes 0.
        const int64_t n = tuples && *tuples ? std::stoll(tuples) : 0;
        PQclear(res);
        return n;
    }

    void BeginExclusive() override {
        Exec("BEGIN", {});
        // Nodes that start together wait here for the first one's migrations.
        Exec("SELECT pg_advisory_xact_lock(7301)", {});
    }
    std::string Engine() const override { return "postgresql"; }

private:
    void Connect() {
        // A store that does not answer must not hold the node's thread for long; a
        // connect_timeout in the URL wins over this one.
        const char* keys[] = {"connect_timeout", "dbname", nullptr};
        const char* values[] = {"5", url.c_str(), nullptr};
        // The final 1 lets dbname hold a whole URL, which libpq takes apart into its settings.
        conn = PQconnectdbParams(keys, values, 1);
        if (PQstatus(conn) != CONNECTION_OK) {
            std::string message = PQerrorMessage(conn);
            PQfinish(conn);
            // Cleared so that the next Run sees there is no connection and tries again, and
            // nothing frees it twice.
            conn = nullptr;
            while (!message.empty() && message.back() == '\n') message.pop_back();
            throw StoreError("cannot reach PostgreSQL: " + message);
        }
        PQclear(PQexec(conn, "SET client_min_messages TO warning"));
    }

    // The caller owns the result and must PQclear it; on failure it is freed here before the
    // throw.
    PGresult* Run(std::string_view sql, const std::vector<Value>& params) {
        // A connection lost between statements (a restarted server) is made again once; one lost
        // inside a transaction is not, since the transaction is gone with it.
        if (!conn || PQstatus(conn) != CONNECTION_OK) {
            if (conn) PQreset(conn);
            if (!conn || PQstatus(conn) != CONNECTION_OK) {
                PQfinish(conn);
                conn = nullptr;
                Connect();
            }
        }
        // Sized up front so the texts never move while values points into them. Strings are
        // pointed to in params itself, and a monostate leaves its null pointer, which libpq sends
        // as NULL.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            if (std::holds_alternative<int64_t>(params[i])) {
                texts[i] = std::to_string(std::get<int64_t>(params[i]));
                values[i] = texts[i].c_str();
            } else if (std::holds_alternative<std::string>(params[i])) {
                values[i] = std::get<std::string>(params[i]).c_str();
            }
        }
        const std::string text(sql);
        PGresult* res =
            PQexecParams(conn, text.c_str(), int(params.size()), nullptr, values.data(), nullptr, nullptr, 0);
        // A null result reads as a fatal error, so it takes the branch below too.
        const auto status = PQresultStatus(res);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            std::string message = res ? PQresultErrorMessage(res) : PQerrorMessage(conn);
            PQclear(res);
            while (!message.empty() && message.back() == '\n') message.pop_back();
            throw StoreError("postgresql: " + message);
        }
        return res;
    }

    std::string url;
    PGconn* conn = nullptr;
};

}  // namespace

std::unique_ptr<Db> OpenPostgres(const std::string& url) { return std::make_unique<PostgresDb>(url); }

}  // namespace iv::server
