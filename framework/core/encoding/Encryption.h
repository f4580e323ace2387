#pragma once

#include <string>
#include <string_view>

#include "engine/platform/Compression.h"
#include "engine/scene/Component.h"

namespace KW {

/// Packed text: base64 of a little-endian 32-bit byte count and a zlib stream. Despite the names it only compresses,
/// and hides nothing. The static functions need no instance, and are safe on any thread.
class Encryption : public Engine::Component {
public:
    static void Describe(Engine::Type<Encryption>& type);
    static Engine::Handle<Encryption> Instance();

    static std::string Compress(std::string_view text);
    /// Pads with zero bytes, or cuts, to the byte count, and unpacks no more of the stream than that; also takes a
    /// gzip stream with no count. Throws Assert::FormatError for text that is malformed, cut off before its count,
    /// or that declares or would unpack to more than `maxSize` bytes.
    static std::string Decompress(std::string_view compressedText, size_t maxSize = Engine::kMaxInflatedSize);
    static std::string Encrypt(std::string_view input) { return Compress(input); }
    static std::string Decrypt(std::string_view input) { return Decompress(input); }

    /// Bytes to base64 and back. GetBytes does not mind missing padding, and throws for other malformed text.
    static std::string GetString(std::string_view bytes);
    static std::string GetBytes(std::string_view str);

    /// Checked for their lengths on waking, and applied to nothing.
    std::string PASSWORD = std::string(32, '0');
    /// The initialisation block: exactly 8 bytes.
    std::string IV = std::string(8, '0');

private:
    void Awake() override;
};

}  // namespace KW
