#include "localserver/store/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace Brim::LocalServer {
namespace {

// A write-ahead log that is not flushed at each commit survives any death of the process, and a power cut costs only
// the last moments. Only the copying of the log into the file is flushed, away from the requests (see Checkpoints).
constexpr const char* kSetUp = R"(
    PRAGMA busy_timeout = 5000;
    PRAGMA synchronous = OFF;
    PRAGMA journal_mode = WAL;
    PRAGMA journal_size_limit = 4194304;
    BEGIN IMMEDIATE;
    CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY);
    CREATE TABLE IF NOT EXISTS keys (hash TEXT PRIMARY KEY, player TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS tokens (hash TEXT PRIMARY KEY, player TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS documents (owner TEXT, name TEXT, json TEXT NOT NULL, PRIMARY KEY (owner, name));
    CREATE TABLE IF NOT EXISTS replies (request TEXT PRIMARY KEY, owner TEXT NOT NULL, body TEXT NOT NULL,
                                        send_count INTEGER, submitted INTEGER NOT NULL, stored INTEGER NOT NULL,
                                        sealed BLOB NOT NULL);
    CREATE INDEX IF NOT EXISTS replies_by_age ON replies (owner, stored);
    CREATE INDEX IF NOT EXISTS replies_kept_whole ON replies (owner, stored) WHERE length(sealed) > 0;
    CREATE TABLE IF NOT EXISTS reply_floors (owner TEXT PRIMARY KEY, submitted INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS bucket_files (bucket TEXT, key TEXT, body BLOB NOT NULL, PRIMARY KEY (bucket, key));
    COMMIT;
    PRAGMA synchronous = NORMAL;
)";

/// The last connection to close would copy the whole log into the file and flush both, which a stop would wait for.
/// The log is left as a killed server leaves it, for the next start to read: it holds what was committed all the same.
void LeaveLogOnClose(sqlite3* connection) {
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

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

/// Pages of log, of 4 KB each, that are copied into the file at a time, as SQLite would by itself.
constexpr int kPagesPerCheckpoint = 1000;
/// A log that is never wholly copied, as under a steady stream of requests, starts again only once the writer itself
/// has copied it: past this it does, and the request that finds it so waits for the disk twice, tens of milliseconds on
/// a busy machine. At 40 MB of log that comes rarely enough for the slowest hundredth of the requests of a steady
/// stream not to wait for it; at 8 MB they did. A log that has started again is cut back to 4 MB (journal_size_limit),
/// so that one burst does not leave it large for good.
constexpr int kMostPages = 10 * kPagesPerCheckpoint;

/// SQLite writes each page that it logs in two: a header of 24 bytes, then the page. The writer's log joins them into
/// one write. A header is held back only when the call before it wrote up to it, as each page's header follows the
/// page before, and SQLite writes its page next thing; any other call on the log first writes what is held.
namespace joined_log {

constexpr const char* kName = "brim-joined-log";
constexpr int kHeaderBytes = 24;

sqlite3_vfs* g_real = nullptr;

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    sqlite3_int64 writtenTo;  ///< Where the last call, if a write, ended; -1 otherwise.
    sqlite3_int64 heldAt;     ///< Where the header held back goes; -1 for none.
    char held[kHeaderBytes];
};

File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
const sqlite3_io_methods& Real(File& file) { return *file.real->pMethods; }

/// Writes what is held, before any call but the write of its page.
int Release(File& file) {
    file.writtenTo = -1;
    if (file.heldAt < 0) return SQLITE_OK;
    const sqlite3_int64 at = file.heldAt;
    file.heldAt = -1;
    return Real(file).xWrite(file.real, file.held, kHeaderBytes, at);
}

int Write(sqlite3_file* handle, const void* data, int bytes, sqlite3_int64 at) {
    File& file = Of(handle);
    if (file.heldAt >= 0 && at == file.heldAt + kHeaderBytes) {
        thread_local std::string both;
        both.assign(file.held, kHeaderBytes);
        both.append(static_cast<const char*>(data), static_cast<size_t>(bytes));
        file.heldAt = -1;
        const int result = Real(file).xWrite(file.real, both.data(), static_cast<int>(both.size()), at - kHeaderBytes);
        file.writtenTo = result == SQLITE_OK ? at + bytes : -1;
        return result;
    }
    const sqlite3_int64 writtenTo = file.writtenTo;
    if (const int result = Release(file); result != SQLITE_OK) return result;
    if (bytes == kHeaderBytes && at == writtenTo) {
        std::memcpy(file.held, data, kHeaderBytes);
        file.heldAt = at;
        return SQLITE_OK;
    }
    const int result = Real(file).xWrite(file.real, data, bytes, at);
    file.writtenTo = result == SQLITE_OK ? at + bytes : -1;
    return result;
}

int Close(sqlite3_file* handle) {
    File& file = Of(handle);
    const int released = Release(file);
    const int closed = Real(file).xClose(file.real);
    return released != SQLITE_OK ? released : closed;
}

/// Every other call writes what is held, then goes on to the real file.
template <auto Method, class... Arguments>
auto Forward(sqlite3_file* handle, Arguments... arguments) {
    File& file = Of(handle);
    using Result = decltype((Real(file).*Method)(file.real, arguments...));
    if constexpr (std::is_same_v<Result, int>) {
        if (const int result = Release(file); result != SQLITE_OK) return result;
    } else {
        Release(file);
    }
    return (Real(file).*Method)(file.real, arguments...);
}

const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Forward<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>,
    .xWrite = Write,
    .xTruncate = Forward<&sqlite3_io_methods::xTruncate, sqlite3_int64>,
    .xSync = Forward<&sqlite3_io_methods::xSync, int>,
    .xFileSize = Forward<&sqlite3_io_methods::xFileSize, sqlite3_int64*>,
    .xLock = Forward<&sqlite3_io_methods::xLock, int>,
    .xUnlock = Forward<&sqlite3_io_methods::xUnlock, int>,
    .xCheckReservedLock = Forward<&sqlite3_io_methods::xCheckReservedLock, int*>,
    .xFileControl = Forward<&sqlite3_io_methods::xFileControl, int, void*>,
    .xSectorSize = Forward<&sqlite3_io_methods::xSectorSize>,
    .xDeviceCharacteristics = Forward<&sqlite3_io_methods::xDeviceCharacteristics>,
    .xShmMap = Forward<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>,
    .xShmLock = Forward<&sqlite3_io_methods::xShmLock, int, int, int>,
    .xShmBarrier = Forward<&sqlite3_io_methods::xShmBarrier>,
    .xShmUnmap = Forward<&sqlite3_io_methods::xShmUnmap, int>,
    .xFetch = Forward<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>,
    .xUnfetch = Forward<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>,
};

/// The log gets the joining file around the real one; every other file is the real one alone.
int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* handle, int flags, int* outFlags) {
    if (!(flags & SQLITE_OPEN_WAL)) return g_real->xOpen(g_real, name, handle, flags, outFlags);
    File& file = Of(handle);
    file.base.pMethods = nullptr;
    file.real = reinterpret_cast<sqlite3_file*>(&file + 1);
    file.writtenTo = -1;
    file.heldAt = -1;
    const int result = g_real->xOpen(g_real, name, file.real, flags, outFlags);
    if (result != SQLITE_OK) {
        if (file.real->pMethods) file.real->pMethods->xClose(file.real);
        return result;
    }
    if (file.real->pMethods->iVersion < 3) {
        // Too old to forward every call to: the log goes unjoined.
        file.real->pMethods->xClose(file.real);
        return g_real->xOpen(g_real, name, handle, flags, outFlags);
    }
    file.base.pMethods = &kMethods;
    return SQLITE_OK;
}

/// The name of the writer's files, made ready once; null if SQLite has no default to build it on.
const char* Register() {
    static const char* const kRegistered = []() -> const char* {
        g_real = sqlite3_vfs_find(nullptr);
        if (!g_real) return nullptr;
        // Everything but the opening is the real one's, with its data, which its functions read.
        static sqlite3_vfs vfs = *g_real;
        vfs.szOsFile = std::max<int>(g_real->szOsFile, static_cast<int>(sizeof(File)) + g_real->szOsFile);
        vfs.zName = kName;
        vfs.xOpen = Open;
        vfs.pNext = nullptr;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK ? kName : nullptr;
    }();
    return kRegistered;
}

}  // namespace joined_log

}  // namespace

