/*
 * Wraps OpenSSL's hashes, HMACs, AES-256-CBC, random bytes and Base64, and adds hexadecimal.
 * Strings reach the library through In, Out and Length, and Require turns its failures into
 * exceptions, while malformed text or ciphertext gives an empty optional. Fetched algorithms are
 * shared by all threads, whereas HMAC contexts hold a running state and so are kept one per thread
 * and hash, or one per HmacKey. Output strings are usually made at their largest possible size,
 * since the library writes into them directly, and are then cut to what was written.
 */
#include "engine/platform/Crypto.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <climits>
#include <memory>
#include <stdexcept>

namespace Engine {
namespace {

constexpr size_t kAesKeySize = 32;
constexpr size_t kAesBlockSize = 16;

// The values are those that EVP_CipherInit_ex2 takes for its direction, so RunAes can cast them.
enum class eDirection { Decrypt = 0, Encrypt = 1 };

/// Never null, which OpenSSL would take as "no key given" rather than as an empty one.
const unsigned char* In(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.empty() ? "" : bytes.data());
}

unsigned char* Out(std::string& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

// The library counts in int. Stopping at half its range leaves room for output that is longer than
// its input, as Base64 makes 4 characters of 3 bytes.
int Length(std::string_view bytes) {
    if (bytes.size() > INT_MAX / 2) throw std::length_error("Too much data for one cryptographic operation");
    return static_cast<int>(bytes.size());
}

[[noreturn]] void ThrowLibraryFailed() { throw std::runtime_error("The cryptography library failed"); }

void Require(bool succeeded) {
    if (!succeeded) ThrowLibraryFailed();
}

/// Fetched once: fetching an algorithm by name costs more than hashing or enciphering a short text.
const EVP_MD* Algorithm(eHash hash) {
    using Fetched = std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)>;
    // In the order of eHash, whose value is the index; a new hash needs its place here and in
    // HmacContext. A failed fetch stays null and is reported at each use.
    static const std::array<Fetched, 3> kFetched{Fetched(EVP_MD_fetch(nullptr, "MD5", nullptr), EVP_MD_free),
                                                 Fetched(EVP_MD_fetch(nullptr, "SHA1", nullptr), EVP_MD_free),
                                                 Fetched(EVP_MD_fetch(nullptr, "SHA256", nullptr), EVP_MD_free)};
    const auto index = static_cast<size_t>(hash);
    if (index >= kFetched.size()) throw std::invalid_argument("Unknown hash");
    if (!kFetched[index]) ThrowLibraryFailed();
    return kFetched[index].get();
}

/// Fetched once, as the hashes are.
const EVP_CIPHER* Aes256Cbc() {
    static const std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> kFetched(
        EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr), EVP_CIPHER_free);
    if (!kFetched) ThrowLibraryFailed();
    return kFetched.get();
}

std::optional<std::string> RunAes(eDirection direction, std::string_view key, std::string_view iv,
                                  std::string_view input) {
    // The library takes both as bare pointers and reads as many bytes as the cipher needs, so a
    // shorter string would be read past its end.
    if (key.size() != kAesKeySize || iv.size() != kAesBlockSize)
        throw std::invalid_argument("AES needs a key of 32 bytes and an IV of 16");
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                 EVP_CIPHER_CTX_free);
    Require(cipher &&
            EVP_CipherInit_ex2(cipher.get(), Aes256Cbc(), In(key), In(iv), static_cast<int>(direction), nullptr));

    // Padding adds 1 to 16 bytes when enciphering. A plain text of 16 bytes fills all 32: 16 from
    // the update and a whole block of padding from the final call.
    std::string output(input.size() + kAesBlockSize, '\0');
    int bodySize = 0;
    int tailSize = 0;
    Require(EVP_CipherUpdate(cipher.get(), Out(output), &bodySize, In(input), Length(input)));
    // When deciphering, this call checks the padding and finds an incomplete last block, so its
    // failure means bad data and not a broken library.
    if (!EVP_CipherFinal_ex(cipher.get(), Out(output) + bodySize, &tailSize)) return std::nullopt;
    output.resize(bodySize + tailSize);
    return output;
}

}  // namespace

std::string Hash(eHash hash, std::string_view data) {
    std::string digest(EVP_MD_get_size(Algorithm(hash)), '\0');
    Require(EVP_Digest(In(data), data.size(), Out(digest), nullptr, Algorithm(hash), nullptr));
    return digest;
}

namespace {

using MacContext = std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)>;

/// Finding the algorithm by name costs more than signing a short request, so each thread keeps one context a hash,
/// which each key then initialises afresh.
EVP_MAC_CTX& HmacContext(eHash hash) {
    static const std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr),
                                                                       EVP_MAC_free);
    if (!mac) ThrowLibraryFailed();
    // A context carries one message at a time; one set per thread lets threads sign at once
    // without a lock.
    thread_local std::array<MacContext, 3> contexts{MacContext(nullptr, EVP_MAC_CTX_free),
                                                    MacContext(nullptr, EVP_MAC_CTX_free),
                                                    MacContext(nullptr, EVP_MAC_CTX_free)};
    // `at` throws for a value outside eHash, before Algorithm is asked.
    MacContext& context = contexts.at(static_cast<size_t>(hash));
    if (!context) {
        MacContext made(EVP_MAC_CTX_new(mac.get()), EVP_MAC_CTX_free);
        Require(made != nullptr);
        // A copy, because the parameter takes a pointer to mutable characters. It must live until
        // the parameters are set; the length 0 has the library measure the name itself.
        std::string name = EVP_MD_get0_name(Algorithm(hash));
        const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, name.data(), 0),
                                         OSSL_PARAM_construct_end()};
        Require(EVP_MAC_CTX_set_params(made.get(), parameters));
        // Stored only once its digest is set, so a failure above leaves the slot empty and the
        // next call tries again.
        context = std::move(made);
    }
    return *context;
}

}  // namespace

