/*
 * Follows pixels from encoded files, raw bytes and SVG text through Bitmap and Texture to what a
 * draw leaves in a render target. The tests of the Bitmap and Texture suites work on memory alone,
 * while those on the TextureDrawing fixture blit through Drawn and read the result back. Besides
 * letting a test see the picture, that draw sends a texture's pending pixels to the GPU, so
 * several tests call it between two changes just for that effect. Others measure the heap or the
 * texture memory around such draws, and there the order of warming up, measuring and releasing
 * decides what the number means. Row 0 is the bottom row throughout.
 */
#include "engine/render/Texture.h"

#include "engine/assets/Assets.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureMemory.h"
#include "tests/support/engine/GraphicsTest.h"
#include "tests/support/engine/Required.h"
#include "tests/support/engine/TestAssets.h"

namespace Engine {
namespace {

using namespace std::string_literals;
using Tests::IsPixel;
using TextureDrawing = Tests::GraphicsTest;

// Red is the upper half in SVG coordinates, so it lands in the high rows of a bitmap and blue in
// the low ones. The first 90 characters, which two tests cut off, hold the whole opening tag with
// its size and end inside the first rect.
constexpr std::string_view RedOverBlueSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2">
    <rect width="4" height="1" fill="red"/><rect y="1" width="4" height="1" fill="blue"/></svg>)";

// Gives each pixel a value of its own, so a shifted, flipped or swapped row shows. No channel
// leaves its byte: red ends at 248, green at 240, and alpha falls from 255 to 224. Pixel (10, 3)
// is (80, 48, 0, 245).
Bitmap Ramp() {
    Bitmap bitmap = Bitmap::Filled(32, 16, Pixel(0));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) bitmap.At(x, y) = Pixel(8 * x, 16 * y, 0, 255 - x);
    return bitmap;
}

// The target has the texture's own size, so each texel covers one pixel and tests can address the
// result by the texture's coordinates.
Bitmap Drawn(Texture& texture) {
    RenderTexture target(texture.Width(), texture.Height(), 0);
    Graphics::Blit(texture, target);
    return target.ReadPixels();
}

TEST(Bitmap, SurvivesEncoding) {
    EXPECT_EQ(Tests::Required(Bitmap::Decode(Ramp().EncodePng()), "the PNG").pixels, Ramp().pixels);
    // JPEG is lossy and stores no alpha, so the colours of one pixel are compared here instead of
    // the whole picture as for the PNG.
    EXPECT_THAT(Tests::Required(Bitmap::Decode(Ramp().EncodeJpeg(100)), "the JPEG").At(10, 3), IsPixel(80, 48, 0));
}

TEST(Bitmap, DrawsSvgAtTheSizeAskedWithRowsFromTheBottom) {
    // A height of 0 is worked out from the drawing's proportions: 4 by 2 at a width of 64 gives 64
    // * 2 / 4 = 32 rows.
    const Bitmap bitmap = Tests::Required(Bitmap::DecodeSvg(RedOverBlueSvg, 64, 0), "the drawing");
    EXPECT_EQ(bitmap.height, 32);
    EXPECT_THAT(bitmap.At(30, 2), IsPixel(0, 0, 255));
    EXPECT_THAT(bitmap.At(30, 29), IsPixel(255, 0, 0));
}

TEST(Bitmap, RefusesDamagedFiles) {
    const std::string png = Ramp().EncodePng(), jpeg = Ramp().EncodeJpeg();
    // The huge PNG overwrites the eight bytes at offset 16, where a PNG header states width and
    // height, and leaves the rest as it was. Its literal needs the s suffix, since a plain C
    // string would end at the first zero byte.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"an error page", "<html>Not found</html>"},
        {"cut PNG", png.substr(0, png.size() / 2)},
        {"cut JPEG", jpeg.substr(0, jpeg.size() - 10)},
        {"SVG in place of a photograph", std::string(RedOverBlueSvg)},
        {"huge PNG", std::string(png).replace(16, 8, "\0\0\x70\0\0\0\x70\0"s)},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(Bitmap::Decode(bytes)) << what;
    // The text stops inside the first rect, after a complete opening tag, so a readable size alone
    // is not enough for a decode to succeed.
    EXPECT_FALSE(Bitmap::DecodeSvg(RedOverBlueSvg.substr(0, 90), 0, 0));
}