/// Copies the file's write-ahead log into the file on a thread and connection of its own. Copying flushes the disk
/// twice, which takes tens of milliseconds on a busy machine; here no request waits for it.
class Database::Checkpoints {
public:
    Checkpoints(const std::filesystem::path& file, sqlite3* writer) : m_file(file) {
        sqlite3_wal_hook(writer, &Checkpoints::Committed, this);
        m_thread = std::jthread([this](std::stop_token stop) { Work(stop); });
    }
    ~Checkpoints() {
        m_thread.request_stop();
        m_thread.join();
    }
    Checkpoints(const Checkpoints&) = delete;
    Checkpoints& operator=(const Checkpoints&) = delete;

private:
    /// After each commit of the writer, on its thread, with the pages that its log holds.
    static int Committed(void* self, sqlite3* writer, const char* name, int pages) {
        auto& checkpoints = *static_cast<Checkpoints*>(self);
        // A log that holds fewer pages than at the last ask has started again from its beginning.
        if (pages < checkpoints.m_pagesAtAsk) checkpoints.m_pagesAtAsk = 0;
        if (pages >= kMostPages) {
            sqlite3_wal_checkpoint_v2(writer, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else if (pages >= checkpoints.m_pagesAtAsk + kPagesPerCheckpoint) {
            // Each copy goes over the whole log to find what is new in it. While requests keep coming, the log does
            // not start again, so asking after every commit would have each go over thousands of pages to copy a few.
            checkpoints.m_pagesAtAsk = pages;
            checkpoints.Ask();
        }
        return SQLITE_OK;
    }

    void Ask() {
        {
            const std::lock_guard lock(m_mutex);
            m_asked = true;
        }
        m_wake.notify_one();
    }

    void Work(const std::stop_token& stop) {
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(nullptr, sqlite3_close);
        std::unique_lock lock(m_mutex);
        while (m_wake.wait(lock, stop, [this] { return m_asked; })) {
            m_asked = false;
            lock.unlock();
            if (!connection) connection = Open();
            // Takes what it can without waiting for the writer, and leaves the rest for the next time. A failure,
            // such as a full disk, is the writer's to find.
            if (connection)
                sqlite3_wal_checkpoint_v2(connection.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }

    std::unique_ptr<sqlite3, int (*)(sqlite3*)> Open() const {
        sqlite3* opened = nullptr;
        std::unique_ptr<sqlite3, int (*)(sqlite3*)> connection(nullptr, sqlite3_close);
        const int result = sqlite3_open_v2(m_file.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
        connection.reset(opened);
        if (result != SQLITE_OK ||
            sqlite3_exec(opened, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
            connection.reset();
        if (connection) LeaveLogOnClose(opened);
        return connection;
    }

    const std::filesystem::path m_file;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    bool m_asked = false;
    /// The log's pages at the writer's last ask; read and written on the writer's thread only.
    int m_pagesAtAsk = 0;
    std::jthread m_thread;
};

Database::Transaction::Transaction(Database& database) : m_database(database) {
    if (!database.m_cannotWrite.empty() && !database.m_inMemory) database.MoveIntoMemory();
    database.Run("BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction() {
    sqlite3* connection = m_database.m_connection.get();
    if (!sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    m_database.m_whenCommitted.clear();
}

void Database::Transaction::Commit() {
    m_database.Run("COMMIT");
    for (const auto& effect : std::exchange(m_database.m_whenCommitted, {})) effect();
}

void Database::WhenCommitted(std::function<void()> effect) {
    if (sqlite3_get_autocommit(m_connection.get()))
        effect();
    else
        m_whenCommitted.push_back(std::move(effect));
}

Database::Database(const std::filesystem::path& file) : m_file(file), m_connection(nullptr, sqlite3_close) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    // The store holds the keys of the players and of the store's receipts: only its owner may read it.
    fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::replace, ignored);
    sqlite3* connection = nullptr;
    const int result =
        sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, joined_log::Register());
    m_connection.reset(connection);
    try {
        Check(result);
        // The log and the shared memory are made with the permissions of the file itself.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const fs::path part = file.string() + suffix;
            if (fs::exists(part, ignored))
                fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                                ignored);
        }
        Check(sqlite3_exec(connection, kSetUp, nullptr, nullptr, nullptr));
        LeaveLogOnClose(connection);
        m_checkpoints = std::make_unique<Checkpoints>(file, connection);
    } catch (const std::exception&) {
        if (m_cannotWrite.empty()) throw;
        MoveIntoMemory();
    }
}

Database::~Database() = default;

namespace {

/// Opens the file to read only. The log is taken in if it can be, and otherwise left aside.
std::unique_ptr<sqlite3, int (*)(sqlite3*)> OpenToRead(const std::filesystem::path& file, bool immutable) {
    std::string uri = "file:";
    for (const char c : file.string())
        uri += c == '%' ? "%25" : c == '?' ? "%3f" : c == '#' ? "%23" : std::string(1, c);
    if (immutable) uri += "?immutable=1";
    sqlite3* connection = nullptr;
    sqlite3_open_v2(uri.c_str(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    return {connection, sqlite3_close};
}

bool CopyInto(sqlite3* target, sqlite3* source) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) return false;
    const int stepped = sqlite3_backup_step(backup, -1);
    return sqlite3_backup_finish(backup) == SQLITE_OK && stepped == SQLITE_DONE;
}

}  // namespace

void Database::MoveIntoMemory() {
    sqlite3* memory = nullptr;
    if (sqlite3_open(":memory:", &memory) != SQLITE_OK)
        throw std::runtime_error("SQLite cannot open a store in memory");
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> moved(memory, sqlite3_close);

    // Whatever the store held is carried over: a player who cannot save keeps the account all the same.
    bool copied = !std::filesystem::exists(m_file);
    if (!copied && m_connection) copied = CopyInto(memory, m_connection.get());
    for (bool immutable : {false, true})
        if (!copied) copied = CopyInto(memory, OpenToRead(m_file, immutable).get());
    if (!copied) throw std::runtime_error("The store cannot be written, nor read: " + m_cannotWrite);

    m_checkpoints.reset();
    m_statements.clear();
    m_connection = std::move(moved);
    m_inMemory = true;
    Engine::Log::Error("Nothing can be saved in " + m_file.parent_path().string() + ": " + m_cannotWrite +
                       ". The server keeps what changes until it ends.");
    Check(sqlite3_exec(memory, kSetUp, nullptr, nullptr, nullptr));
}

sqlite3_stmt* Database::Prepared(const char* sql) {
    if (const auto known = m_statements.find(std::string_view(sql)); known != m_statements.end())
        return known->second.get();
    sqlite3_stmt* statement = nullptr;
    Statement owner(nullptr, sqlite3_finalize);
    const int result = sqlite3_prepare_v2(m_connection.get(), sql, -1, &statement, nullptr);
    owner.reset(statement);
    Check(result);
    return m_statements.emplace(sql, std::move(owner)).first->second.get();
}

std::vector<Database::Row> Database::Run(const char* sql, Arguments arguments) {
    sqlite3_stmt* statement = Prepared(sql);
    // Ready for the next run, whatever becomes of this one.
    const std::unique_ptr<sqlite3_stmt, void (*)(sqlite3_stmt*)> rewind(statement, [](sqlite3_stmt* used) {
        sqlite3_reset(used);
        sqlite3_clear_bindings(used);
    });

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

void Database::Check(int result) {
    if (result == SQLITE_OK || result == SQLITE_DONE) return;
    const std::string message = sqlite3_errmsg(m_connection.get());
    // The file cannot take what is written to it: the next transaction moves the store into memory.
    switch (result & 0xFF) {
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
            if (!m_inMemory && m_cannotWrite.empty()) m_cannotWrite = message;
            break;
        default: break;
    }
    throw std::runtime_error("SQLite: " + message);
}

}  // namespace Brim::LocalServer
