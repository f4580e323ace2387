#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/type_precision.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// Red, green, blue and alpha, from 0 to 255.
using Pixel = glm::u8vec4;

/// Pixels in memory, in rows from the bottom up. Safe to use on any thread.
struct Bitmap {
    static constexpr int MaxSide = 32767;

    static bool IsValidSize(int width, int height);
    static Bitmap Filled(int width, int height, Pixel pixel);

    /// Reads PNG or JPEG. Nothing for anything else, or for data that is damaged or cut short.
    static std::optional<Bitmap> Decode(std::string_view bytes);
    /// Draws an SVG to fit the given size, keeping its proportions. A side of 0 is left free.
    /// For built-in art only: the reader is not hardened against hostile files.
    static std::optional<Bitmap> DecodeSvg(std::string_view svg, int width, int height);

    std::string EncodePng() const;
    std::string EncodeJpeg(int quality = 75) const;

    Pixel& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Pixel& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
};

}  // namespace Engine