TEST(Texture, RawDataMustFitItsSizeAndFormat) {
    using enum eTextureFormat;
    // The sizes follow from the formats. RGBA32 at 4 by 2 with mipmaps is 32 + 8 + 4 = 44 bytes.
    // ETC2 rounds up to blocks of 4 by 4, so 5 by 5 takes four blocks of 8 bytes, and 8 by 8 of
    // RGBA8 takes 64 + 16 + 16 + 16 = 112, a whole block for even the smallest levels. PVRTC needs
    // at least two blocks each way, hence 32.
    const std::tuple<int, int, eTextureFormat, bool, std::size_t> cases[] = {
        {3, 2, RGB24, false, 18},      {4, 2, RGBA32, true, 44},      {5, 5, ETC2_RGB, false, 32},
        {8, 8, ETC2_RGBA8, true, 112}, {4, 4, PVRTC_RGB2, false, 32},
    };
    for (const auto& [width, height, format, mips, size] : cases) {
        // One byte too few is refused, while bytes beyond the size are cut off and not kept in
        // RawData.
        EXPECT_FALSE(Texture::FromRawData(width, height, format, mips, std::string(size - 1, 'x'))) << size;
        EXPECT_EQ(Texture::FromRawData(width, height, format, mips, std::string(size + 5, 'x'))->RawData().size(),
                  size);
    }
    EXPECT_FALSE(Texture::FromRawData(-4, 4, RGBA32, false, std::string(64, 'x')));
    EXPECT_FALSE(Texture::FromRawData(4, 4, eTextureFormat{99}, false, std::string(64, 'x')));
}

TEST(Texture, RawDataHoldsMipmapsOfThePixels) {
    const Ref<Texture> texture = Texture::FromBitmap({2, 1, {Pixel(10), Pixel(30)}});
    // The first level is two pixels of 4 bytes, so byte 8 starts the 1 by 1 level, whose channels
    // are the mean of 10 and 30.
    EXPECT_EQ(texture->RawData().substr(8), std::string(4, 20));
    texture->MakeUnreadable();
    EXPECT_THROW(texture->Pixels(), std::logic_error);
}

TEST_F(TextureDrawing, DrawsRawFormats) {
    // Repeats one unit to fill a 4 by 4 texture: 16 times for a texel, once for a compressed
    // block, which covers all 16 texels.
    const auto drawn = [](eTextureFormat format, const std::string& unit, int count) {
        std::string data;
        while (count-- > 0) data += unit;
        const Ref<Texture> texture = Texture::FromRawData(4, 4, format, false, data);
        // Giving up reading before the first draw must not lose the pixels that the draw still has
        // to send.
        texture->MakeUnreadable();
        return Drawn(*texture).At(1, 1);
    };
    // A lone alpha byte shows in all four channels, and 0x80 is 128. The two-byte formats below
    // are little-endian: e0 07 is 0x07E0, just the six green bits, and 0f f0 is 0xF00F, full alpha
    // and full blue.
    EXPECT_THAT(drawn(eTextureFormat::Alpha8, "\x80", 16), IsPixel(128, 128, 128, 128));
    EXPECT_THAT(drawn(eTextureFormat::RGB565, "\xe0\x07", 16), IsPixel(0, 255, 0));
    EXPECT_THAT(drawn(eTextureFormat::ARGB4444, "\x0f\xf0"s, 16), IsPixel(0, 0, 255));
    // The block's base colour is pure red and its texels add the smallest step of 2 to every
    // channel, which red, already at 255, cannot take.
    EXPECT_THAT(drawn(eTextureFormat::ETC2_RGB, "\xff\0\0\0\0\0\0\0"s, 1), IsPixel(255, 2, 2));
}

