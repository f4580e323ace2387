// Packed text from game data, requests and stored values: it unpacks or is refused as malformed, and text that unpacks
// packs again to the same text.
// Layer: framework
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/core/Assert.h"
#include "framework/core/encoding/Encryption.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view packed(reinterpret_cast<const char*>(data), size);
    std::string text;
    try {
        text = KW::Encryption::Decompress(packed);
    } catch (const KW::Assert::FormatError&) {
        return 0;
    }
    if (KW::Encryption::Decompress(KW::Encryption::Compress(text)) != text) std::abort();
    return 0;
}
