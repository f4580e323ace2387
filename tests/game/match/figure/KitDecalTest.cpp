/*
 * Bakes a player number onto a 64 by 64 kit twice, once over the whole target and once over only
 * the rectangle from DecalFootprint, and expects the same pixels from both. Baked does the
 * drawing, with Kit and Number as its inputs, and a second test checks the rectangle itself at 512
 * pixels. A footprint that is too small shows as a pixel difference, one that is too large as a
 * failed size check.
 */
#include "engine/assets/Assets.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "game/match/figure/kits/LiveryCustomizer.h"
#include "tests/support/engine/GraphicsTest.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using KitDecals = GraphicsTest;

constexpr int Side = 64;

/// A kit with a different colour at every pixel, so that any pixel that a decal changes or leaves shows.
Bitmap Kit() {
    // The largest channel value is 4 * 63 = 252, so red and green stay within a byte and no two
    // pixels share the same pair.
    Bitmap bitmap = Bitmap::Filled(Side, Side, Pixel(0));
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) bitmap.At(x, y) = Pixel(4 * x, 4 * y, 128, 255);
    return bitmap;
}

/// A number of two colours, its left half unlike its right, so that a decal turned or mirrored shows.
Bitmap Number() {
    // The right half also gets alpha 200 against 255 here, so partly transparent pixels are
    // compared too.
    Bitmap bitmap = Bitmap::Filled(8, 8, Pixel(250, 20, 20, 255));
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) bitmap.At(x, y) = Pixel(20, 250, 20, 200);
    return bitmap;
}

// Copies the kit into the target first, since the number is drawn over it. The decal's values are
// set on a copy of the material, not on the loaded asset.
Bitmap Baked(const TeamParams::PlayerNumberDecal& decal, bool onlyItsPart) {
    const Ref<Texture> kit = Texture::FromBitmap(Kit());
    const Ref<Texture> number = Texture::FromBitmap(Number());
    RenderTexture target(Side, Side, 0);
    Graphics::Blit(*kit, target);
    const Ref<Material> bake = Make<Material>(*Assets::Require<Material>("Materials/BakePlayerNumber"));
    bake->SetFloat("_PlayerNumberPosX", decal.m_pos.x);
    bake->SetFloat("_PlayerNumberPosY", decal.m_pos.y);
    bake->SetFloat("_PlayerNumberRot", decal.m_rot);
    bake->SetVector("_PlayerNumberScale", {decal.m_scale, 0, 0});
    if (onlyItsPart) {
        Graphics::Blit(*number, target, *bake, DecalFootprint(decal, Side));
    } else {
        Graphics::Blit(*number, target, *bake);
    }
    return target.ReadPixels();
}

TEST_F(KitDecals, ShadedOverTheirFootprintAloneLeaveTheKitAsShadedOverTheWhole) {
    const std::pair<const char*, TeamParams::PlayerNumberDecal> cases[] = {
        {"the game's own, on the back", {.m_pos = {0.75f, 0.5f}, .m_rot = 0, .m_scale = {0.34f, 0.34f}}},
        {"turned and off the middle", {.m_pos = {0.3f, 0.7f}, .m_rot = 30, .m_scale = {0.2f, 0.4f}}},
        {"upright and narrow", {.m_pos = {0.6f, 0.25f}, .m_rot = 90, .m_scale = {0.5f, 0.1f}}},
        {"over an edge", {.m_pos = {0.95f, 0.05f}, .m_rot = -45, .m_scale = {0.3f, 0.3f}}},
        {"mirrored", {.m_pos = {0.5f, 0.5f}, .m_rot = 10, .m_scale = {-0.3f, 0.25f}}},
    };
    for (const auto& [what, decal] : cases) {
        const Bitmap whole = Baked(decal, false);
        EXPECT_EQ(Baked(decal, true).pixels, whole.pixels) << what;
        // Something was printed, or the comparison would prove nothing.
        EXPECT_NE(whole.pixels, Baked({.m_pos = {5, 5}, .m_scale = {0.3f, 0.3f}}, false).pixels) << what;
    }
}

TEST_F(KitDecals, HaveAFootprintOfTheirOwnSizeWithinTheKit) {
    // 0.34 * 512 is about 174 pixels a side, or some 30,300 in area, under the limit of 43,690.
    // The gap leaves room for a small margin.
    const Gpu::PixelRect back = DecalFootprint({.m_pos = {0.75f, 0.5f}, .m_scale = {0.34f, 0.34f}}, 512);
    EXPECT_LT(back.width * back.height, 512 * 512 / 6);
    // Half of 0.5 already carries the decal past x = 1 and below y = 0 before it is turned, so the
    // rectangle has to be cut at both edges.
    const Gpu::PixelRect edge = DecalFootprint({.m_pos = {0.95f, 0.05f}, .m_rot = 45, .m_scale = {0.5f, 0.5f}}, 512);
    EXPECT_EQ(edge.x + edge.width, 512);
    EXPECT_EQ(edge.y, 0);
    // 1e30 * 512 fits no int, so the size has to be limited before it is converted.
    const Gpu::PixelRect huge = DecalFootprint({.m_pos = {0.5f, 0.5f}, .m_scale = {1e30f, 1e30f}}, 512);
    EXPECT_EQ(huge, (Gpu::PixelRect{0, 0, 512, 512}));
}

}  // namespace
}  // namespace Tests
