#include "localserver/store/Database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace Brim::LocalServer {
namespace {

// A write-ahead log that is not flushed at each commit survives any death of the process, and a power cut costs only
// the last moments.
constexpr const char* kSetUp = R"(
    PRAGMA busy_timeout = 5000;
    PRAGMA synchronous = OFF;
    PRAGMA journal_mode = WAL;
    BEGIN IMMEDIATE;
    CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY);
    CREATE TABLE IF NOT EXISTS keys (hash TEXT PRIMARY KEY, player TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS tokens (hash TEXT PRIMARY KEY, player TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS documents (owner TEXT, name TEXT, json TEXT NOT NULL, PRIMARY KEY (owner, name));
    CREATE TABLE IF NOT EXISTS replies (request TEXT PRIMARY KEY, owner TEXT NOT NULL, body TEXT NOT NULL,
                                        send_count INTEGER, submitted INTEGER NOT NULL, stored INTEGER NOT NULL,
                                        sealed BLOB NOT NULL);
    CREATE INDEX IF NOT EXISTS replies_by_age ON replies (owner, stored);
    CREATE TABLE IF NOT EXISTS reply_floors (owner TEXT PRIMARY KEY, submitted INTEGER NOT NULL);
    COMMIT;
    PRAGMA synchronous = NORMAL;
)";

int Bind(sqlite3_stmt* statement, int index, int64_t number) { return sqlite3_bind_int64(statement, index, number); }

int Bind(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

Database::Row ReadRow(sqlite3_stmt* statement) {
    Database::Row row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        row.emplace_back(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
    return row;
}

}  // namespace

Database::Transaction::Transaction(Database& database) : m_database(database) { database.Run("BEGIN IMMEDIATE"); }

Database::Transaction::~Transaction() {
    sqlite3* connection = m_database.m_connection.get();
    if (!sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Database::Transaction::Commit() { m_database.Run("COMMIT"); }

Database::Database(const std::filesystem::path& file) : m_connection(nullptr, sqlite3_close) {
    namespace fs = std::filesystem;
    // The store holds the keys of the players and of the store's receipts: only its owner may read it.
    fs::create_directories(file.parent_path());
    fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::replace);
    sqlite3* connection = nullptr;
    const int result = sqlite3_open(file.c_str(), &connection);
    m_connection.reset(connection);
    Check(result);
    // The log and the shared memory are made with the permissions of the file itself.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path part = file.string() + suffix;
        if (fs::exists(part))
            fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    }
    Check(sqlite3_exec(connection, kSetUp, nullptr, nullptr, nullptr));
}

std::vector<Database::Row> Database::Run(const char* sql, Arguments arguments) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(m_connection.get(), sql, -1, &statement, nullptr));
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owner(statement, sqlite3_finalize);

    int index = 0;
    for (const auto& argument : arguments)
        std::visit([&](auto value) { Check(Bind(statement, ++index, value)); }, argument);

    std::vector<Row> rows;
    int result = SQLITE_OK;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) rows.push_back(ReadRow(statement));
    Check(result);
    return rows;
}

std::optional<std::string> Database::Find(const char* sql, Arguments arguments) {
    std::vector<Row> rows = Run(sql, arguments);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front().front());
}

void Database::Check(int result) const {
    if (result == SQLITE_OK || result == SQLITE_DONE) return;
    throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(m_connection.get()));
}

}  // namespace Brim::LocalServer
