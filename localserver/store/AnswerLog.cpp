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

std::string BodyDigest(const AnswerLog::Attempt& attempt) {
    return Engine::ToHex(Engine::Hmac(Engine::eHash::SHA256, Derive("body", attempt.identity), attempt.body));
}

/// Times are kept in whole milliseconds.
int64_t Milliseconds(double seconds) { return std::llround(seconds * 1000); }

}  // namespace

AnswerLog::AnswerLog(Database& database) : m_database(database) {
    // The log of earlier versions could not tell a retry from another request with the same nonce.
    m_database.Run("DROP TABLE IF EXISTS answers");
}

std::optional<std::string> AnswerLog::Find(const Attempt& attempt) {
    const std::vector<Database::Row> rows =
        m_database.Run("SELECT body, ifnull(send_count, ''), sealed FROM replies WHERE request = ?",
                       {Derive("name", attempt.identity)});
    if (rows.empty()) {
        const std::optional<std::string> floor =
            m_database.Find("SELECT submitted FROM reply_floors WHERE owner = ?", {attempt.owner});
        if (attempt.submitted && floor && Milliseconds(*attempt.submitted) <= std::stoll(*floor))
            Reject("The request is too old to be told from one that was answered already");
        return std::nullopt;
    }

    const Database::Row& row = rows.front();
    if (row[0] != BodyDigest(attempt)) Reject("The request's nonce and times belong to another request");
    if (attempt.sendCount && !row[1].empty() && *attempt.sendCount <= std::stoll(row[1]))
        Reject("The request repeats an attempt that was answered already");
    const std::string& sealed = row[2];
    return Engine::AesDecrypt(Derive("key", attempt.identity), sealed.substr(0, kIvBytes), sealed.substr(kIvBytes));
}

void AnswerLog::Add(const Attempt& attempt, std::string_view answer, double now) {
    const std::string iv = Engine::RandomBytes(kIvBytes);
    const std::string sealed = iv + Engine::AesEncrypt(Derive("key", attempt.identity), iv, answer);
    const int64_t stored = Milliseconds(now);
    // A client whose clock runs ahead must not shut out the requests that follow once its answers are gone.
    const int64_t submitted = std::min(stored, Milliseconds(attempt.submitted.value_or(now)));
    const std::string sendCount = attempt.sendCount ? std::to_string(*attempt.sendCount) : "";
    m_database.Run(
        "INSERT INTO replies VALUES (?, ?, ?, nullif(?, ''), ?, ?, CAST(? AS BLOB))",
        {Derive("name", attempt.identity), attempt.owner, BodyDigest(attempt), sendCount, submitted, stored, sealed});

    // What is forgotten is refused from then on.
    const int64_t oldest = stored - Milliseconds(kRetryWindow);
    m_database.Run("INSERT INTO reply_floors SELECT owner, max(submitted) FROM replies WHERE owner = ? AND stored < ? "
                   "GROUP BY owner ON CONFLICT (owner) DO UPDATE SET submitted = max(submitted, excluded.submitted)",
                   {attempt.owner, oldest});
    m_database.Run("DELETE FROM replies WHERE owner = ? AND stored < ?", {attempt.owner, oldest});
}

}  // namespace Brim::LocalServer
