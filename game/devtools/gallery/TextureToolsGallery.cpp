// The gallery's page of texture tools: one picture cropped, turned, keyed, faded and rescaled by the texture helpers,
// and written to a raw texture file and a PNG and read back the way the texture cache reads its files.

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "engine/platform/Files.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RawImage.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/textures/RawTextureLoader.h"
#include "framework/presentation/textures/TextureCache.h"
#include "framework/presentation/textures/TextureUtils.h"
#include "game/devtools/gallery/GalleryPage.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
namespace TextureUtils = KW::Frontend::TextureUtils;
namespace RawTextureLoader = KW::Frontend::RawTextureLoader;

namespace {

// The drawing in SamplePicture repeats 160 and 96 as plain numbers, so a new size must be entered
// there too.
constexpr int kWidth = 160;
constexpr int kHeight = 96;
// The square crop takes the shorter side of the picture, here the height of 96.
constexpr int kSide = kHeight;
constexpr const char* kSampleName = "gallery_texture_tools";

// The colours go into the drawing as they stand and are also parsed by ByteColor, so they must be
// written as "#RRGGBB"; a short form such as "#FFF" would not parse.
struct Kit {
    const char* ground;
    const char* mark;
    const char* bar;  ///< The width of the bar under the ball.
};
// One kit for each sample. The page keeps the default count of three, and at throws for an index
// without a kit.
constexpr std::array kKits{Kit{"#1F2C58", "#C8F53A", "12"}, Kit{"#7A1E2B", "#FFC533", "20"},
                           Kit{"#0E4D3A", "#3FA9FF", "28"}};

/// A field with a play drawn on it: nothing in it is symmetric, so every turn shows.
Bitmap SamplePicture(const Kit& kit) {
    const std::string svg = Format(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 160 96" width="160" height="96">)"
        R"(<rect width="160" height="96" fill="{0}"/>)"
        R"(<g fill="#F4F7FF" opacity="0.5"><rect x="32" width="2" height="96"/><rect x="64" width="2" height="96"/>)"
        R"(<rect x="96" width="2" height="96"/><rect x="128" width="2" height="96"/></g>)"
        R"(<path d="M20 80 L60 44 L92 56 L136 14" fill="none" stroke="{1}" stroke-width="7"/>)"
        R"(<path d="M122 10 L146 8 L140 30 Z" fill="{1}"/>)"
        R"(<circle cx="50" cy="22" r="11" fill="#F4F7FF"/><rect x="40" y="40" width="{2}" height="6" fill="#F4F7FF"/></svg>)",
        kit.ground, kit.mark, kit.bar);
    // Should the drawing fail to decode, a plain magenta picture of the same size takes its place.
    // The tools below then still get the number of pixels they are told to expect, and the failure
    // is plain to see.
    return Bitmap::DecodeSvg(svg, kWidth, kHeight).value_or(Bitmap::Filled(kWidth, kHeight, Pixel(255, 0, 255, 255)));
}

// The filled bitmap supplies the size and its pixels are then replaced, so the caller must pass
// exactly width * height of them.
Ref<Texture> Shown(const TextureUtils::Pixels& pixels, int width, int height) {
    Bitmap bitmap = Bitmap::Filled(width, height, Pixel(0));
    bitmap.pixels = pixels;
    return Texture::FromBitmap(bitmap, false);
}

using Turn = void (*)(TextureUtils::Pixels&, int);

/// "#RRGGBB" as the helpers read a colour: each channel lands on its byte when scaled back to 255.
Color ByteColor(std::string_view hex) {
    const auto channel = [hex](int at) {
        // For "1F" this gives (31 + 0.5) / 255, and scaling back gives about 31.5, which cuts to
        // 31. Without the half, a rounding error could land just under 31 and cut to 30, and the
        // keyed colour would miss the picture's.
        return (static_cast<float>(std::stoi(std::string(hex.substr(at, 2)), nullptr, 16)) + 0.5f) / 255;
    };
    return Color(channel(1), channel(3), channel(5), 1);
}

}  // namespace

/// Each sample draws the picture in another club's colours and runs every tool on it again.
class TextureToolsGallery final : public GalleryPage {
    void ShowSample(int index, UIDataDictionary& variables) override {
        const Kit& kit = kKits.at(index);
        const Bitmap source = SamplePicture(kit);
        Show("Source", Texture::FromBitmap(source, false));

        const TextureUtils::Pixels square = TextureUtils::CropToSquare(source.pixels, kWidth, kHeight);
        Show("Square", Shown(square, kSide, kSide));
        const auto turned = [&square](Turn turn) {
            // A copy for each turn, because the helpers change the pixels in place. Every result
            // thus starts from the upright square and not from the turn before it.
            TextureUtils::Pixels pixels = square;
            turn(pixels, kSide);
            return Shown(pixels, kSide, kSide);
        };
        Show("Mirrored", turned(&TextureUtils::Mirror));
        Show("Flipped", turned(&TextureUtils::Flip));
        Show("Turned90", turned(&TextureUtils::Rotate90));
        // Rotate180 needs no side length, so the lambda takes the second argument and drops it to
        // fit the Turn type.
        Show("Turned180", turned([](TextureUtils::Pixels& pixels, int) { TextureUtils::Rotate180(pixels); }));
        Show("Turned270", turned(&TextureUtils::Rotate270));
        Show("Cropped", Shown(TextureUtils::CropImage(source.pixels, kWidth, kHeight, 96, 48), 96, 48));

        // Keying, fading and scaling change the texture they are given, so each gets one of its
        // own made from the untouched source.
        const Ref<Texture> keyed = Texture::FromBitmap(source, false);
        TextureUtils::ConvColorToAlpha(keyed, ByteColor(kit.ground), true);
        Show("Keyed", keyed);
        const Ref<Texture> faded = Texture::FromBitmap(source, false);
        TextureUtils::SetAlpha(faded, 0.4f);
        Show("Faded", faded);

        // Small enough that the way of sampling shows, and drawn large without smoothing.
        for (const auto& [part, bilinear] : {std::pair{"Point", false}, {"Bilinear", true}}) {
            // The scaled texture comes out at 160 / 8 = 20 by 96 / 8 = 12 pixels.
            const Ref<Texture> scaled = Texture::FromBitmap(source, false);
            if (bilinear)
                TextureUtils::ScaleWithBilinearSampling(scaled, kWidth / 8, kHeight / 8);
            else
                TextureUtils::ScaleWithPointSampling(scaled, kWidth / 8, kHeight / 8);
            scaled->SetFilter(Texture::eFilter::Point);
            Show(part, scaled);
        }
        Show("Solid", TextureUtils::CreateTexture(8, 8, ByteColor(kit.mark)));

        // These texts must be set before WriteAndReadBack, which may put an error in raw_state
        // straight away; set afterwards, they would hide it.
        variables.SetVariables({{"memory", Format("About {0} bytes in memory",
                                                  TextureUtils::EstimateMemorySize(Texture::FromBitmap(source, true)))},
                                {"raw_state", "Reading the raw file back..."},
                                {"png_state", ""}});
        WriteAndReadBack(source, variables);
    }