std::string Hmac(eHash hash, std::string_view key, std::string_view data) {
    EVP_MAC_CTX& context = HmacContext(hash);
    std::string digest(EVP_MD_get_size(Algorithm(hash)), '\0');
    size_t written = 0;
    // Giving a key starts a new message, which also discards whatever a call that threw midway
    // left in the shared context.
    Require(EVP_MAC_init(&context, In(key), key.size(), nullptr));
    Require(EVP_MAC_update(&context, In(data), data.size()));
    Require(EVP_MAC_final(&context, Out(digest), &written, digest.size()));
    digest.resize(written);
    return digest;
}

struct HmacKey::Context {
    MacContext mac{nullptr, EVP_MAC_CTX_free};
};

HmacKey::HmacKey(eHash hash, std::string_view key) : m_context(std::make_unique<Context>()), m_hash(hash) {
    // The copy brings the chosen digest along without another lookup, and belongs to this object,
    // so later calls of Hmac on this thread cannot disturb it.
    m_context->mac.reset(EVP_MAC_CTX_dup(&HmacContext(hash)));
    Require(m_context->mac != nullptr);
    Require(EVP_MAC_init(m_context->mac.get(), In(key), key.size(), nullptr));
}

// Defined here, where Context is complete, as its unique_ptr must be able to delete it.
HmacKey::~HmacKey() = default;

// Const only on the surface: the context behind the pointer changes with each call, so two threads
// must not share one key object.
std::string HmacKey::Of(std::string_view data) const {
    EVP_MAC_CTX* context = m_context->mac.get();
    std::string digest(EVP_MD_get_size(Algorithm(m_hash)), '\0');
    size_t written = 0;
    // Without a key, the context starts again from the key that it was given, already mixed into the hash's state.
    Require(EVP_MAC_init(context, nullptr, 0, nullptr));
    Require(EVP_MAC_update(context, In(data), data.size()));
    Require(EVP_MAC_final(context, Out(digest), &written, digest.size()));
    digest.resize(written);
    return digest;
}

bool SecureEquals(std::string_view a, std::string_view b) {
    // The sizes must match first, because CRYPTO_memcmp reads a.size() bytes from both.
    return a.size() == b.size() && CRYPTO_memcmp(In(a), In(b), a.size()) == 0;
}

std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    // Compared with 1 because RAND_bytes may also report failure as -1, which would pass as true.
    Require(RAND_bytes(Out(bytes), Length(bytes)) == 1);
    return bytes;
}

std::string AesEncrypt(std::string_view key, std::string_view iv, std::string_view plain) {
    std::optional<std::string> encrypted = RunAes(eDirection::Encrypt, key, iv, plain);
    // Only a decryption can meet bad padding, so this is the library's failure.
    if (!encrypted) ThrowLibraryFailed();
    // The text sits inside an optional, so without the move it would be copied.
    return std::move(*encrypted);
}

std::optional<std::string> AesDecrypt(std::string_view key, std::string_view iv, std::string_view encrypted) {
    return RunAes(eDirection::Decrypt, key, iv, encrypted);
}

std::string ToBase64(std::string_view bytes) {
    // Four characters for each group of three bytes, begun or full, and one more for the
    // terminator that the library writes. For 4 bytes that is 2 * 4 + 1 = 9, cut to 8 below.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    text.resize(EVP_EncodeBlock(Out(text), In(bytes), Length(bytes)));
    return text;
}

std::string ToBase64Url(std::string_view bytes) {
    std::string text = ToBase64(bytes);
    std::erase(text, '=');
    for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    std::string digits(text);
    std::erase_if(digits, [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });

    // OpenSSL decodes padding as zero bytes wherever it stands, and ignores trailing dashes.
    const size_t padding = digits.ends_with("==") ? 2 : digits.ends_with('=') ? 1 : 0;
    // The first "=" must belong to the padding at the end. "QQ==" has it at 2, which is 4 - 2, and
    // passes; "Q=Q=" has it at 1, before 4 - 1, and fails.
    if (digits.size() % 4 != 0 || digits.find('=') < digits.size() - padding) return std::nullopt;
    std::string bytes(digits.size() / 4 * 3, '\0');
    // The result counts 3 bytes for every 4 characters, padding included. It is negative for a
    // foreign character and smaller when trailing dashes were dropped, so anything but the full
    // size is refused.
    if (EVP_DecodeBlock(Out(bytes), In(digits), Length(digits)) != Length(bytes)) return std::nullopt;
    // "QQ==" decodes to 3 bytes, of which the last 2 are only padding, so 1 remains.
    bytes.resize(bytes.size() - padding);
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    // Unsigned, so that bytes from 0x80 up do not become negative indices. 0x2F gives digits 2 and
    // 15, "2f".
    for (const unsigned char byte : bytes) text += {kDigits[byte >> 4], kDigits[byte & 0xF]};
    return text;
}

std::optional<std::string> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::string bytes;
    for (; !text.empty(); text.remove_prefix(2)) {
        unsigned char byte = 0;
        const char* end = text.data() + 2;
        // Parsing stops at the first character that is no hexadecimal digit, so "4g" ends one
        // short and is refused. Two digits cannot overflow a byte, and either case is taken.
        if (std::from_chars(text.data(), end, byte, 16).ptr != end) return std::nullopt;
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

}  // namespace Engine
