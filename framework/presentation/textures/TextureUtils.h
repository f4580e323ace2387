#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/FunctionRef.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace Engine {
class RenderTexture;
}

/// Texture files, and changes to the pixels of readable textures. Those that write a file throw when they cannot.
namespace KW::Frontend::TextureUtils {

using TextureRef = Engine::Ref<Engine::Texture>;
using Pixels = std::vector<Engine::Pixel>;  ///< Row after row.

void SaveRawTexture(const std::filesystem::path& filename, const TextureRef& tex);
// These two give nothing for a header that is unknown, or that promises more data than there is.
TextureRef LoadRawTexture(std::string_view data);
TextureRef CreateTextureFromPvrData(std::string_view sourceBytes);

/// JPEG for a name that ends in ".jpg", otherwise PNG.
void WriteToDisk(const std::filesystem::path& filename, const TextureRef& tex);
void SaveToPNG(Engine::RenderTexture& rTex, const std::filesystem::path& path);

/// Bytes; 0 for no texture.
int EstimateMemorySize(const TextureRef& tex);
/// The 16-bit format to draw into: 5-6-5 colour where the device can, else 1-5-5-5, else the device's default.
Engine::eTextureFormat GetRenderTexFormat16();
/// The same choice for a device that draws into the formats that `supports` accepts.
Engine::eTextureFormat GetRenderTexFormat16(Engine::FunctionRef<bool(Engine::eTextureFormat)> supports);

TextureRef CreateTexture(int width, int height, const Engine::Color& color);
TextureRef ToTexture2D(Engine::RenderTexture& rTex);

void SetAlpha(const TextureRef& tex, float alpha);
/// Clears the pixels of that colour, and with `removeExistingAlpha` makes the others opaque.
void ConvColorToAlpha(const TextureRef& tex, const Engine::Color& colToRemove, bool removeExistingAlpha);

// Crops keep the middle. What the source does not cover is clear.
Pixels CropToSquare(const Pixels& pixels, int width, int height);
Pixels CropImage(const Pixels& pixels, int srcWidth, int srcHeight, int dstWidth, int dstHeight);

// These take a square of `size` pixels a side.
void Mirror(Pixels& pixels, int size);
void Flip(Pixels& pixels, int size);
/// Exchanges rows and columns.
void Rotate90(Pixels& pixels, int size);
void Rotate180(Pixels& pixels);
void Rotate270(Pixels& pixels, int size);

// These share the rows among the processors, and return when all are done.
void ScaleWithPointSampling(const TextureRef& tex, int newWidth, int newHeight,
                            const Engine::Callback<TextureRef>& callback = {});
void ScaleWithBilinearSampling(const TextureRef& tex, int newWidth, int newHeight,
                               const Engine::Callback<TextureRef>& callback = {});

}  // namespace KW::Frontend::TextureUtils
