#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Brim::LocalServer {

class Database;

/// The answers given, kept so that a request that is sent again takes effect only once. Each player's are kept for as
/// long as a client may retry a request; a request older than that can no longer be told from a replay, and is
/// refused. Answers can hold keys and tokens, so each is encrypted under its request's identity, which is not stored.
class AnswerLog {
public:
    /// One attempt at a request, as far as telling a retry from a new request goes.
    struct Attempt {
        /// Any text that stays the same from one attempt at a request to the next, and differs otherwise.
        std::string identity;
        /// What the client wrote once, when it made the request; an attempt that differs in it is another request.
        std::string body;
        /// Whose answers these are: the signed-in player, or empty.
        std::string owner;
        /// The server's clock when the client made the request, in seconds since 1970.
        std::optional<double> submitted;
        /// Counts up with every attempt of a client's run, so a retry always has a higher one.
        std::optional<int64_t> sendCount;
    };

    /// Seconds of the server's clock that answers are kept for.
    static constexpr double kRetryWindow = 24 * 3600;

    explicit AnswerLog(Database& database);

    /// The answer to an earlier attempt at the same request. Rejects an attempt that reuses a request's identity for
    /// something else, or that is too old to be checked.
    std::optional<std::string> Find(const Attempt& attempt);
    void Add(const Attempt& attempt, std::string_view answer, double now);

private:
    Database& m_database;
};

}  // namespace Brim::LocalServer