TEST_F(TextureDrawing, ARenewedContextLetsGoOfTheTexturesThatTheLastOneDrewWith) {
    const auto heap = [] { return static_cast<double>(MeasureHeap().usedBytes) / (1 << 20); };
    // The driver readies its programs on the first draw.
    Drawn(*Texture::FromBitmap(Bitmap::Filled(4, 4, Pixel(0)), false));
    // Measured only after a first draw, so that what the driver prepares once is not counted
    // against the texture.
    const double before = heap();
    {
        // Its pixels take 2048 * 2048 * 4 bytes, 16 MB, twice the growth allowed below, so a copy
        // still held would fail the test.
        const Ref<Texture> large = Texture::FromBitmap(Bitmap::Filled(2048, 2048, Pixel(255)), false);
        large->MakeUnreadable();
        EXPECT_THAT(Drawn(*large).At(5, 5), IsPixel(255, 255, 255));
    }
    RestartEngine();
    // Graphics stop before the context is replaced and start after it, so that nothing made on the
    // old context is used on the new one.
    Graphics::Stop();
    TheWindow().RenewContext();
    Graphics::Start();
    EXPECT_LT(heap() - before, 8) << "MB still held on the new context";
    EXPECT_THAT(Drawn(*Texture::FromBitmap(Bitmap::Filled(4, 4, Pixel(255)), false)).At(1, 1), IsPixel(255, 255, 255));
}

TEST_F(TextureDrawing, ChangesAfterADrawAreShown) {
    for (const bool writeOnly : {false, true}) {
        SCOPED_TRACE(writeOnly ? "write-only" : "readable");
        const Ref<Texture> texture = Texture::FromBitmap(Bitmap::Filled(4, 4, {255, 0, 0, 255}), false);
        const std::uint8_t green[] = {0, 255, 0, 255};
        const std::uint8_t blue[] = {0, 0, 255, 255};
        if (writeOnly) texture->MakeWriteOnly();
        texture->WriteRegion({0, 0, 1, 1}, blue);  // Before the first draw, too.
        Drawn(*texture);
        // Two separate writes wait for the same draw and both must arrive. Pixel (1, 1) lies in
        // the rectangle around them but in neither, so it must stay red even when the texture
        // keeps no readable pixels.
        texture->WriteRegion({1, 3, 1, 1}, green);
        texture->WriteRegion({2, 1, 1, 1}, green);

        const Bitmap picture = Drawn(*texture);
        EXPECT_THAT(picture.At(1, 3), IsPixel(0, 255, 0));
        EXPECT_THAT(picture.At(2, 1), IsPixel(0, 255, 0));
        EXPECT_THAT(picture.At(0, 0), IsPixel(0, 0, 255));
        EXPECT_THAT(picture.At(1, 1), IsPixel(255, 0, 0));
        // Columns run from 0 to 3, so a region that starts at 4 lies outside the texture.
        EXPECT_THROW(texture->WriteRegion({4, 0, 1, 1}, green), std::out_of_range);
        EXPECT_EQ(texture->HasPixels(), !writeOnly);
        if (writeOnly) EXPECT_THROW(texture->Pixels(), std::logic_error);
    }
}

