#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Brim::LocalServer {

class Database;

/// Who the players are, and how they prove it. Only hashes of keys and tokens are stored.
class Credentials {
public:
    struct NewPlayer {
        std::string id;
        std::string secretKey;
    };

    explicit Credentials(Database& database) : m_database(database) {}

    /// Ids count up, so the same steps on a fresh server give the same players.
    NewPlayer AddPlayer();
    bool HasPlayer(std::string_view id);
    std::optional<std::string> PlayerWithKey(std::string_view secretKey);
    /// Makes a further key for a player, as for a second device; the earlier ones stay valid.
    std::string IssueKey(std::string_view id);

    /// A player's few latest tokens are valid side by side.
    std::string IssueToken(std::string_view id);
    void RevokeTokens(std::string_view id);
    std::optional<std::string> PlayerWithToken(std::string_view token);
    /// Rejects the request unless the token is this player's.
    void Verify(std::string_view id, std::string_view token);

private:
    Database& m_database;
};

}  // namespace Brim::LocalServer
