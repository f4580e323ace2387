#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "engine/platform/Files.h"
#include "localserver/store/Database.h"

namespace Brim::LocalServer {
namespace {

/// Runs the check in a process of its own, with a small file system mounted on the folder. The check's result is the
/// process's: 0 for success; 77 when this system lets no one mount.
int WithSmallDisk(const std::filesystem::path& folder, int (*check)(const std::filesystem::path&)) {
    const uid_t user = getuid();
    const gid_t group = getgid();
    const pid_t child = fork();
    if (child == 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            // The same user inside as outside, so that the files made there are the process's own.
            std::FILE* setGroups = std::fopen("/proc/self/setgroups", "w");
            if (setGroups) {
                std::fputs("deny", setGroups);
                std::fclose(setGroups);
            }
            std::FILE* users = std::fopen("/proc/self/uid_map", "w");
            std::FILE* groups = std::fopen("/proc/self/gid_map", "w");
            if (!users || !groups) _exit(77);
            std::fprintf(users, "%u %u 1", user, user);
            std::fprintf(groups, "%u %u 1", group, group);
            std::fclose(users);
            std::fclose(groups);
        } else if (unshare(CLONE_NEWNS) != 0) {
            _exit(77);
        }
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
        if (mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=2m") != 0) _exit(77);
        _exit(check(folder));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int FillsUpAndCarriesOnInMemory(const std::filesystem::path& folder) {
    Database database(folder / "server.sqlite");
    const auto write = [&](int64_t row) {
        Database::Transaction transaction(database);
        database.Run("INSERT INTO players VALUES (?)", {std::to_string(row) + std::string(4000, 'x')});
        transaction.Commit();
    };
    int64_t row = 0;
    try {
        for (; row < 10000; ++row) write(row);
        return 1;  // It never filled up.
    } catch (const std::exception&) {
        if (database.CannotWrite().empty()) return 2;
    }
    // What was written before is all there, and more can be.
    for (int64_t more = row; more < row + 100; ++more) write(more);
    const auto count = database.Find("SELECT count(*) FROM players");
    return count && std::stoll(*count) == row + 100 ? 0 : 3;
}

TEST(Database, MovesIntoMemoryWithAllItHeldWhenItsDiskFillsUp) {
    const Engine::TemporaryFolder folder;
    const int result = WithSmallDisk(folder.Path(), FillsUpAndCarriesOnInMemory);
    if (result == 77) GTEST_SKIP() << "This system lets no one mount in a namespace of their own.";
    EXPECT_EQ(result, 0);
}

TEST(Database, AStatementRunsAgainWithNewArgumentsAfterFailingOrStoppingEarly) {
    const Engine::TemporaryFolder folder;
    Database database(folder.Path() / "server.sqlite");
    const char* insert = "INSERT INTO players VALUES (?)";
    database.Run(insert, {"ann"});
    EXPECT_THROW(database.Run(insert, {"ann"}), std::runtime_error);
    database.Run(insert, {"bob"});
    database.Run(insert, {"cy"});

    const char* after = "SELECT id FROM players WHERE id > ? ORDER BY id";
    // Find reads one row of several, and the next run starts from the first row of its own arguments.
    EXPECT_EQ(database.Find(after, {""}), "ann");
    EXPECT_EQ(database.Find(after, {"ann"}), "bob");
    EXPECT_EQ(database.Run(after, {"bob"}), std::vector<Database::Row>{{"cy"}});
    EXPECT_EQ(database.Find("SELECT count(*) FROM players"), "3");
}

TEST(Database, CallsWhatWaitsForACommitOnlyOnceItStandsAndDropsItWhenUndone) {
    const Engine::TemporaryFolder folder;
    Database database(folder.Path() / "server.sqlite");
    std::vector<std::string> called;
    const auto effect = [&](std::string name) { return [&called, name] { called.push_back(name); }; };

    database.WhenCommitted(effect("outside"));
    EXPECT_EQ(called, std::vector<std::string>{"outside"});
    {
        Database::Transaction undone(database);
        database.WhenCommitted(effect("undone"));
    }
    {
        Database::Transaction transaction(database);
        database.WhenCommitted(effect("first"));
        database.WhenCommitted(effect("second"));
        EXPECT_EQ(called.size(), 1u);
        transaction.Commit();
    }
    EXPECT_EQ(called, (std::vector<std::string>{"outside", "first", "second"}));
}

TEST(Database, AStopLeavesTheLogForTheNextStartWhichReadsAllThatWasCommitted) {
    const Engine::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "server.sqlite";
    {
        Database database(file);
        Database::Transaction transaction(database);
        database.Run("INSERT INTO players VALUES (?)", {"ann"});
        transaction.Commit();
    }
    EXPECT_GT(std::filesystem::file_size(folder.Path() / "server.sqlite-wal"), 0u) << "nothing was copied at the stop";
    Database again(file);
    EXPECT_EQ(again.Find("SELECT id FROM players"), "ann");
}

TEST(Database, ItsLogHoldsEveryCommitThoughATransactionLogsItsPagesMoreThanOnce) {
    const Engine::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "server.sqlite";
    constexpr int kRows = 300;
    const auto count = [](sqlite3* connection, char round) {
        const std::string sql =
            fmt::format("SELECT count(*) FROM documents WHERE json = '{}'", std::string(500, round));
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr);
        const int found = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        return found;
    };
    {
        Database database(file);
        // A cache of two pages spills to the log within each transaction, which then changes those pages again.
        database.Run("PRAGMA cache_size = 2");
        for (const char round : {'a', 'b', 'c'}) {
            Database::Transaction transaction(database);
            for (int row = 0; row < kRows; ++row)
                database.Run("REPLACE INTO documents VALUES ('p', ?, ?)",
                             {std::to_string(row), std::string(500, round)});
            transaction.Commit();
        }
        // Another connection, as the copying thread's, reads the pages that the log holds.
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        EXPECT_EQ(count(reader, 'c'), kRows);
        sqlite3_close(reader);
    }
    // The next start reads the log from its beginning, and keeps only the pages whose headers check out.
    sqlite3* again = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &again, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(count(again, 'c'), kRows);
    EXPECT_EQ(count(again, 'b'), 0);
    sqlite3_close(again);
}

TEST(Database, CopiesItsLogIntoTheFileWhileItCarriesOn) {
    const Engine::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "server.sqlite";
    Database database(file);
    // Some 3,000 pages of log, as the key is stored twice, in commits of one row each.
    constexpr int kRows = 500;
    for (int row = 0; row < kRows; ++row) {
        Database::Transaction transaction(database);
        database.Run("INSERT INTO players VALUES (?)", {std::to_string(row) + std::string(8000, 'x')});
        transaction.Commit();
    }
    // The file grows only as the log is copied into it.
    const uintmax_t copied = kRows / 2 * 8000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::filesystem::file_size(file) < copied && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(std::filesystem::file_size(file), copied);
    EXPECT_EQ(database.Find("SELECT count(*) FROM players"), std::to_string(kRows));
}

TEST(Database, ItsLogShrinksBackOnceItHasBeenCopiedAfterABurst) {
    const Engine::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "server.sqlite";
    const std::filesystem::path log = folder.Path() / "server.sqlite-wal";
    Database database(file);
    const auto write = [&](int rows) {
        for (int row = 0; row < rows; ++row) {
            Database::Transaction transaction(database);
            database.Run("REPLACE INTO players VALUES (?)", {std::to_string(row % 50) + std::string(8000, 'x')});
            transaction.Commit();
        }
    };
    {
        // A reader that holds on to the store keeps the log from being copied past it, so a burst grows the log.
        sqlite3* reader = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM players;", nullptr, nullptr, nullptr), SQLITE_OK);
        write(2000);
        EXPECT_GT(std::filesystem::file_size(log), uintmax_t{20} << 20);
        sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(reader);
    }
    // Once copied, the log starts again from its beginning, and is cut back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::filesystem::file_size(log) > uintmax_t{8} << 20 && std::chrono::steady_clock::now() < deadline) {
        write(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_LE(std::filesystem::file_size(log), uintmax_t{8} << 20);
}

}  // namespace
}  // namespace Brim::LocalServer
