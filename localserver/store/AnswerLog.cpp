#include "localserver/store/AnswerLog.h"

#include <cmath>

#include "engine/platform/Crypto.h"
#include "localserver/Refusal.h"
#include "localserver/store/Database.h"

namespace Brim::LocalServer {
namespace {

constexpr size_t kIvBytes = 16;

std::string Derive(std::string_view purpose, std::string_view identity) {
    return Engine::Hmac(Engine::eHash::SHA256, purpose, identity);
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
      m_name(Derive("name", m_attempt.identity)),
      m_bodyDigest(
          Engine::ToHex(Engine::Hmac(Engine::eHash::SHA256, Derive("body", m_attempt.identity), m_attempt.body))),
      m_sealKey(Derive("key", m_attempt.identity)) {}

std::optional<std::string> AnswerLog::Find(const Entry& entry) {
    const Attempt& attempt = entry.m_attempt;
    const std::vector<Database::Row> rows =
        m_database.Run("SELECT body, ifnull(send_count, ''), sealed FROM replies WHERE request = ?", {entry.m_name});
    if (rows.empty()) {
        const std::optional<std::string> floor =
            m_database.Find("SELECT submitted FROM reply_floors WHERE owner = ?", {attempt.owner});
        if (attempt.submitted && floor && Milliseconds(*attempt.submitted) <= std::stoll(*floor))
            Reject("The request is too old to be told from one that was answered already");
        return std::nullopt;
    }

    const Database::Row& row = rows.front();
    if (row[0] != entry.m_bodyDigest) Reject("The request's nonce and times belong to another request");
    if (attempt.sendCount && !row[1].empty() && *attempt.sendCount <= std::stoll(row[1]))
        Reject("The request repeats an attempt that was answered already");
    const std::string& sealed = row[2];
    return Engine::AesDecrypt(entry.m_sealKey, sealed.substr(0, kIvBytes), sealed.substr(kIvBytes));
}

void AnswerLog::Add(const Entry& entry, std::string_view answer, double now) {
    const Attempt& attempt = entry.m_attempt;
    const std::string iv = Engine::RandomBytes(kIvBytes);
    const std::string sealed = iv + Engine::AesEncrypt(entry.m_sealKey, iv, answer);
    const int64_t stored = Milliseconds(now);
    // A client whose clock runs ahead must not shut out the requests that follow once its answers are gone.
    const int64_t submitted = std::min(stored, Milliseconds(attempt.submitted.value_or(now)));
    const std::string sendCount = attempt.sendCount ? std::to_string(*attempt.sendCount) : "";
    m_database.Run("INSERT INTO replies VALUES (?, ?, ?, nullif(?, ''), ?, ?, CAST(? AS BLOB))",
                   {entry.m_name, attempt.owner, entry.m_bodyDigest, sendCount, submitted, stored, sealed});
    Forget(attempt.owner, stored);
}

void AnswerLog::Forget(const std::string& owner, int64_t stored) {
    auto known = m_oldestStored.find(owner);
    if (known == m_oldestStored.end()) {
        const std::optional<std::string> oldest =
            m_database.Find("SELECT min(stored) FROM replies WHERE owner = ?", {owner});
        known = m_oldestStored.emplace(owner, oldest && !oldest->empty() ? std::stoll(*oldest) : stored).first;
    }
    known->second = std::min(known->second, stored);
    const int64_t oldestKept = stored - Milliseconds(kRetryWindow);
    if (known->second >= oldestKept) return;

    // What is forgotten is refused from then on.
    m_database.Run("INSERT INTO reply_floors SELECT owner, max(submitted) FROM replies WHERE owner = ? AND stored < ? "
                   "GROUP BY owner ON CONFLICT (owner) DO UPDATE SET submitted = max(submitted, excluded.submitted)",
                   {owner, oldestKept});
    m_database.Run("DELETE FROM replies WHERE owner = ? AND stored < ?", {owner, oldestKept});
    // Looked up again, since a transaction that fails brings the forgotten answers back.
    m_oldestStored.erase(known);
}

}  // namespace Brim::LocalServer
