#include "framework/core/encoding/Hmac.h"

#include "engine/core/Text.h"
#include "engine/platform/Crypto.h"

namespace KW::hmac {

std::string MD5(std::string_view key, std::string_view message) {
    return ByteToString(Engine::Hmac(Engine::eHash::MD5, Engine::ToAscii(key), Engine::ToAscii(message)));
}

std::string SHA1(std::string_view key, std::string_view message) {
    return Engine::ToBase64(Engine::Hmac(Engine::eHash::SHA1, key, message));
}

std::string SHA256(std::string_view key, std::string_view message, bool b64encode) {
    const std::string digest = Engine::Hmac(Engine::eHash::SHA256, key, message);
    return b64encode ? Engine::ToBase64(digest) : ByteToString(digest);
}

std::string ByteToString(std::string_view bytes) { return Engine::ToHex(bytes); }

}  // namespace KW::hmac
