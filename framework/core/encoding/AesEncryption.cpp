#include "framework/core/encoding/AesEncryption.h"

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/platform/Crypto.h"
#include "framework/core/Assert.h"

namespace KW {
namespace {

struct Cipher {
    std::string key;
    std::string iv;
};

Engine::Global<std::optional<Cipher>> g_cipher;

const Cipher& GetCipher() {
    std::optional<Cipher>& cipher = *g_cipher;
    if (cipher) return *cipher;
    const AesEncryption& settings = *AesEncryption::Instance();
    return cipher.emplace(Cipher{Engine::ToAscii(settings.PASSWORD), {settings.IV.begin(), settings.IV.end()}});
}

}  // namespace

ENGINE_REGISTER(AesEncryption);

void AesEncryption::Describe(Engine::Type<AesEncryption>& type) {
    type.Field("PASSWORD", &AesEncryption::PASSWORD).Field("IV", &AesEncryption::IV);
}

void AesEncryption::Init() { GetCipher(); }

std::string AesEncryption::Encrypt(std::string_view input) {
    const Cipher& cipher = GetCipher();
    return Engine::ToBase64(Engine::AesEncrypt(cipher.key, cipher.iv, Engine::ToAscii(input)));
}

std::string AesEncryption::Decrypt(std::string_view input) {
    const Cipher& cipher = GetCipher();
    const std::optional<std::string> bytes = Engine::FromBase64(input);
    const std::optional<std::string> plain = bytes ? Engine::AesDecrypt(cipher.key, cipher.iv, *bytes) : std::nullopt;
    if (!plain) throw Assert::FormatError("The text does not decrypt");
    return Engine::ToAscii(*plain);
}

}  // namespace KW
