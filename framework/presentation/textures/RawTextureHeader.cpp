/*
 * Converts the nine-byte header of a raw texture file to and from a struct, with Read and Write
 * agreeing on the same byte positions.
 */
#include "framework/presentation/textures/RawTextureHeader.h"

namespace KW::Frontend {
namespace {

// Unsigned parameters keep bytes above 127 positive: 0x80 and 0x02 give 2 * 256 + 128 = 640.
std::int16_t ToShort(unsigned char low, unsigned char high) { return static_cast<std::int16_t>(high * 256 + low); }

std::string FromShort(int number) { return {static_cast<char>(number), static_cast<char>(number >> 8)}; }

}  // namespace

std::optional<RawTextureHeader> RawTextureHeader::Read(std::string_view file) {
    if (file.size() < DataOffset || file[0] != VERSION) return std::nullopt;
    return RawTextureHeader{.width = ToShort(file[1], file[2]),
                            .height = ToShort(file[3], file[4]),
                            .textureFormat = static_cast<Engine::eTextureFormat>(ToShort(file[5], file[6])),
                            .mipChain = file[7] != 0};
}

std::string RawTextureHeader::Write() const {
    // The flag is written as a 16-bit number, so its low byte lands at offset 7 and its zero high
    // byte fills the spare one.
    return VERSION + FromShort(width) + FromShort(height) + FromShort(static_cast<int>(textureFormat)) +
           FromShort(mipChain ? 1 : 0);
}

}  // namespace KW::Frontend
