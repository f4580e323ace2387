#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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

    /// An attempt with the keys derived from its identity, which both looking its answer up and storing it need.
    class Entry {
    public:
        explicit Entry(Attempt attempt);

    private:
        friend class AnswerLog;

        Attempt m_attempt;
        std::string m_name;        ///< What the answer is stored under.
        std::string m_bodyDigest;  ///< Tells another request that reuses the identity.
        std::string m_sealKey;     ///< Encrypts the answer.
    };

    /// Seconds of the server's clock that answers are kept for.
    static constexpr double kRetryWindow = 24 * 3600;

    explicit AnswerLog(Database& database);

    /// The answer to an earlier attempt at the same request. Rejects an attempt that reuses a request's identity for
    /// something else, or that is too old to be checked.
    std::optional<std::string> Find(const Entry& entry);
    void Add(const Entry& entry, std::string_view answer, double now);

private:
    /// Forgets the owner's answers that have outlived the window, and refuses the requests that they answered.
    void Forget(const std::string& owner, int64_t stored);

    Database& m_database;
    /// For each owner, a time in milliseconds at or before the storing of the oldest answer kept. Nothing needs
    /// forgetting while it is within the window; an owner missing here is looked up.
    std::unordered_map<std::string, int64_t> m_oldestStored;
};

}  // namespace Brim::LocalServer
