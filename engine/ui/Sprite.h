#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/draw/UiMesh.h"

namespace Engine {

struct Bitmap;

/// A picture for an Image: a texture, or a drawing that is rasterised afresh for each size it is shown at.
/// Loaded by path, from an SVG, PNG or JPEG asset.
class Sprite : public Object {
public:
    /// Empty for no texture.
    static Ref<Sprite> FromTexture(Ref<Texture> texture);
    /// Throws for text that is not XML; empty when the drawing has no size.
    static Ref<Sprite> FromSvg(std::string svg);

    /// In UI units: a texture's pixels, or the size that a drawing declares.
    Vector2 Size() const { return m_size; }
    /// A drawing is rasterised at its own size for this.
    Ref<Texture> GetTexture();
    /// The picture to show when one unit of the sprite covers this many pixels.
    TextureRegion Region(float pixelScale);

    std::string name;

private:
    struct Raster {
        int height = 0;
        TextureRegion region;
        bool ownsTexture = false;  ///< It is too large for the atlas.
    };

    Raster Rasterise(int height) const;

    Vector2 m_size;
    std::string m_svg;
    Ref<Texture> m_texture;
    std::vector<Raster> m_rasters;
    int m_atlasGeneration = 0;
};

}  // namespace Engine
