#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Brim::LocalServer {

class Database;

/// The latest answers, kept so that a request that is sent again takes effect only once. Answers can hold keys and
/// tokens, so each is encrypted under its request's identity, which is not stored.
class AnswerLog {
public:
    explicit AnswerLog(Database& database) : m_database(database) {}

    /// `identity` is any text that stays the same from one attempt at a request to the next, and differs otherwise.
    std::optional<std::string> Find(std::string_view identity);
    void Add(std::string_view identity, std::string_view answer);

private:
    Database& m_database;
};

}  // namespace Brim::LocalServer
