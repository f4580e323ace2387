#include <stdexcept>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/platform/Files.h"
#include "engine/render/RenderTexture.h"

namespace Engine {
namespace {

Ref<Texture> LoadPicture(const AssetFile& file) {
    const std::optional<Bitmap> bitmap =
        file.extension == ".svg" ? Bitmap::DecodeSvg(file.bytes, 0, 0) : Bitmap::Decode(file.bytes);
    if (!bitmap) throw std::runtime_error("the picture is damaged");
    Ref<Texture> texture = Texture::FromBitmap(*bitmap);
    texture->name = file.path;
    return texture;
}

Bitmap ReadSource(const XmlNode& element) {
    const XmlAttribute& source = element.Require("source");
    const FieldReader reader;
    const auto path = Assets::FindFile(source.value, {".svg", ".png", ".jpg"});
    const std::optional<std::string> bytes = path ? ReadFile(*path) : std::nullopt;
    if (!bytes) source.Fail("there is no picture '" + source.value + "'");

    const std::optional<Bitmap> bitmap =
        path->extension() == ".svg"
            ? Bitmap::DecodeSvg(*bytes, reader.Get<int>(element, "width"), reader.Get<int>(element, "height"))
            : Bitmap::Decode(*bytes);
    if (!bitmap) source.Fail("the picture is damaged");
    return *bitmap;
}

/// A picture with settings other than the usual ones.
Ref<Texture> LoadTexture(const XmlNode& element) {
    element.AllowOnly({"source", "width", "height", "mipmaps", "filter", "wrap"});
    const FieldReader reader;
    Ref<Texture> texture = Texture::FromBitmap(ReadSource(element), reader.Get(element, "mipmaps", true));
    texture->name = element.Get("source");
    texture->SetFilter(reader.Get(element, "filter", Texture::eFilter::Bilinear));
    texture->SetWrap(reader.Get(element, "wrap", Texture::eWrap::Clamp));
    return texture;
}

Ref<Texture> LoadRenderTexture(const XmlNode& element) {
    element.AllowOnly({"width", "height", "depthBits", "wrap"});
    const FieldReader reader;
    auto texture = Make<RenderTexture>(reader.As<int>(element.Require("width")),
                                       reader.As<int>(element.Require("height")), reader.Get(element, "depthBits", 24));
    texture->SetWrap(reader.Get(element, "wrap", Texture::eWrap::Clamp));
    return texture;
}

const AssetLoader<Texture> g_pictureLoader({".png", ".jpg", ".svg"}, &LoadPicture);
const XmlAssetLoader<Texture> g_textureLoader("Texture", &LoadTexture);
const XmlAssetLoader<Texture> g_renderTextureLoader("RenderTexture", &LoadRenderTexture);

}  // namespace
}  // namespace Engine
