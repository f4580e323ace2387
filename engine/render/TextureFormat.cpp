/*
 * Describes how each drawable format is stored, and works out from that how many bytes a picture
 * takes. A fixed table holds one layout per format, and TextureLayout::Of looks a format up in it.
 * LevelSize counts the blocks of one mip level, and TextureDataSize adds the levels up.
 */
#include "engine/render/TextureFormat.h"

#include <algorithm>
#include <bit>

#include "engine/render/Bitmap.h"
#include "engine/render/Gl.h"

namespace Engine {
namespace {

using enum eTextureFormat;

// The zeros are the pixel format and type, which compressed data does not have. Each block is 4
// pixels high, and only the width varies.
constexpr TextureLayout Compressed(eTextureFormat format, int blockBytes, unsigned glFormat, int blockWidth = 4,
                                   int minBlocks = 1) {
    return {format, blockBytes, glFormat, 0, 0, blockWidth, 4, minBlocks};
}

// Rows follow the field order of TextureLayout, and those that stop after the type keep blocks of
// one pixel. YUY2 has no row, so looking it up gives null.
constexpr TextureLayout Layouts[] = {
    {Alpha8, 1, GL_R8, GL_RED, GL_UNSIGNED_BYTE},
    {ARGB4444, 2, GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {RGB24, 3, GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE},
    {RGBA32, 4, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {RGB565, 2, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {ARGB1555, 2, GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    {R16, 2, GL_R16_EXT, GL_RED, GL_UNSIGNED_SHORT},
    {RGBA4444, 2, GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {RHalf, 2, GL_R16F, GL_RED, GL_HALF_FLOAT},
    {RGHalf, 4, GL_RG16F, GL_RG, GL_HALF_FLOAT},
    {RGBAHalf, 8, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
    Compressed(DXT1, 8, GL_COMPRESSED_RGB_S3TC_DXT1_EXT),
    Compressed(DXT5, 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT),
    Compressed(PVRTC_RGB2, 8, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 8, 2),
    Compressed(PVRTC_RGBA2, 8, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 8, 2),
    Compressed(PVRTC_RGB4, 8, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 4, 2),
    Compressed(PVRTC_RGBA4, 8, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 4, 2),
    Compressed(ETC1_RGB, 8, GL_COMPRESSED_RGB8_ETC2),  // ETC2 decodes every ETC1 block alike.
    Compressed(EAC_R, 8, GL_COMPRESSED_R11_EAC),
    Compressed(EAC_R_Signed, 8, GL_COMPRESSED_SIGNED_R11_EAC),
    Compressed(EAC_RG, 16, GL_COMPRESSED_RG11_EAC),
    Compressed(EAC_RG_Signed, 16, GL_COMPRESSED_SIGNED_RG11_EAC),
    Compressed(ETC2_RGB, 8, GL_COMPRESSED_RGB8_ETC2),
    Compressed(ETC2_RGBA1, 8, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2),
    Compressed(ETC2_RGBA8, 16, GL_COMPRESSED_RGBA8_ETC2_EAC),
};

}  // namespace

const TextureLayout* TextureLayout::Of(eTextureFormat format) {
    const auto* found = std::ranges::find(Layouts, format, &TextureLayout::format);
    return found == std::end(Layouts) ? nullptr : found;
}

std::size_t TextureLayout::LevelSize(int width, int height) const {
    const auto blocks = [this](int side, int blockSide) {
        // Rounds up to whole blocks: 5 pixels in blocks of 4 make (5 + 3) / 4 = 2. The minimum
        // matters for small PVRTC levels: one pixel still takes 2 by 2 blocks of 8 bytes, 32 in
        // all.
        return static_cast<std::size_t>(std::max((side + blockSide - 1) / blockSide, minBlocks));
    };
    return blocks(width, blockWidth) * blocks(height, blockHeight) * blockBytes;
}

// Halving the longer side down to 1 takes as many levels as it has binary digits: 300 by 200 gives
// 9, from 300 through 150, 75, 37, 18, 9, 4 and 2 to 1.
int FullMipCount(int width, int height) { return std::bit_width(static_cast<unsigned>(std::max(width, height))); }

std::optional<std::size_t> TextureDataSize(int width, int height, eTextureFormat format, bool mipChain) {
    const TextureLayout* layout = TextureLayout::Of(format);
    if (!layout || !Bitmap::IsValidSize(width, height)) return std::nullopt;

    const int levels = mipChain ? FullMipCount(width, height) : 1;
    std::size_t size = 0;
    // The shorter side reaches 1 first and must stay there, or its levels would count as empty.
    // RGBA32 at 4 by 1 adds 16, 8 and 4 bytes, 28 in all.
    for (int level = 0; level < levels; ++level)
        size += layout->LevelSize(std::max(width >> level, 1), std::max(height >> level, 1));
    return size;
}

}  // namespace Engine