TEST_F(TextureDrawing, IsOpaqueOnlyWhileAllThatItLastSentIs) {
    const Ref<Texture> texture = Texture::FromBitmap(Bitmap::Filled(4, 4, {255, 0, 0, 255}), false);
    EXPECT_FALSE(texture->IsOpaque()) << "before it is first sent";
    Drawn(*texture);
    EXPECT_TRUE(texture->IsOpaque());
    // An alpha of 254 in a single pixel is enough to end opacity; replacing all the pixels
    // restores it at the next draw.
    const std::uint8_t seeThrough[] = {0, 0, 255, 254};
    texture->WriteRegion({3, 3, 1, 1}, seeThrough);
    Drawn(*texture);
    EXPECT_FALSE(texture->IsOpaque());
    texture->SetPixels(Bitmap::Filled(4, 4, {0, 255, 0, 255}));
    Drawn(*texture);
    EXPECT_TRUE(texture->IsOpaque());

    texture->MakeWriteOnly();
    const std::uint8_t opaque[] = {0, 0, 255, 255};
    texture->WriteRegion({0, 0, 1, 1}, opaque);
    Drawn(*texture);
    EXPECT_TRUE(texture->IsOpaque());
    // Though the same opaque pixel is written again, that pixel alone cannot vouch for the rest,
    // so the answer falls back to false.
    texture->WriteRegion({0, 0, 1, 1}, opaque);
    Drawn(*texture);
    EXPECT_FALSE(texture->IsOpaque()) << "its other pixels are only on the GPU now";
}

TEST_F(TextureDrawing, TheMipmapLimitDropsDetail) {
    const Ref<Texture> texture = Texture::FromBitmap({2, 1, {{0, 0, 0, 255}, Pixel(255)}});
    EXPECT_THAT(Drawn(*texture).At(0, 0), IsPixel(0, 0, 0));
    // A limit of 1 skips the full level, so both pixels show the smaller one: the mean of 0 and
    // 255, rounded to 128.
    RenderSettings::Get().textureMipmapLimit = 1;
    EXPECT_THAT(Drawn(*texture).At(0, 0), IsPixel(128, 128, 128));
    // The smaller levels follow a change made after the texture was drawn.
    const std::uint8_t white[] = {255, 255, 255, 255};
    // Both pixels are now white, so the smaller level must change from 128 to 255 although the
    // write touched only the full one.
    texture->WriteRegion({0, 0, 1, 1}, white);
    EXPECT_THAT(Drawn(*texture).At(0, 0), IsPixel(255, 255, 255));
}

TEST_F(TextureDrawing, ABlitWithAMaterialLiesOverWhatIsThere) {
    Tests::WriteAsset("Flag.svg", RedOverBlueSvg);
    Tests::WriteAsset("BigFlag.xml", R"(<Texture source="Flag" width="16"/>)");
    Tests::WriteAsset("Target.xml", R"(<RenderTexture width="16" height="8"/>)");
    Tests::WriteAsset("Veil.xml", R"(<Material shader="Unlit" blend="Alpha" _Color="0 1 0 0.5"/>)");
    const Ref<RenderTexture> target = Assets::Require<RenderTexture>("Target");

    Graphics::Blit(*Assets::Require<Texture>("BigFlag"), *target);
    // The white pixel leaves the material's colour as it is. Half green over the blue of the lower
    // rows, where (8, 3) lies, gives (0, 128, 128).
    Graphics::Blit(*Texture::FromBitmap(Bitmap::Filled(1, 1, Pixel(255))), *target, *Assets::Require<Material>("Veil"));
    EXPECT_THAT(target->ReadPixels().At(8, 3), IsPixel(0, 128, 128));
    target->Release();
    EXPECT_THAT(target->ReadPixels().At(8, 3), IsPixel(0, 0, 0, 0));
}

