#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/TextureFormat.h"

namespace KW::Frontend {

/// What a raw texture file (".etc2") has before its pixel data: a version byte; the width, height and format as
/// little-endian 16-bit numbers; a mipmap flag; and a spare byte.
struct RawTextureHeader {
    static constexpr char VERSION = 1;
    static constexpr std::size_t SIZE = 8;  ///< Without the version byte.
    static constexpr std::size_t DataOffset = 1 + SIZE;

    /// None for a file that is too short or of another version.
    static std::optional<RawTextureHeader> Read(std::string_view file);
    /// With the version byte.
    std::string Write() const;

    std::int16_t width = 0;
    std::int16_t height = 0;
    Engine::eTextureFormat textureFormat = Engine::eTextureFormat::RGBA32;
    bool mipChain = false;
};

}  // namespace KW::Frontend