    /// The raw file loads as the texture cache loads its own: on a worker, with no decoding.
    void WriteAndReadBack(const Bitmap& source, UIDataDictionary& variables) {
        const auto raw = KW::Frontend::TextureCache::PathOf(kSampleName, ".etc2");
        const auto png = KW::Frontend::TextureCache::PathOf(kSampleName, ".png");
        // Both paths are needed to go on. Leaving here starts no load, so the message stays until
        // the next sample.
        if (!raw || !png) return variables.SetVariable("raw_state", "The texture cache has no folder here.");
        const Ref<Texture> texture = Texture::FromBitmap(source, false);
        // Either write may throw. The error ends up as text on the page, and the steps that read
        // the files back are skipped.
        try {
            TextureUtils::SaveRawTexture(*raw, texture);
            TextureUtils::WriteToDisk(*png, texture);
        } catch (const std::exception& error) {
            return variables.SetVariable("raw_state", Format("Could not write the files: {0}", error.what()));
        }
        ReadBackRendered(texture, variables);
        const std::optional<std::string> written = ReadFile(*png);
        const std::optional<Bitmap> decoded = written ? Bitmap::Decode(*written) : std::nullopt;
        if (decoded) Show("FromPng", Texture::FromBitmap(*decoded, false));
        // The size can be read without a further check: decoded has a value only when the file was
        // read, so written has one too.
        variables.SetVariable("png_state",
                              decoded ? Format("{0} bytes of PNG", written->size()) : "The PNG is unreadable.");
        // The load is only started here, and Update picks up its result. A new sample replaces the
        // job, so a result still on its way for the previous one is not shown.
        m_job = RawTextureLoader::LoadTexture(*raw);
    }

    /// Drawn into a render texture of the 16-bit format that the device offers, then read back from it.
    void ReadBackRendered(const Ref<Texture>& texture, UIDataDictionary& variables) const {
        const auto format = TextureUtils::GetRenderTexFormat16();
        const auto rendered = Make<RenderTexture>(kWidth, kHeight, 24, format);
        Graphics::Blit(*texture, *rendered);
        Show("Rendered", TextureUtils::ToTexture2D(*rendered));
        variables.SetVariable("render_format", format == eTextureFormat::RGB565     ? "5-6-5"
                                               : format == eTextureFormat::ARGB1555 ? "1-5-5-5"
                                                                                    : "full-colour");

        // The suffix keeps this file apart from the PNG written from the source, which is read
        // back after this method returns.
        const auto png = KW::Frontend::TextureCache::PathOf(std::string(kSampleName) + "_rendered", ".png");
        if (!png) return;
        TextureUtils::SaveToPNG(*rendered, *png);
        const std::optional<std::string> written = ReadFile(*png);
        const std::optional<Bitmap> decoded = written ? Bitmap::Decode(*written) : std::nullopt;
        if (decoded) Show("RenderedPng", Texture::FromBitmap(*decoded, false));
        variables.SetVariable("render_png", decoded ? Format("{0} bytes", written->size()) : "unreadable");
        rendered->Release();
    }

    void Update() override {
        // Asked every frame, so the page never waits for the file; with no job, or one still
        // running, there is nothing to do.
        if (!m_job || m_job->IsBusy) return;
        const auto variables = GetComponent<UIDataDictionary>();
        // On failure the image keeps what it showed before, and the text alone tells of it.
        if (m_job->IsSuccess) Show("FromRaw", m_job->Texture);
        variables->SetVariable(
            "raw_state", m_job->IsSuccess ? "Read back from the raw file" : "The raw file could not be read back.");
        // Dropping the finished job makes sure its result is reported once and not on every frame.
        m_job = nullptr;
    }

    void Show(std::string_view part, const Ref<Texture>& texture) const {
        // Every image of that name gets the texture. A name that no image has is passed over
        // without an error, so a missing picture points to a name that differs between page and
        // code.
        for (const auto& image : GetComponentsInChildren<RawImage>(true)) {
            if (image->GetSceneObject()->Name() == part) image->SetTexture(texture);
        }
    }

    // Set from the start of a load until Update has reported its result, and null otherwise.
    Ref<RawTextureLoader::LoadJob> m_job;
};
ENGINE_REGISTER(TextureToolsGallery);

}  // namespace Brim
