#include "localserver/store/AnswerLog.h"

#include "engine/platform/Crypto.h"
#include "localserver/store/Database.h"

namespace Brim::LocalServer {
namespace {

constexpr int64_t kAnswersKept = 256;
constexpr size_t kIvBytes = 16;

std::string Derive(std::string_view purpose, std::string_view identity) {
    return Engine::Hmac(Engine::eHash::SHA256, purpose, identity);
}

}  // namespace

std::optional<std::string> AnswerLog::Find(std::string_view identity) {
    const auto sealed = m_database.Find("SELECT sealed FROM answers WHERE request = ?", {Derive("name", identity)});
    if (!sealed) return std::nullopt;
    return Engine::AesDecrypt(Derive("key", identity), sealed->substr(0, kIvBytes), sealed->substr(kIvBytes));
}

void AnswerLog::Add(std::string_view identity, std::string_view answer) {
    const std::string iv = Engine::RandomBytes(kIvBytes);
    const std::string sealed = iv + Engine::AesEncrypt(Derive("key", identity), iv, answer);
    m_database.Run("INSERT INTO answers VALUES (?, CAST(? AS BLOB))", {Derive("name", identity), sealed});
    m_database.Run("DELETE FROM answers WHERE rowid <= last_insert_rowid() - ?", {kAnswersKept});
}

}  // namespace Brim::LocalServer
