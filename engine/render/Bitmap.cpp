/*
 * Turns PNG, JPEG and SVG bytes into a Bitmap, and a Bitmap into PNG or JPEG bytes, through SDL's
 * image library. Decoding wraps the bytes in a stream, reads the claimed size from PNG and JPEG
 * headers before the codec runs, and hands the decoded surface to ToBitmap. Encoding goes the
 * other way, through ToSurface and a stream that appends to a string. SDL keeps its rows from the
 * top down and Bitmap from the bottom up, so both directions flip them. Decoding reports failure
 * with an empty optional, encoding with an exception.
 */
#include "engine/render/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "engine/platform/LoadedLibrary.h"

namespace Engine {
namespace {

// SDL and its image library are called through the loaded library, so that a program that never reads a picture
// never loads them.
BRIM_LOADED_FUNCTION(SdlImage, IMG_Init);
BRIM_LOADED_FUNCTION(SdlImage, IMG_LoadJPG_RW);
BRIM_LOADED_FUNCTION(SdlImage, IMG_LoadPNG_RW);
BRIM_LOADED_FUNCTION(SdlImage, IMG_LoadSizedSVG_RW);
BRIM_LOADED_FUNCTION(SdlImage, IMG_SaveJPG_RW);
BRIM_LOADED_FUNCTION(SdlImage, IMG_SavePNG_RW);
BRIM_LOADED_FUNCTION(SdlImage, IMG_isSVG);
BRIM_LOADED_FUNCTION(Sdl, SDL_ConvertSurfaceFormat);
BRIM_LOADED_FUNCTION(Sdl, SDL_CreateRGBSurfaceWithFormat);
BRIM_LOADED_FUNCTION(Sdl, SDL_FreeSurface);
// Needed by Encode: IMG_GetError is a macro that stands for SDL_GetError.
BRIM_LOADED_FUNCTION(Sdl, SDL_GetError);
BRIM_LOADED_FUNCTION(Sdl, SDL_RWFromConstMem);
BRIM_LOADED_FUNCTION(Sdl, SDL_RWclose);

using namespace std::string_view_literals;
using Surface = std::unique_ptr<SDL_Surface, decltype(&::SDL_FreeSurface)>;
using Stream = std::unique_ptr<SDL_RWops, decltype(&::SDL_RWclose)>;

/// A small file can claim any size, so the claim is checked before memory is spent on it.
constexpr std::int64_t MaxPixels = std::int64_t{8192} * 8192;

constexpr auto PngSignature = "\x89PNG\r\n\x1a\n"sv;
constexpr auto JpegSignature = "\xff\xd8\xff"sv;

/// The codecs set themselves up on first use, which two threads must not do at once.
void StartCodecs() {
    static std::once_flag once;
    // A thread that arrives while another is inside call_once waits here until the codecs are
    // ready.
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

Surface Own(SDL_Surface* surface) { return {surface, SDL_FreeSurface}; }

// The stream points into the caller's bytes without copying them, so they must outlive it. SDL
// takes the length as an int, so longer input gives a null stream, as does empty input.
Stream Read(std::string_view bytes) {
    const bool fits = bytes.size() <= std::numeric_limits<int>::max();
    return {fits ? SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())) : nullptr, SDL_RWclose};
}

// Callers check the length first, since substr throws if `at` lies past the end. The cast to an
// unsigned byte keeps values from 0x80 up from spreading their sign bit over the rest: 01 00 gives
// 256 and 00 ff gives 255. Four bytes from 0x80000000 up come out negative, which IsValidSize
// refuses.
int BigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (char byte : bytes.substr(at, count)) value = value << 8 | static_cast<std::uint8_t>(byte);
    return static_cast<int>(value);
}

bool IsSoundPng(std::string_view png) {
    // The signature takes 8 bytes, and the length and type of the first chunk 8 more, so width
    // starts at 16, height at 20, and both end at 24.
    return png.size() >= 24 && Bitmap::IsValidSize(BigEndian(png, 16, 4), BigEndian(png, 20, 4));
}

/// The JPEG codec fills in whatever is missing with grey, so the end marker is looked for here.
bool IsSoundJpeg(std::string_view jpeg) {
    constexpr int Fill = 0xff, StartOfScan = 0xda, FirstFrame = 0xc0, LastFrame = 0xc2;
    bool sized = false;
    // Walks the segments after the two-byte start marker. The 9 bytes asked for reach to the end
    // of the width in a frame header, so the reads below stay inside the data.
    for (std::size_t at = 2; at + 9 <= jpeg.size() && BigEndian(jpeg, at, 1) == Fill;) {
        const int marker = BigEndian(jpeg, at + 1, 1);
        // Compressed data starts here, so the walk ends. A picture whose frame header was not met
        // before this is refused.
        if (marker == StartOfScan) return sized && jpeg.find("\xff\xd9"sv, at) != std::string_view::npos;
        if (marker >= FirstFrame && marker <= LastFrame) {
            // A frame header holds marker, length and one byte of precision, then height before
            // width.
            sized = Bitmap::IsValidSize(BigEndian(jpeg, at + 7, 2), BigEndian(jpeg, at + 5, 2));
            if (!sized) return false;
        }
        // A segment's length counts its own two bytes but not the marker: a length of 16 moves on
        // by 18. A repeated 0xff is padding, so it moves by one byte and the next one is tried as
        // the marker. Each step is at least 1, so the loop ends on any input.
        at += marker == Fill ? 1 : 2 + BigEndian(jpeg, at + 2, 2);
    }
    return false;
}

