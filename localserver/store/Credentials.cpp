/*
 * Turns random secrets into proof of who a player is. A key or token leaves here in plain text
 * just once, when it is issued; the database gets its hash. A lookup hashes what the client
 * presents and searches for that hash, so an unknown secret simply finds no row.
 */
#include "localserver/store/Credentials.h"

#include <stdexcept>

#include "engine/platform/Crypto.h"
#include "localserver/Refusal.h"
#include "localserver/store/Database.h"

namespace Brim::LocalServer {
namespace {

constexpr int64_t kFirstPlayerId = 100001;
constexpr int64_t kTokensKept = 8;
constexpr size_t kSecretBytes = 24;

std::string NewSecret() { return Engine::ToHex(Engine::RandomBytes(kSecretBytes)); }

// Unsalted, so the same secret gives the same text each time and a row can be found by equality.
std::string HashOf(std::string_view secret) { return Engine::ToHex(Engine::Hash(Engine::eHash::SHA256, secret)); }

}  // namespace

Credentials::NewPlayer Credentials::AddPlayer() {
    // The count is taken before the insert: an empty table gives 100001, and two players give
    // 100003. Ids stay unique only while no player is deleted.
    const std::optional<std::string> id =
        m_database.Find("INSERT INTO players SELECT count(*) + ? FROM players RETURNING id", {kFirstPlayerId});
    if (!id) throw std::runtime_error("The database gave the new player no id");
    return {*id, IssueKey(*id)};
}

bool Credentials::HasPlayer(std::string_view id) {
    return m_database.Find("SELECT id FROM players WHERE id = ?", {id}).has_value();
}

std::optional<std::string> Credentials::PlayerWithKey(std::string_view secretKey) {
    return m_database.Find("SELECT player FROM keys WHERE hash = ?", {HashOf(secretKey)});
}

std::string Credentials::IssueKey(std::string_view id) {
    std::string key = NewSecret();
    m_database.Run("INSERT INTO keys VALUES (?, ?)", {HashOf(key), id});
    return key;
}

std::string Credentials::IssueToken(std::string_view id) {
    std::string token = NewSecret();
    m_database.Run("INSERT INTO tokens VALUES (?, ?)", {HashOf(token), id});
    // Rowids grow with each insert, so the offset skips the newest eight and LIMIT -1 takes all
    // the rest: a ninth token removes the first.
    m_database.Run("DELETE FROM tokens WHERE rowid IN "
                   "(SELECT rowid FROM tokens WHERE player = ? ORDER BY rowid DESC LIMIT -1 OFFSET ?)",
                   {id, kTokensKept});
    return token;
}

void Credentials::RevokeTokens(std::string_view id) { m_database.Run("DELETE FROM tokens WHERE player = ?", {id}); }

std::optional<std::string> Credentials::PlayerWithToken(std::string_view token) {
    return m_database.Find("SELECT player FROM tokens WHERE hash = ?", {HashOf(token)});
}

void Credentials::Verify(std::string_view id, std::string_view token) {
    const std::optional<std::string> owner = PlayerWithToken(token);
    // An unknown token is told apart from a valid one presented for another player's id.
    if (!owner) Reject("The token is missing or not valid", UNAUTHORISED);
    if (*owner != id) Reject("The token belongs to another player", FORBIDDEN);
}

}  // namespace Brim::LocalServer
