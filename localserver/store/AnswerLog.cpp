#include "localserver/store/AnswerLog.h"

#include <array>
#include <cmath>

#include "engine/platform/Compression.h"
#include "engine/platform/Crypto.h"
#include "localserver/Refusal.h"
#include "localserver/store/Database.h"

namespace Brim::LocalServer {
namespace {

constexpr size_t kIvBytes = 16;
/// Counting an owner's requests again after each one would cost more than the few more that are let in meanwhile.
constexpr int64_t kRequestsBetweenCounts = 1000;
/// Answers shorter than this are kept unpacked: packing them saves a few hundred bytes, and costs more than the rest of
/// their sealing.
constexpr size_t kPackedFrom = 1024;

enum class ePurpose { Name, Body, Key };

/// Each request derives all three, so their keys are made ready once.
std::string Derive(ePurpose purpose, std::string_view identity) {
    using Engine::eHash, Engine::HmacKey;
    thread_local const std::array<HmacKey, 3> kKeys{HmacKey(eHash::SHA256, "name"), HmacKey(eHash::SHA256, "body"),
                                                    HmacKey(eHash::SHA256, "key")};
    return kKeys[static_cast<size_t>(purpose)].Of(identity);
}

/// Times are kept in whole milliseconds.
int64_t Milliseconds(double seconds) { return std::llround(seconds * 1000); }

}  // namespace

AnswerLog::AnswerLog(Database& database) : m_database(database) {
    // The log of earlier versions could not tell a retry from another request with the same nonce.
    m_database.Run("DROP TABLE IF EXISTS answers");
}

AnswerLog::Entry::Entry(Attempt attempt)
    : m_attempt(std::move(attempt)),
      m_name(Derive(ePurpose::Name, m_attempt.identity)),
      m_bodyDigest(Engine::ToHex(
          Engine::Hmac(Engine::eHash::SHA256, Derive(ePurpose::Body, m_attempt.identity), m_attempt.body))),
      m_sealKey(Derive(ePurpose::Key, m_attempt.identity)) {}

std::optional<std::string> AnswerLog::Find(const Entry& entry, double now) {
    const Attempt& attempt = entry.m_attempt;
    const std::vector<Database::Row> rows =
        m_database.Run("SELECT body, ifnull(send_count, ''), sealed FROM replies WHERE request = ?", {entry.m_name});
    if (rows.empty()) {
        // Only the client's clock can tell a request from the replay of one that is forgotten. A clock that agrees
        // with the server's vouches for the request, even when the server's has been set back behind what it forgot.
        const std::optional<double> time = attempt.sent ? attempt.sent : attempt.submitted;
        if (!time || std::abs(*time - now) <= kClockTolerance) return std::nullopt;
        const std::optional<std::string> floor =
            m_database.Find("SELECT submitted FROM reply_floors WHERE owner = ?", {attempt.owner});
        if (floor && Milliseconds(*time) <= std::stoll(*floor))
            Reject("The request is too old to be told from one that was answered already");
        return std::nullopt;
    }

    const Database::Row& row = rows.front();
    if (row[0] != entry.m_bodyDigest) Reject("The request's nonce and times belong to another request");
    // The same attempt can arrive twice: an HTTP client sends a request again by itself when the connection that it
    // reused closes before any reply, even after the server has run it. That copy gets the first answer, as a retry
    // does; only an attempt older than the answered one is refused.
    if (attempt.sendCount && !row[1].empty() && *attempt.sendCount < std::stoll(row[1]))
        Reject("The request repeats an attempt that was answered already");
    const std::string& sealed = row[2];
    if (sealed.empty()) Reject("The request was answered already, too long ago for its answer to be sent again");
    const std::optional<std::string> opened =
        Engine::AesDecrypt(entry.m_sealKey, sealed.substr(0, kIvBytes), sealed.substr(kIvBytes));
    if (!opened) return std::nullopt;
    // Short answers are kept unpacked, as earlier versions kept every answer.
    return Engine::Inflate(Engine::eCompression::Zlib, *opened).value_or(*opened);
}

void AnswerLog::Add(const Entry& entry, std::string_view answer, double now) {
    const Attempt& attempt = entry.m_attempt;
    const std::string iv = Engine::RandomBytes(kIvBytes);
    // Kept answers are sealed after every request, and most are never asked for again: quick to pack beats small, and
    // a short one is not worth packing. An answer's JSON begins with "[", which no packed one does.
    const std::string sealed =
        iv + Engine::AesEncrypt(entry.m_sealKey, iv,
                                answer.size() < kPackedFrom ? std::string(answer)
                                                            : Engine::Deflate(Engine::eCompression::Zlib, answer,
                                                                              Engine::eDeflateEffort::Quickest));
    const int64_t stored = Milliseconds(now);
    // A client whose clock runs ahead must not shut out the requests that follow once its answers are gone.
    const double time = attempt.sent.value_or(attempt.submitted.value_or(now));
    const int64_t submitted = std::min(stored, Milliseconds(time));
    const std::string sendCount = attempt.sendCount ? std::to_string(*attempt.sendCount) : "";
    m_database.Run("INSERT INTO replies VALUES (?, ?, ?, nullif(?, ''), ?, ?, CAST(? AS BLOB))",
                   {entry.m_name, attempt.owner, entry.m_bodyDigest, sendCount, submitted, stored, sealed});
    DropOldAnswers(attempt.owner, static_cast<int64_t>(sealed.size()));
    Forget(attempt.owner, stored);
}

void AnswerLog::DropOldAnswers(const std::string& owner, int64_t added) {
    // Going over every whole answer of the owner costs as much as all of them, so it waits until they are too many.
    auto known = m_wholeBytes.find(owner);
    if (known == m_wholeBytes.end()) {
        const Database::Row row =
            m_database
                .Run("SELECT ifnull(sum(length(sealed)), 0) FROM replies WHERE owner = ? AND length(sealed) > 0",
                     {owner})
                .front();
        known = m_wholeBytes.emplace(owner, std::stoll(row[0])).first;
    } else {
        known->second += added;
    }
    if (known->second <= kAnswerBytes) return;
    // Looked up again, since a transaction that fails brings the dropped answers back. Dropping to a share of the size
    // kept lets the next drop, and the lookup before it, wait for that many bytes more rather than come at once.
    m_wholeBytes.erase(known);
    m_database.Run("UPDATE replies SET sealed = X'' WHERE request IN ("
                   " SELECT request FROM ("
                   "  SELECT request, row_number() OVER newest AS n, sum(length(sealed)) OVER newest AS total"
                   "  FROM replies WHERE owner = ? AND length(sealed) > 0"
                   "  WINDOW newest AS (ORDER BY stored DESC, rowid DESC))"
                   " WHERE n > 1 AND total > ?)",
                   {owner, kAnswerBytes - kAnswerBytes / 4});
}

void AnswerLog::Forget(const std::string& owner, int64_t stored) {
    auto known = m_kept.find(owner);
    if (known == m_kept.end()) {
        const Database::Row row =
            m_database.Run("SELECT ifnull(min(stored), ?), count(*) FROM replies WHERE owner = ?", {stored, owner})
                .front();
        const int64_t requests = std::stoll(row[1]);
        // Those of the last minutes are kept however many they are, and counting them all again after every request
        // would make each cost as much as all of them: the next count waits for a share more of them.
        const int64_t recountAt = std::max(requests, kRequestsKept) + std::max(kRequestsBetweenCounts, requests / 8);
        known = m_kept.emplace(owner, Kept{std::stoll(row[0]), requests, recountAt}).first;
    } else {
        known->second.oldestStored = std::min(known->second.oldestStored, stored);
        ++known->second.requests;
    }
    const int64_t oldestKept = stored - Milliseconds(kRetryWindow);
    if (known->second.oldestStored >= oldestKept && known->second.requests <= known->second.recountAt) return;

    int64_t forgottenBefore = oldestKept;
    const std::optional<std::string> lastOfTheNewest = m_database.Find(
        "SELECT stored FROM replies WHERE owner = ? ORDER BY stored DESC LIMIT 1 OFFSET ?", {owner, kRequestsKept});
    if (lastOfTheNewest) {
        const int64_t settled = stored - Milliseconds(kClockTolerance);
        forgottenBefore = std::max(forgottenBefore, std::min<int64_t>(std::stoll(*lastOfTheNewest) + 1, settled));
    }
    // What is forgotten is refused from then on.
    m_database.Run("INSERT INTO reply_floors SELECT owner, max(submitted) FROM replies WHERE owner = ? AND stored < ? "
                   "GROUP BY owner ON CONFLICT (owner) DO UPDATE SET submitted = max(submitted, excluded.submitted)",
                   {owner, forgottenBefore});
    m_database.Run("DELETE FROM replies WHERE owner = ? AND stored < ?", {owner, forgottenBefore});
    // Looked up again, since a transaction that fails brings the forgotten requests back.
    m_kept.erase(known);
}

}  // namespace Brim::LocalServer
