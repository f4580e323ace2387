#include "framework/core/encoding/Encryption.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/platform/Crypto.h"
#include "framework/core/Assert.h"

namespace KW {
namespace {

constexpr size_t kPrefixSize = 4;
constexpr size_t kPasswordLength = 32;
constexpr size_t kIvLength = 8;

Engine::Global<Engine::Handle<Encryption>> g_instance;

std::string WritePrefix(size_t byteCount) {
    std::string prefix;
    for (size_t i = 0; i < kPrefixSize; ++i) prefix += static_cast<char>(byteCount >> (8 * i));
    return prefix;
}

size_t ReadPrefix(std::string_view bytes) {
    size_t byteCount = 0;
    for (size_t i = 0; i < kPrefixSize; ++i) byteCount |= size_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return byteCount;
}

/// A byte count can begin with the gzip signature too, so the rest of a gzip header and of the stream must agree.
std::optional<std::string> InflateAsGzip(std::string_view bytes, size_t maxSize) {
    return Engine::IsGzip(bytes) ? Engine::Inflate(Engine::eCompression::Gzip, bytes, maxSize) : std::nullopt;
}

std::string Decode(std::string_view base64) {
    std::optional<std::string> bytes = Engine::FromBase64(base64);
    Assert::ThrowFormatException(bytes.has_value(), "The text is not valid base64");
    return std::move(*bytes);
}

}  // namespace

ENGINE_REGISTER(Encryption);

void Encryption::Describe(Engine::Type<Encryption>& type) {
    type.Field("PASSWORD", &Encryption::PASSWORD).Field("IV", &Encryption::IV);
}

Engine::Handle<Encryption> Encryption::Instance() { return *g_instance; }

void Encryption::Awake() {
    *g_instance = this;
    Assert::Test(PASSWORD.size() == kPasswordLength, "Password needs to 32 bit", this);
    // Stays the instance all the same.
    Assert::Throw(IV.size() == kIvLength, "Invalid IV size.");
}

std::string Encryption::Compress(std::string_view text) {
    return GetString(WritePrefix(text.size()) + Engine::Deflate(Engine::eCompression::Zlib, text));
}

std::string Encryption::Decompress(std::string_view compressedText, size_t maxSize) {
    const std::string bytes = Decode(compressedText);
    if (std::optional<std::string> text = InflateAsGzip(bytes, maxSize)) return std::move(*text);

    Assert::ThrowFormatException(bytes.size() >= kPrefixSize, "The packed text is cut off");
    const size_t byteCount = ReadPrefix(bytes);
    Assert::ThrowFormatException(byteCount <= std::min(maxSize, Engine::kMaxInflatedSize),
                                 "The packed text declares an impossible length");
    std::optional<std::string> text =
        Engine::InflateFront(Engine::eCompression::Zlib, std::string_view(bytes).substr(kPrefixSize), byteCount);
    Assert::ThrowFormatException(text.has_value(), "The packed text is corrupt or cut off");
    text->resize(byteCount);
    return std::move(*text);
}

std::string Encryption::GetString(std::string_view bytes) { return Engine::ToBase64(bytes); }

std::string Encryption::GetBytes(std::string_view str) {
    return Decode(std::string(str).append((4 - str.size() % 4) % 4, '='));
}

}  // namespace KW
