/*
 * Turns picture files and XML elements into textures for the asset system. A plain picture file
 * goes to LoadPicture, while the two kinds of XML element go to LoadTexture and LoadRenderTexture.
 * The picture loaders keep a drawing that owns the encoded bytes, so pixels can be made again
 * without going back to disk. The objects at the end tie each function to the extensions or
 * element name it serves.
 */
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/platform/Files.h"
#include "engine/render/RenderTexture.h"

namespace Engine {
namespace {

/// The whole width and height in pixels that a drawing's root element states, if it does.
std::optional<std::pair<int, int>> StatedSize(std::string_view svg) {
    const std::size_t start = svg.find("<svg");
    // If "<svg" was not found, this search starts at npos and finds nothing either, so one check
    // below covers both.
    const std::size_t end = svg.find('>', start);
    if (start == std::string_view::npos || end == std::string_view::npos) return std::nullopt;
    const std::string_view root = svg.substr(start, end - start);
    const auto attribute = [root](std::string_view name) -> std::optional<int> {
        for (std::size_t at = root.find(name); at != std::string_view::npos; at = root.find(name, at + 1)) {
            // Passes over longer names that end alike: in stroke-width="2" the match follows a
            // hyphen, not a space. The root begins with "<svg", so a match has a character before
            // it.
            if (!std::isspace(static_cast<unsigned char>(root[at - 1]))) continue;
            const std::size_t open = at + name.size();
            const std::size_t close = root.find('"', open);
            const std::string_view value = root.substr(open, close - open);
            int number = 0;
            const auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            // The whole value must be a positive integer. "64" is taken, but "64px" stops at the p
            // and "100%" at the percent sign, and either counts as no stated size.
            if (error != std::errc() || last != value.data() + value.size() || number <= 0) return std::nullopt;
            return number;
        }
        return std::nullopt;
    };
    const std::optional<int> width = attribute("width=\""), height = attribute("height=\"");
    if (!width || !height) return std::nullopt;
    return std::pair(*width, *height);
}

// Tries the deferred path first. A drawing with no closing tag or no usable size, or for which
// FromSvg gives nothing, is decoded at once like any other picture, and damage then throws here.
Ref<Texture> LoadPicture(const AssetFile& file) {
    // A drawing that states its size waits to be shown before it is rasterised.
    if (file.extension == ".svg" && file.bytes.rfind("</svg>") != std::string::npos) {
        if (const auto size = StatedSize(file.bytes)) {
            if (Ref<Texture> texture = Texture::FromSvg(file.bytes, size->first, size->second)) {
                texture->name = file.path;
                return texture;
            }
        }
    }
    // Holds its own copy of the bytes, since the texture may call it long after the AssetFile has
    // gone.
    const Texture::Drawing decode = [bytes = file.bytes, svg = file.extension == ".svg"] {
        return svg ? Bitmap::DecodeSvg(bytes, 0, 0) : Bitmap::Decode(bytes);
    };
    const std::optional<Bitmap> bitmap = decode();
    if (!bitmap) throw std::runtime_error("the picture is damaged");
    Ref<Texture> texture = Texture::FromBitmap(*bitmap);
    // The file is smaller than its pixels, which the GPU keeps once drawn.
    texture->RedrawWith(decode);
    texture->name = file.path;
    return texture;
}

/// What decodes the picture that the element names, at the size that it asks for.
Texture::Drawing ReadSource(const XmlNode& element) {
    // A missing file and one that cannot be read both end in the same failure, reported against
    // the source attribute. Path and bytes are dereferenced below, so nothing may pass this point
    // without them.
    const XmlAttribute& source = element.Require("source");
    const FieldReader reader;
    const auto path = Assets::FindFile(source.value, {".svg", ".png", ".jpg"});
    std::optional<std::string> bytes = path ? ReadFile(*path) : std::nullopt;
    if (!bytes) source.Fail("there is no picture '" + source.value + "'");

    // Width and height are read only for a drawing, and as the lambda is made, so it holds plain
    // numbers and needs no element when it runs again later.
    if (path->extension() != ".svg") return [bytes = std::move(*bytes)] { return Bitmap::Decode(bytes); };
    return [bytes = std::move(*bytes), width = reader.Get<int>(element, "width"),
            height = reader.Get<int>(element, "height")] { return Bitmap::DecodeSvg(bytes, width, height); };
}

/// A picture with settings other than the usual ones.
Ref<Texture> LoadTexture(const XmlNode& element) {
    element.AllowOnly({"source", "width", "height", "mipmaps", "filter", "wrap"});
    const FieldReader reader;
    const Texture::Drawing decode = ReadSource(element);
    // Run once now, so that damage is reported against the element while it loads, and to give the
    // texture its size.
    const std::optional<Bitmap> bitmap = decode();
    if (!bitmap) element.Require("source").Fail("the picture is damaged");
    Ref<Texture> texture = Texture::FromBitmap(*bitmap, reader.Get(element, "mipmaps", true));
    texture->RedrawWith(decode);
    texture->name = element.Get("source");
    // Filter and wrap change only the sampling, not the pixels, so they do not end the drawing set
    // above.
    texture->SetFilter(reader.Get(element, "filter", Texture::eFilter::Bilinear));
    texture->SetWrap(reader.Get(element, "wrap", Texture::eWrap::Clamp));
    return texture;
}

// Width and height must be given; depthBits falls back to 24 and wrap to Clamp.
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