std::optional<Bitmap> ToBitmap(const Surface& decoded) {
    if (!decoded || !Bitmap::IsValidSize(decoded->w, decoded->h)) return std::nullopt;
    // Drawings and most pictures come in the order of a Pixel already, and are only turned upright.
    const bool converted = decoded->format->format != SDL_PIXELFORMAT_RGBA32;
    const Surface rgba = converted ? Own(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0))
                                   : Surface(nullptr, SDL_FreeSurface);
    if (converted && !rgba) return std::nullopt;
    // The converted surface, if there is one, is owned by `rgba`, so `source` is valid only within
    // this function.
    const SDL_Surface* source = converted ? rgba.get() : decoded.get();

    Bitmap bitmap = Bitmap::Filled(source->w, source->h, Pixel(0));
    const auto* row = static_cast<const std::byte*>(source->pixels);
    // The first SDL row goes to the highest y. Rows are stepped by pitch, which may be larger than
    // the width in bytes.
    for (int y = bitmap.height - 1; y >= 0; --y, row += source->pitch)
        // Pixel is four bytes. glm writes its copy constructor out only because of GLM_FORCE_CTOR_INIT.
        // NOLINTNEXTLINE(bugprone-undefined-memory-manipulation)
        std::memcpy(&bitmap.At(0, y), row, bitmap.width * sizeof(Pixel));
    return bitmap;
}

Surface ToSurface(const Bitmap& bitmap) {
    Surface surface = Own(SDL_CreateRGBSurfaceWithFormat(0, bitmap.width, bitmap.height, 32, SDL_PIXELFORMAT_RGBA32));
    // SDL can make a surface without pixels, so the empty Bitmap is tested for by itself, before
    // At takes the address of a pixel.
    if (!surface || bitmap.pixels.empty()) throw std::runtime_error("Cannot encode an empty picture");

    auto* row = static_cast<std::byte*>(surface->pixels);
    for (int y = bitmap.height - 1; y >= 0; --y, row += surface->pitch)
        // NOLINTNEXTLINE(bugprone-undefined-memory-manipulation): as in ToBitmap.
        std::memcpy(row, &bitmap.At(0, y), bitmap.width * sizeof(Pixel));
    return surface;
}

// `save` gets a surface and a stream and returns 0 on success. The stream lives on the stack, so
// both savers pass 0 to keep SDL from closing it.
template <class Save>
std::string Encode(const Bitmap& bitmap, Save save) {
    StartCodecs();
    std::string bytes;
    SDL_RWops stream{};
    stream.hidden.unknown.data1 = &bytes;
    stream.write = [](SDL_RWops* self, const void* data, std::size_t size, std::size_t count) {
        static_cast<std::string*>(self->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
        // SDL expects the number of items written, not of bytes.
        return count;
    };
    // The string only grows at its end, so seeking is refused.
    stream.seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    if (save(ToSurface(bitmap).get(), &stream) != 0) throw std::runtime_error(IMG_GetError());
    return bytes;
}

}  // namespace

bool Bitmap::IsValidSize(int width, int height) {
    // Both limits count: a picture 32767 wide may be 2048 high, but 2049 would pass MaxPixels.
    return std::min(width, height) > 0 && std::max(width, height) <= MaxSide &&
           std::int64_t{width} * height <= MaxPixels;
}

Bitmap Bitmap::Filled(int width, int height, Pixel pixel) {
    return {width, height, std::vector(static_cast<std::size_t>(width) * height, pixel)};
}

std::optional<Bitmap> Bitmap::Decode(std::string_view bytes) {
    // Stays the owner of the stream, which the loaders below leave open.
    const Stream stream = Read(bytes);
    if (!stream) return std::nullopt;
    StartCodecs();
    if (bytes.starts_with(PngSignature))
        return IsSoundPng(bytes) ? ToBitmap(Own(IMG_LoadPNG_RW(stream.get()))) : std::nullopt;
    if (bytes.starts_with(JpegSignature))
        return IsSoundJpeg(bytes) ? ToBitmap(Own(IMG_LoadJPG_RW(stream.get()))) : std::nullopt;
    return std::nullopt;
}

std::optional<Bitmap> Bitmap::DecodeSvg(std::string_view svg, int width, int height) {
    const Stream stream = Read(svg);
    // IMG_isSVG puts the stream back to where it was, so the loader reads from the start. A
    // drawing without its closing tag counts as cut short.
    if (!stream || !IMG_isSVG(stream.get()) || svg.rfind("</svg>") == std::string_view::npos) return std::nullopt;
    return ToBitmap(Own(IMG_LoadSizedSVG_RW(stream.get(), width, height)));
}

std::string Bitmap::EncodePng() const {
    return Encode(*this, [](SDL_Surface* surface, SDL_RWops* to) { return IMG_SavePNG_RW(surface, to, 0); });
}

std::string Bitmap::EncodeJpeg(int quality) const {
    return Encode(*this,
                  [quality](SDL_Surface* surface, SDL_RWops* to) { return IMG_SaveJPG_RW(surface, to, 0, quality); });
}

}  // namespace Engine
