#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/SingletonComponent.h"

namespace KW {

/// AES-256 between ASCII text and base64. Its first use needs an instance, whose key then holds for the life of the
/// process.
class AesEncryption : public SingletonComponent<AesEncryption> {
public:
    static void Describe(Engine::Type<AesEncryption>& type);

    static void Init();
    static std::string Encrypt(std::string_view input);
    /// Throws Assert::FormatError for text that does not decrypt.
    static std::string Decrypt(std::string_view input);

    /// The defaults only have the right lengths: the scene sets the real ones.
    std::string PASSWORD = std::string(32, '0');
    std::vector<std::uint8_t> IV = std::vector<std::uint8_t>(16);
};

}  // namespace KW
