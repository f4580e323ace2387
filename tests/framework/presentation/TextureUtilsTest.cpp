/*
 * Exercises raw and PVR texture loading, pixel operations and the graphics extension query against
 * results small enough to work out by hand. Greys builds the bitmaps and Pvr builds synthetic
 * headers. The raw file is saved first, then loaded by queued jobs that finish on workers while
 * the test steps. The extension tests give a FakeAndroid its answers before spawning GLExtManager.
 */
#include "framework/presentation/textures/TextureUtils.h"

#include "engine/net/Workers.h"
#include "framework/core/AnalyticsRelay.h"
#include "framework/presentation/textures/GLExtManager.h"
#include "framework/presentation/textures/RawTextureLoader.h"
#include "tests/support/engine/Required.h"
#include "tests/support/framework/FakeAndroid.h"
#include "tests/support/framework/FrameworkTest.h"

namespace {

using namespace Engine;
using namespace KW::Frontend;

using TextureUtilsTest = Tests::FrameworkTest;

TextureUtils::Pixels Greys(std::initializer_list<int> levels) {
    TextureUtils::Pixels pixels;
    for (const int level : levels) pixels.emplace_back(level);
    return pixels;
}

// The header is 13 words of 4 bytes, 52 in all, with side used for both dimensions.
// bytesAfterHeader covers metadata and pixels together, whatever metadataSize claims, so the two
// can be made to disagree.
std::string Pvr(std::uint32_t side, std::uint32_t metadataSize, int bytesAfterHeader) {
    const std::uint32_t header[13] = {0x03525650, 0, 22, 0, 0, 0, side, side, 1, 1, 1, 1, metadataSize};
    return std::string(reinterpret_cast<const char*>(header), sizeof header) + std::string(bytesAfterHeader, 'x');
}

TEST_F(TextureUtilsTest, RawFilesLoadInTurnOnWorkers) {
    const auto file = DataFolder() / "New/Pack.etc2";
    TextureUtils::SaveRawTexture(file, Make<Texture>(256, 256, eTextureFormat::ETC2_RGB));
    // The explicit length of 9 keeps the zero bytes; from the literal alone the string would end
    // after its first byte.
    EXPECT_EQ(Tests::Required(ReadFile(file), "the saved file").substr(0, 9), std::string("\1\0\1\0\1\x2D\0\1\0", 9));

    std::vector<Ref<RawTextureLoader::LoadJob>> jobs;
    // The first eight jobs fill the reading slots, so the other three can start only once jobs for
    // the absent path have failed and given theirs up.
    for (int i = 0; i < 11; ++i) jobs.push_back(RawTextureLoader::LoadTexture(i < 8 ? DataFolder() / "None" : file));
    EXPECT_EQ(jobs[7]->LoadProgress, RawTextureLoader::LoadJob::eProgress::Reading);
    EXPECT_EQ(jobs[8]->LoadProgress, RawTextureLoader::LoadJob::eProgress::WaitingForSlot);
    ASSERT_TRUE(StepUntil([&] {
        Workers::WaitForAll();
        return !jobs.back()->IsBusy;
    }));
    EXPECT_FALSE(jobs.front()->IsSuccess);
    // Half a byte a pixel gives 256 * 256 / 2 = 32768, and a third more for the mip levels makes
    // 43690 after truncation.
    EXPECT_EQ(TextureUtils::EstimateMemorySize(jobs.back()->Texture), 43690);
}

TEST_F(TextureUtilsTest, PvrFilesNeedAllTheirData) {
    EXPECT_EQ(TextureUtils::CreateTextureFromPvrData(Pvr(4, 4, 20))->Format(), eTextureFormat::ETC2_RGB);
    // A 4x4 ETC2 block takes 8 bytes. In turn: 4 + 8 bytes needed but 11 there, a metadata size
    // that would wrap a 32-bit sum, a side whose square overflows 32 bits, and a header one byte
    // short of 52.
    for (const std::string& file :
         {Pvr(4, 4, 11), Pvr(4, 0xFFFFFFFF, 8), Pvr(0x80000000, 0, 8), Pvr(4, 0, 8).substr(0, 51)})
        EXPECT_FALSE(TextureUtils::CreateTextureFromPvrData(file));
}

TEST_F(TextureUtilsTest, CropsTurnsAndScales) {
    EXPECT_EQ(TextureUtils::CropToSquare(Greys({1, 2, 3, 4, 5, 6, 7, 8}), 4, 2), Greys({2, 3, 6, 7}));
    EXPECT_EQ(TextureUtils::CropImage(Greys({1, 2, 3, 4, 5, 6, 7, 8}), 2, 4, 1, 4), Greys({2, 4, 6, 0}));

    for (const auto& [turn, expected] : {std::pair{&TextureUtils::Mirror, Greys({2, 1, 4, 3})},
                                         {&TextureUtils::Flip, Greys({3, 4, 1, 2})},
                                         {&TextureUtils::Rotate270, Greys({4, 2, 3, 1})}}) {
        TextureUtils::Pixels pixels = Greys({1, 2, 3, 4});
        turn(pixels, 2);
        EXPECT_EQ(pixels, expected);
    }

    const auto texture = Texture::FromBitmap({2, 1, Greys({0, 200})});
    // Samples fall at x * (2 - 1) / 4 in the source, so 0, 0.25, 0.5 and 0.75 of the way to 200
    // give 0, 50, 100 and 150.
    TextureUtils::ScaleWithBilinearSampling(texture, 4, 2);
    EXPECT_EQ(texture->Pixels().pixels, Greys({0, 50, 100, 150, 0, 50, 100, 150}));
    TextureUtils::ScaleWithPointSampling(texture, 2, 1);
    EXPECT_EQ(texture->Pixels().pixels, Greys({0, 100}));
}

TEST_F(TextureUtilsTest, ReportsThePhonesCompressionFamily) {
    Tests::FakeAndroid& phone = Tests::FakeAndroid::Install();
    phone.answers["isETC1Supported"] = true;
    // Both families are listed, and PVRTC takes precedence.
    phone.answers["glGetString"] = "GL_EXT_texture_compression_s3tc GL_IMG_texture_compression_pvrtc";
    EXPECT_EQ(Spawn<GLExtManager>()->GetTextureCompression(), GLExtManager::eTexCompression::PVR);
    EXPECT_TRUE(GLExtManager::Instance()->SupportsETC1());
}

TEST_F(TextureUtilsTest, ADriverWithOnly3DCIsReportedAsDXTAndLogsEachExtension) {
    Tests::FakeAndroid& phone = Tests::FakeAndroid::Install();
    phone.answers["isETC1Supported"] = false;
    phone.answers["reqGlEsVersion"] = 3 << 16;
    // The double space yields an empty name between the two, which is logged under an empty key.
    phone.answers["glGetString"] = "GL_AMD_compressed_3DC_texture  GL_OES_depth24";
    const Handle<GLExtManager> manager = Spawn<GLExtManager>();
    EXPECT_EQ(manager->GetTextureCompression(), GLExtManager::eTexCompression::DXT);

    Dictionary logged;
    const auto listener = Make<Object>();
    KW::AnalyticsRelay::OnLog().Add(listener.Get(), [&](const std::string& id, const Dictionary& parameters) {
        if (id == "gl_extensions") logged = parameters;
    });
    manager->LogToBI();
    EXPECT_EQ(logged.Get("gles_ver"), Value(3));
    EXPECT_EQ(logged.Get("tex_comp"), Value("DXT"));
    EXPECT_EQ(logged.Get("supports_etc1"), Value(false));
    for (const std::string_view extension : {"GL_AMD_compressed_3DC_texture", "", "GL_OES_depth24"})
        EXPECT_EQ(logged.Get(extension), Value("true")) << extension;
}

}  // namespace
