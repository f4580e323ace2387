#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Hashes, ciphers and byte encodings. Bytes travel as strings, and digests are raw: print them with ToHex or ToBase64.
// Safe on any thread.
namespace Engine {

enum class eHash { MD5, SHA1, SHA256 };

std::string Hash(eHash hash, std::string_view data);
std::string Hmac(eHash hash, std::string_view key, std::string_view data);
/// A key made ready once for many HMACs, each of which then costs about half of `Hmac`'s. One thread at a time.
class HmacKey {
public:
    HmacKey(eHash hash, std::string_view key);
    ~HmacKey();
    HmacKey(const HmacKey&) = delete;
    HmacKey& operator=(const HmacKey&) = delete;

    /// The same as `Hmac` with this key.
    std::string Of(std::string_view data) const;

private:
    struct Context;
    std::unique_ptr<Context> m_context;
    eHash m_hash;
};
/// Compares secrets in a time that does not tell where they differ.
bool SecureEquals(std::string_view a, std::string_view b);
/// Unpredictable bytes for keys and tokens. Play draws from the seeded streams instead.
std::string RandomBytes(size_t count);

/// AES-256 in CBC mode with PKCS #7 padding. Throws unless the key has 32 bytes and the IV 16.
std::string AesEncrypt(std::string_view key, std::string_view iv, std::string_view plain);
/// None when the data is not whole blocks with valid padding.
std::optional<std::string> AesDecrypt(std::string_view key, std::string_view iv, std::string_view encrypted);

std::string ToBase64(std::string_view bytes);
/// The alphabet of URLs ("-" and "_"), without padding.
std::string ToBase64Url(std::string_view bytes);
/// Takes the standard alphabet with its padding, and skips white space. None for anything else.
std::optional<std::string> FromBase64(std::string_view text);
/// Lower-case digits.
std::string ToHex(std::string_view bytes);
std::optional<std::string> FromHex(std::string_view text);

}  // namespace Engine
