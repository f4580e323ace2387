#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Brim::LocalServer {

/// The server's SQLite file, with its tables in place. Every failure throws. When the file cannot be written, for want
/// of room or of the right to, the store moves into memory with all it held, and keeps on; nothing more is saved.
class Database {
public:
    using Arguments = std::initializer_list<std::variant<std::string_view, int64_t>>;
    using Row = std::vector<std::string>;

    /// Undoes everything done during its life, unless it is committed.
    class Transaction {
    public:
        explicit Transaction(Database& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        /// Once this returns, the changes outlive the process however it ends.
        void Commit();

    private:
        Database& m_database;
    };

    explicit Database(const std::filesystem::path& file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Why nothing can be saved; empty while the file takes what is written.
    const std::string& CannotWrite() const { return m_cannotWrite; }

    /// Runs one statement, with an argument for each "?" in it. Each text is compiled once, and kept.
    std::vector<Row> Run(const char* sql, Arguments arguments = {});
    /// The first column of the first row.
    std::optional<std::string> Find(const char* sql, Arguments arguments = {});
    /// Calls `effect` once what has been written stands: when the open transaction commits, or at once outside one. A
    /// transaction that is undone drops what waited for it.
    void WhenCommitted(std::function<void()> effect);

private:
    using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
    class Checkpoints;
    struct TextHash : std::hash<std::string_view> {
        using is_transparent = void;
    };

    void Check(int result);
    void MoveIntoMemory();
    sqlite3_stmt* Prepared(const char* sql);

    std::filesystem::path m_file;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_connection;
    /// By their text; they belong to the connection, so they go before it does.
    std::unordered_map<std::string, Statement, TextHash, std::equal_to<>> m_statements;
    std::string m_cannotWrite;
    bool m_inMemory = false;
    std::vector<std::function<void()>> m_whenCommitted;
    /// Of the file's log, while the store is in the file. It ends before the connection that it watches.
    std::unique_ptr<Checkpoints> m_checkpoints;
};

}  // namespace Brim::LocalServer
