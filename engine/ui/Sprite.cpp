#include "engine/ui/Sprite.h"

#include <algorithm>
#include <optional>

#include "engine/assets/Assets.h"
#include "engine/core/Text.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Texture.h"
#include "engine/ui/draw/UiAtlas.h"

namespace Engine {
namespace {

constexpr float kMaxRasterSide = 4096;
constexpr std::ptrdiff_t kMaxOwnTextures = 3;

void Premultiply(Bitmap& bitmap) {
    for (Pixel& pixel : bitmap.pixels) {
        const auto scaled = [&](int channel) { return static_cast<std::uint8_t>((channel * pixel.a + 127) / 255); };
        pixel = {scaled(pixel.r), scaled(pixel.g), scaled(pixel.b), pixel.a};
    }
}

/// The rasteriser rounds sizes up, which can leave an empty line along the bottom or the right.
Bitmap TopLeft(Bitmap source, int width, int height) {
    if (source.width <= width && source.height <= height) return source;
    Bitmap part{std::min(width, source.width), std::min(height, source.height), {}};
    for (int y = source.height - part.height; y < source.height; ++y)
        part.pixels.insert(part.pixels.end(), &source.At(0, y), &source.At(0, y) + part.width);
    return part;
}

int WidthAt(Vector2 size, int height) { return std::max(RoundToInt(size.x * static_cast<float>(height) / size.y), 1); }

/// The drawing at this height, cut to the width that its size gives it, its colours multiplied by their alpha.
Bitmap DrawAt(std::string_view svg, int width, int height) {
    Bitmap bitmap = Bitmap::DecodeSvg(svg, 0, height).value_or(Bitmap{1, 1, {Pixel(0)}});
    bitmap = TopLeft(std::move(bitmap), width, height);
    Premultiply(bitmap);
    return bitmap;
}

/// DrawAt, as an earlier run may have kept it.
Bitmap RasteriseAt(std::string_view svg, Vector2 size, int height) {
    const int width = WidthAt(size, height);
    return RasterCache::Instance().Rasterise(svg, width, height, [&] { return DrawAt(svg, width, height); });
}

/// Most drawings state their size, which saves rasterising one that may never be shown.
std::optional<Vector2> SizeOfSvg(std::string_view svg) {
    const XmlNode root = ParseXml(svg, "SVG");
    Vector2 stated(ParseFloat(root.Get("width")).value_or(0), ParseFloat(root.Get("height")).value_or(0));
    if (stated.x > 0 && stated.y > 0) return stated;
    const std::optional<Bitmap> bitmap = Bitmap::DecodeSvg(svg, 0, 0);
    return bitmap ? std::optional(Vector2(bitmap->width, bitmap->height)) : std::nullopt;
}

/// A large PNG, such as a full-screen skin, is read back as an earlier run decoded it.
Ref<Texture> DecodePicture(std::string_view bytes) {
    const std::optional<Bitmap> bitmap = RasterCache::Instance().Decode(bytes);
    return bitmap ? Texture::FromBitmap(*bitmap) : nullptr;
}

Ref<Sprite> LoadSprite(const AssetFile& file) {
    Ref<Sprite> sprite =
        file.extension == ".svg" ? Sprite::FromSvg(file.bytes) : Sprite::FromTexture(DecodePicture(file.bytes));
    if (sprite) sprite->name = file.path.substr(file.path.rfind('/') + 1);
    return sprite;
}

const AssetLoader<Sprite> g_loader({".svg", ".png", ".jpg"}, &LoadSprite);

}  // namespace

Ref<Sprite> Sprite::FromTexture(Ref<Texture> texture) {
    if (!texture) return {};
    Ref<Sprite> sprite = Make<Sprite>();
    sprite->name = texture->name;
    sprite->m_size = Vector2(texture->Width(), texture->Height());
    sprite->m_texture = std::move(texture);
    return sprite;
}

Ref<Sprite> Sprite::FromSvg(std::string svg) {
    const std::optional<Vector2> size = SizeOfSvg(svg);
    if (!size) return {};
    Ref<Sprite> sprite = Make<Sprite>();
    sprite->m_size = *size;
    sprite->m_svg = std::move(svg);
    return sprite;
}

Ref<Texture> Sprite::GetTexture() {
    if (!m_texture) {
        if (const auto bitmap = Bitmap::DecodeSvg(m_svg, 0, 0)) {
            m_texture = Texture::FromBitmap(*bitmap);
            m_texture->RedrawWith([svg = m_svg] { return Bitmap::DecodeSvg(svg, 0, 0); });
        }
    }
    return m_texture;
}

TextureRegion Sprite::Region(float pixelScale) {
    if (m_svg.empty()) return {m_texture, {0, 0, 1, 1}, m_texture->IsPremultiplied()};

    const int generation = UiAtlas::Instance().Generation();
    if (std::exchange(m_atlasGeneration, generation) != generation) m_rasters.clear();
    const float scale = std::min(pixelScale, kMaxRasterSide / std::max(m_size.x, m_size.y));
    const int height = std::max(RoundToInt(m_size.y * scale), 1);
    const auto found = std::ranges::find(m_rasters, height, &Raster::height);
    if (found != m_rasters.end()) return found->region;

    // Meshes share the textures that they show, so dropping one here takes it from nobody.
    if (std::ranges::count_if(m_rasters, &Raster::ownsTexture) >= kMaxOwnTextures)
        m_rasters.erase(std::ranges::find_if(m_rasters, &Raster::ownsTexture));
    m_rasters.push_back(Rasterise(height));
    return m_rasters.back().region;
}

Sprite::Raster Sprite::Rasterise(int height) const {
    const int width = WidthAt(m_size, height);
    if (std::max(width, height) <= UiAtlas::kMaxSide)
        return {height, UiAtlas::Instance().Add(RasteriseAt(m_svg, m_size, height)), false};
    // Too large for the atlas, it becomes a texture of its own, whose store a kept raster is read into.
    RasterCache::Raw raw =
        RasterCache::Instance().RasteriseRaw(m_svg, width, height, [&] { return DrawAt(m_svg, width, height); });
    const Ref<Texture> texture =
        Texture::FromRawData(raw.width, raw.height, eTextureFormat::RGBA32, false, std::move(raw.bytes));
    texture->RedrawWith([svg = m_svg, size = m_size, height] { return std::optional(RasteriseAt(svg, size, height)); });
    return {height, {texture, {0, 0, 1, 1}, true}, true};
}

}  // namespace Engine
