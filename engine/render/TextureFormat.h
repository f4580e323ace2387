#pragma once

#include <cstddef>
#include <optional>

namespace Engine {

/// The numbers are stored in raw texture files.
enum class eTextureFormat {
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    RGB565 = 7,
    R16 = 9,
    DXT1 = 10,
    DXT5 = 12,
    RGBA4444 = 13,
    RHalf = 15,
    RGHalf = 16,
    RGBAHalf = 17,
    YUY2 = 21,
    PVRTC_RGB2 = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_RGB4 = 32,
    PVRTC_RGBA4 = 33,
    ETC1_RGB = 34,
    EAC_R = 41,
    EAC_R_Signed = 42,
    EAC_RG = 43,
    EAC_RG_Signed = 44,
    ETC2_RGB = 45,
    ETC2_RGBA1 = 46,
    ETC2_RGBA8 = 47,
    ARGB1555 = 100,  ///< Only drawn into: no raw texture file holds it.
};

/// How a format lies in memory, and what GL calls it. An uncompressed block is one pixel.
struct TextureLayout {
    /// Null for a format that cannot be drawn.
    static const TextureLayout* Of(eTextureFormat format);

    bool IsCompressed() const { return blockWidth > 1; }
    std::size_t LevelSize(int width, int height) const;

    eTextureFormat format;
    int blockBytes;
    unsigned glInternalFormat;
    unsigned glFormat = 0;
    unsigned glType = 0;
    int blockWidth = 1;
    int blockHeight = 1;
    int minBlocks = 1;  ///< Along each side.
};

/// The levels of a full mipmap chain, down to one pixel.
int FullMipCount(int width, int height);

/// Bytes of all levels together; nothing for an impossible size or a format that cannot be drawn.
std::optional<std::size_t> TextureDataSize(int width, int height, eTextureFormat format, bool mipChain);

}  // namespace Engine
