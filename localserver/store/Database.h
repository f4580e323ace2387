#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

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

    /// Runs one statement, with an argument for each "?" in it.
    std::vector<Row> Run(const char* sql, Arguments arguments = {});
    /// The first column of the first row.
    std::optional<std::string> Find(const char* sql, Arguments arguments = {});

private:
    void Check(int result);
    void MoveIntoMemory();

    std::filesystem::path m_file;
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> m_connection;
    std::string m_cannotWrite;
    bool m_inMemory = false;
};

}  // namespace Brim::LocalServer