TEST_F(TextureDrawing, ADrawingIsRasterisedWhenItIsFirstNeeded) {
    Tests::WriteAsset("Flag.svg", RedOverBlueSvg);
    const Ref<Texture> flag = Assets::Require<Texture>("Flag");
    EXPECT_EQ(flag->Width(), 4);
    EXPECT_EQ(flag->Height(), 2);
    // Drawn first, or read first: the same picture, the rows from the bottom.
    const Bitmap drawn = Drawn(*flag);
    EXPECT_THAT(drawn.At(0, 1), IsPixel(255, 0, 0));
    EXPECT_THAT(drawn.At(3, 0), IsPixel(0, 0, 255));

    // Taken while flag already holds its memory, so only the textures of the block below can move
    // the figure.
    const std::int64_t before = TextureMemoryInUse();
    {
        const Ref<Texture> read = Texture::FromSvg(std::string(RedOverBlueSvg), 4, 2);
        // The memory counts from the making of the texture, before its pixels are first asked for.
        EXPECT_GT(TextureMemoryInUse(), before);
        EXPECT_THAT(read->Pixels().At(0, 1), IsPixel(255, 0, 0));
        EXPECT_THAT(read->Pixels().At(3, 0), IsPixel(0, 0, 255));
        // Written before it was ever rasterised: the drawing is under what was written.
        const Ref<Texture> written = Texture::FromSvg(std::string(RedOverBlueSvg), 4, 2, false);
        const std::uint8_t green[] = {0, 255, 0, 255};
        written->WriteRegion({1, 1, 1, 1}, green);
        EXPECT_THAT(written->Pixels().At(1, 1), IsPixel(0, 255, 0));
        EXPECT_THAT(written->Pixels().At(2, 1), IsPixel(255, 0, 0));
        // One that is never used is let go without being rasterised.
        Texture::FromSvg(std::string(RedOverBlueSvg), 4, 2);
    }
    EXPECT_EQ(TextureMemoryInUse(), before);
}

TEST_F(TextureDrawing, ADrawingKeepsNoCopyOnceDrawnAndMakesItAgainWhenNeeded) {
    const auto heap = [] { return static_cast<double>(MeasureHeap().usedBytes) / (1 << 20); };
    constexpr std::string_view HalvesSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="1024">
        <rect width="1024" height="512" fill="red"/><rect y="512" width="1024" height="512" fill="blue"/></svg>)";
    const std::uint8_t green[] = {0, 255, 0, 255};
    Drawn(*Texture::FromBitmap(Bitmap::Filled(1024, 1024, Pixel(0)), false));

    const Ref<Texture> flag = Texture::FromSvg(std::string(HalvesSvg), 1024, 1024, false);
    const Ref<Texture> written = Texture::FromSvg(std::string(HalvesSvg), 1024, 1024, false);
    const double before = heap();
    EXPECT_THAT(Drawn(*flag).At(0, 1000), IsPixel(255, 0, 0));
    Drawn(*written);
    // The driver's copy of each is 4 MB.
    EXPECT_LT(heap() - before, 12) << "MB held for two drawings";
    // The texture still answers that it has pixels, since a read can rasterise the drawing again.
    EXPECT_TRUE(flag->HasPixels());
    EXPECT_THAT(flag->Pixels().At(0, 10), IsPixel(0, 0, 255));
    // This write comes after the last draw on the old context, so it must outlive that context
    // without having been sent to it.
    written->WriteRegion({0, 0, 1, 1}, green);

    // A new context has none of them: the drawing is made again, and what was written is kept.
    Graphics::Stop();
    TheWindow().RenewContext();
    Graphics::Start();
    for (const Ref<Texture>& texture : {flag, written}) {
        const Bitmap picture = Drawn(*texture);
        EXPECT_THAT(picture.At(5, 1000), IsPixel(255, 0, 0));
        EXPECT_THAT(picture.At(5, 10), IsPixel(0, 0, 255));
    }
    EXPECT_THAT(Drawn(*written).At(0, 0), IsPixel(0, 255, 0));
    EXPECT_THAT(Drawn(*flag).At(0, 0), IsPixel(0, 0, 255));
}

TEST_F(TextureDrawing, ADamagedDrawingThatStatesItsSizeIsTransparent) {
    // The same cut text that DecodeSvg refuses: with the size given by the caller there is still a
    // texture, whose pixels are clear.
    const Ref<Texture> cut = Texture::FromSvg(std::string(RedOverBlueSvg.substr(0, 90)), 4, 2);
    EXPECT_THAT(cut->Pixels().At(0, 1), IsPixel(0, 0, 0, 0));
    EXPECT_THAT(Drawn(*cut).At(0, 1), IsPixel(0, 0, 0, 0));
}

}  // namespace
}  // namespace Engine
