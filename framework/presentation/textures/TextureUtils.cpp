/*
 * Reads and writes texture files and changes pixels in ordinary memory, keeping nothing between
 * calls. The two loaders check a header, then hand the bytes behind it to `Texture::FromRawData`;
 * the writers all end in `WriteOrThrow`. Changes to a texture take its pixels out as a bitmap,
 * work on that and put it back with `SetPixels`, so the caller's texture object itself is changed.
 * The functions on bare `Pixels` get the dimensions separately, because a vector knows only its
 * length.
 */
#include "framework/presentation/textures/TextureUtils.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "engine/core/FunctionRef.h"
#include "engine/platform/Files.h"
#include "engine/render/RenderTexture.h"
#include "framework/presentation/textures/RawTextureHeader.h"

namespace KW::Frontend::TextureUtils {
namespace {

using Engine::Bitmap;
using Engine::eTextureFormat;
using Engine::Pixel;
using Engine::Texture;

/// Where the fields of a PVR version 3 header are.
enum ePvrOffset {
    PvrFormat = 8,
    PvrHeight = 24,
    PvrWidth = 28,
    PvrMipCount = 44,
    PvrMetadataSize = 48,
    PvrHeaderEnd = 52
};

// Puts a little-endian number together from its highest byte down, whatever the byte order of the
// device: 00 02 00 00 gives 512. The cast keeps a byte above 127 from being sign-extended over the
// others. The caller must have checked that the file reaches `PvrHeaderEnd`.
std::uint32_t PvrField(std::string_view file, ePvrOffset offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(file[offset + i]);
    return value;
}

eTextureFormat FromPvrFormat(std::uint32_t pvrFormat) {
    using enum eTextureFormat;
    switch (pvrFormat) {
        case 0: return PVRTC_RGB2;
        case 1: return PVRTC_RGBA2;
        case 2: return PVRTC_RGB4;
        case 3: return PVRTC_RGBA4;
        case 6: return ETC1_RGB;
        case 7: return DXT1;
        case 11: return DXT5;
        case 17: return YUY2;
        case 22: return ETC2_RGB;
        case 23: return ETC2_RGBA8;
        case 24: return ETC2_RGBA1;
        case 25: return EAC_R;
        case 26: return EAC_R_Signed;
        case 27: return EAC_RG;
        case 28: return EAC_RG_Signed;
        default: return RGBA32;
    }
}

float EstimatedBytesPerPixel(eTextureFormat format) {
    using enum eTextureFormat;
    // clang-format off
    switch (format) {
        case PVRTC_RGB2: case PVRTC_RGBA2: return 0.25f;
        // Fractions come from block compression: DXT1 stores 16 pixels in 8 bytes, hence 0.5.
        case DXT1: case PVRTC_RGB4: case PVRTC_RGBA4: case ETC1_RGB:
        case EAC_R: case EAC_R_Signed: case ETC2_RGB: case ETC2_RGBA1: return 0.5f;
        case DXT5: return 1 / 1.5f;
        case Alpha8: case EAC_RG: case EAC_RG_Signed: case ETC2_RGBA8: return 1;
        case ARGB4444: case RGB565: case R16: case RGBA4444: case RHalf: case RGHalf: case RGBAHalf: return 2;
        case RGB24: return 3;
        default: return 4;
    }
    // clang-format on
}

void WriteOrThrow(const std::filesystem::path& file, std::string_view bytes) {
    if (!Engine::WriteFileAtomically(file, bytes)) throw std::runtime_error("Cannot write " + file.string());
}

// Expects 0 to 1: unlike `RoundToPixel`, it does not clamp before narrowing to a byte.
std::uint8_t TruncateChannel(float value) { return static_cast<std::uint8_t>(Engine::ToInt(value * 255)); }

// Clamping first keeps each channel within a byte, and rounding leaves whole numbers, so the
// conversion to `Pixel` cuts nothing off: 0.5 becomes 127.5, then 128.
Pixel RoundToPixel(Engine::Vector4 color) { return glm::roundEven(glm::clamp(color, 0.0f, 1.0f) * 255.0f); }

void ChangePixels(const TextureRef& tex, Engine::FunctionRef<void(Pixel&)> change) {
    Bitmap bitmap = tex->Pixels();
    for (Pixel& pixel : bitmap.pixels) change(pixel);
    tex->SetPixels(bitmap);
}

// Negative sides are refused by themselves, since two of them would give a positive product. The
// product is taken in 64 bits because 65536 by 65536 does not fit an `int`. Surplus pixels are
// accepted.
void RequireSize(const Pixels& pixels, int width, int height) {
    if (width < 0 || height < 0 || std::ssize(pixels) < std::int64_t{width} * height)
        throw std::out_of_range("There are too few pixels for that size");
}

/// Where a pixel is in rows of `width`, counted wide enough for any size that RequireSize lets through.
std::ptrdiff_t Offset(int row, int column, int width) { return std::ptrdiff_t{row} * width + column; }

// Blends the four pixels around a point given in source pixels, which must not be negative, as the
// conversion to integers rounds towards zero. At x = 1.25 the weight is 0.25, so channels of 100
// and 200 in columns 1 and 2 blend to 125. Neighbours beyond the last column or row are replaced
// by the edge pixel.
Pixel SampleBilinear(const Bitmap& source, Engine::Vector2 point) {
    const glm::ivec2 corner(point);
    const Engine::Vector2 weight = point - Engine::Vector2(corner);
    const auto at = [&](int right, int up) {
        return Engine::Vector4(source.At(std::min(corner.x + right, source.width - 1),
                                         std::min(corner.y + up, source.height - 1))) /
               255.0f;
    };
    return RoundToPixel(
        glm::mix(glm::mix(at(0, 0), at(1, 0), weight.x), glm::mix(at(0, 1), at(1, 1), weight.x), weight.y));
}

Pixel SampleNearest(const Bitmap& source, Engine::Vector2 point) {
    const glm::ivec2 corner(point);
    return source.At(std::min(corner.x, source.width - 1), std::min(corner.y, source.height - 1));
}

// Deals the rows out in turn: with 10 rows and 4 slices, slice 1 does rows 1, 5 and 9. `rows` must
// be at least 1, or the clamp has no valid range; its lower bound also covers a processor count
// reported as 0. `work` runs on several threads at once, so calls for different rows must not
// write to the same place, and an exception on a worker thread ends the program.
void ForEachRowInParallel(int rows, Engine::FunctionRef<void(int)> work) {
    const int slices = std::clamp<int>(std::thread::hardware_concurrency(), 1, rows);
    const auto doSlice = [&](int slice) {
        for (int row = slice; row < rows; row += slices) work(row);
    };
    std::vector<std::jthread> threads;
    for (int slice = 1; slice < slices; ++slice) threads.emplace_back(doSlice, slice);
    // The calling thread does the first slice itself. The threads are joined when `threads` is
    // destroyed, before `doSlice`, which they refer to, goes away.
    doSlice(0);
}

void Scale(const TextureRef& tex, int newWidth, int newHeight, bool bilinear) {
    if (!Bitmap::IsValidSize(newWidth, newHeight)) throw std::invalid_argument("No texture can have that size");
    const Bitmap source = tex->Pixels();
    // Bilinear sampling spreads over the gaps between pixels, one fewer than the pixels. From 4
    // columns to 8 the ratio is 3 / 8, so column 7 reads at 2.625 and blends columns 2 and 3;
    // nearest sampling has 4 / 8, reads at 3.5 and takes column 3.
    const Engine::Vector2 span = Engine::Vector2(source.width, source.height) - (bilinear ? 1.0f : 0.0f);
    const Engine::Vector2 ratio = span / Engine::Vector2(newWidth, newHeight);
    const auto sample = bilinear ? &SampleBilinear : &SampleNearest;

    Bitmap scaled = Bitmap::Filled(newWidth, newHeight, Pixel(0));
    // No lock is needed: the source is only read, and each call writes just its own row.
    ForEachRowInParallel(newHeight, [&](int y) {
        for (int x = 0; x < newWidth; ++x) scaled.At(x, y) = sample(source, Engine::Vector2(x, y) * ratio);
    });
    tex->SetPixels(scaled);
}

}  // namespace

void SaveRawTexture(const std::filesystem::path& filename, const TextureRef& tex) {
    // The header keeps each side in 16 bits, so a larger limit would let the casts below cut a
    // size short.
    static_assert(std::in_range<std::int16_t>(Bitmap::MaxSide));
    const RawTextureHeader header{static_cast<std::int16_t>(tex->Width()), static_cast<std::int16_t>(tex->Height()),
                                  tex->Format(), tex->MipCount() > 1};
    WriteOrThrow(filename, header.Write() + tex->RawData());
}

TextureRef LoadRawTexture(std::string_view data) {
    const std::optional<RawTextureHeader> header = RawTextureHeader::Read(data);
    if (!header) return nullptr;
    return Texture::FromRawData(header->width, header->height, header->textureFormat, header->mipChain,
                                std::string(data.substr(RawTextureHeader::DataOffset)));
}

TextureRef CreateTextureFromPvrData(std::string_view sourceBytes) {
    if (sourceBytes.size() < PvrHeaderEnd) return nullptr;
    const auto field = [sourceBytes](ePvrOffset offset) { return PvrField(sourceBytes, offset); };
    // Metadata of varying length lies between header and pixels and is skipped unread. In a file
    // of 100 bytes, a metadata size of 60 puts the pixels at 112, which is refused here; `substr`
    // would throw instead.
    const std::size_t dataOffset = std::size_t{PvrHeaderEnd} + field(PvrMetadataSize);
    if (dataOffset > sourceBytes.size()) return nullptr;
    return Texture::FromRawData(static_cast<int>(field(PvrWidth)), static_cast<int>(field(PvrHeight)),
                                FromPvrFormat(field(PvrFormat)), field(PvrMipCount) > 1,
                                std::string(sourceBytes.substr(dataOffset)));
}

void WriteToDisk(const std::filesystem::path& filename, const TextureRef& tex) {
    const Bitmap bitmap = tex->Pixels();
    // The comparison is exact, so ".JPG" and ".jpeg" get PNG data.
    WriteOrThrow(filename, filename.extension() == ".jpg" ? bitmap.EncodeJpeg() : bitmap.EncodePng());
}

void SaveToPNG(Engine::RenderTexture& rTex, const std::filesystem::path& path) {
    WriteOrThrow(path, rTex.ReadPixels().EncodePng());
}

int EstimateMemorySize(const TextureRef& tex) {
    if (!tex) return 0;
    // Each mip level has a quarter of the pixels of the one before, which adds up to about a third
    // more. A DXT1 texture of 256 by 256 with mips counts 65536 * 1.3333334 * 0.5, rounded down to
    // 43690.
    const float pixels = static_cast<float>(tex->Width() * tex->Height()) * (tex->MipCount() > 1 ? 1.3333334f : 1);
    return Engine::FloorToInt(pixels * EstimatedBytesPerPixel(tex->Format()));
}

eTextureFormat GetRenderTexFormat16() {
    return GetRenderTexFormat16([](eTextureFormat format) { return Engine::RenderTexture::Supports(format); });
}

eTextureFormat GetRenderTexFormat16(Engine::FunctionRef<bool(eTextureFormat)> supports) {
    if (supports(eTextureFormat::RGB565)) return eTextureFormat::RGB565;
    if (supports(eTextureFormat::ARGB1555)) return eTextureFormat::ARGB1555;
    return Engine::RenderTexture::DefaultFormat;
}

TextureRef CreateTexture(int width, int height, const Engine::Color& color) {
    return Texture::FromBitmap(Bitmap::Filled(width, height, RoundToPixel({color.r, color.g, color.b, color.a})));
}

TextureRef ToTexture2D(Engine::RenderTexture& rTex) {
    return Texture::FromBitmap(rTex.ReadPixels(), /*mipChain=*/false);
}

void SetAlpha(const TextureRef& tex, float alpha) {
    ChangePixels(tex, [alpha](Pixel& pixel) { pixel.a = TruncateChannel(alpha); });
}

// Only red, green and blue are compared, and they must match exactly. A match loses its colour as
// well as its alpha.
void ConvColorToAlpha(const TextureRef& tex, const Engine::Color& colToRemove, bool removeExistingAlpha) {
    const glm::u8vec3 key(TruncateChannel(colToRemove.r), TruncateChannel(colToRemove.g),
                          TruncateChannel(colToRemove.b));
    ChangePixels(tex, [&](Pixel& pixel) {
        if (glm::u8vec3(pixel) == key) {
            pixel = Pixel(0);
        } else if (removeExistingAlpha) {
            pixel.a = 255;
        }
    });
}

Pixels CropToSquare(const Pixels& pixels, int width, int height) {
    RequireSize(pixels, width, height);
    const int side = std::min(width, height);
    Pixels square;
    for (int row = 0; row < side; ++row) {
        // An odd leftover goes to the far side: 5 columns by 2 rows gives side 2 and starts at
        // column 1, leaving one column on the left and two on the right.
        const auto start = pixels.begin() + Offset((height - side) / 2 + row, (width - side) / 2, width);
        square.insert(square.end(), start, start + side);
    }
    return square;
}

Pixels CropImage(const Pixels& pixels, int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    RequireSize(pixels, srcWidth, srcHeight);
    if (srcWidth == dstWidth && srcHeight == dstHeight) return pixels;
    const int firstRow = std::max(0, srcHeight / 2 - dstHeight / 2);
    const int endRow = std::min(dstHeight / 2 + srcHeight / 2, srcHeight - 1);
    // Cutting 8 columns to 4 starts at 4 - 2 = 2 and keeps columns 2 to 5. A wider target would
    // give a negative start, hence the 0.
    const int firstColumn = std::max(0, srcWidth / 2 - dstWidth / 2);

    // Starts out clear, so whatever the copy below does not reach stays transparent.
    Pixels cropped = Bitmap::Filled(dstWidth, dstHeight, Pixel(0)).pixels;
    for (int row = firstRow; row < endRow; ++row)
        std::copy_n(pixels.begin() + Offset(row, firstColumn, srcWidth), std::min(srcWidth, dstWidth),
                    cropped.begin() + Offset(row - firstRow, 0, dstWidth));
    return cropped;
}

void Mirror(Pixels& pixels, int size) {
    RequireSize(pixels, size, size);
    for (int row = 0; row < size; ++row)
        std::reverse(pixels.begin() + Offset(row, 0, size), pixels.begin() + Offset(row + 1, 0, size));
}

// Turns the picture upside down: the half turn reverses rows and columns, and `Mirror` puts the
// columns back. Rows "ab", "cd" become "dc", "ba", then "cd", "ab". The vector must hold exactly
// `size` * `size` pixels, because `Rotate180` reverses all of it.
void Flip(Pixels& pixels, int size) {
    Rotate180(pixels);
    Mirror(pixels, size);
}

void Rotate90(Pixels& pixels, int size) {
    RequireSize(pixels, size, size);
    // Visits only the pixels below the diagonal; going over the whole square would swap each pair
    // back.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < y; ++x) std::swap(pixels[y * size + x], pixels[x * size + y]);
}

void Rotate180(Pixels& pixels) { std::ranges::reverse(pixels); }

// Mirrors about the other diagonal: rows "ab", "cd" become "dc", "ba", then "db", "ca".
void Rotate270(Pixels& pixels, int size) {
    Rotate180(pixels);
    Rotate90(pixels, size);
}

// The callback runs on the calling thread before this returns, with the same texture, already
// resized.
void ScaleWithPointSampling(const TextureRef& tex, int newWidth, int newHeight,
                            const Engine::Callback<TextureRef>& callback) {
    Scale(tex, newWidth, newHeight, /*bilinear=*/false);
    callback(tex);
}

void ScaleWithBilinearSampling(const TextureRef& tex, int newWidth, int newHeight,
                               const Engine::Callback<TextureRef>& callback) {
    Scale(tex, newWidth, newHeight, /*bilinear=*/true);
    callback(tex);
}

}  // namespace KW::Frontend::TextureUtils
