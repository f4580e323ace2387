#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Brim::LocalServer {

class Database;

/// The answers given, kept so that a request that is sent again takes effect only once. Each player's requests are
/// remembered for as long as a client may retry one; a request older than that can no longer be told from a replay, and
/// is refused. A retry follows its first attempt closely, so only the newest answers are kept whole, up to a size: an
/// older request is remembered without its answer, and a replay of it is refused. Answers can hold keys and tokens, so
/// each is encrypted under its request's identity, which is not stored.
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
        /// The server's clock as the client had it when it sent this attempt, in seconds since 1970.
        std::optional<double> sent;
        /// Counts up with every attempt of a client's run, so a retry always has a higher one, and a copy of an
        /// attempt that the network delivered twice the same.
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

    /// Seconds of the server's clock that requests are remembered for.
    static constexpr double kRetryWindow = 24 * 3600;
    /// Bytes of sealed answers kept for each owner, besides the newest answer, which is always kept.
    static constexpr int64_t kAnswerBytes = int64_t{2} << 20;
    /// Requests remembered for each owner. Those of the last `kClockTolerance` are remembered however many they are.
    static constexpr int64_t kRequestsKept = 20'000;
    /// Seconds that a client's clock, as it sends a request, may be off the server's. A request that was sent further
    /// from the server's clock is refused unless it is remembered or newer than every request forgotten.
    static constexpr double kClockTolerance = 15 * 60;

    explicit AnswerLog(Database& database);

    /// The answer to an earlier attempt at the same request. Rejects an attempt that reuses a request's identity for
    /// something else, or that is too old to be checked.
    std::optional<std::string> Find(const Entry& entry, double now);
    void Add(const Entry& entry, std::string_view answer, double now);

private:
    /// Forgets the owner's requests that have outlived the window, or that are too many, and refuses them from then on.
    void Forget(const std::string& owner, int64_t stored);
    /// Drops the whole answers of the owner's older requests that are past the size kept, once one of `added` bytes
    /// has been stored.
    void DropOldAnswers(const std::string& owner, int64_t added);

    struct Kept {
        int64_t oldestStored;  ///< A time in milliseconds at or before the storing of the oldest request remembered.
        int64_t requests;      ///< At least as many as are remembered.
        int64_t recountAt;     ///< Requests past which they are counted again.
    };

    Database& m_database;
    /// For each owner. Nothing needs forgetting while both are within bounds; an owner missing here is looked up.
    std::unordered_map<std::string, Kept> m_kept;
    /// For each owner, at least the bytes of its whole answers: none need dropping while it is within the size kept.
    /// An owner missing here is looked up.
    std::unordered_map<std::string, int64_t> m_wholeBytes;
};

}  // namespace Brim::LocalServer
