/*
 * Follows textures from a server, the built-in assets or the cache folder to the manager and the
 * images that show them. Most tests give the manager a server address through Init, queue the
 * server's answers, call Fetch and then look at the texture, the cached files or the requests that
 * were sent. Pictures are told apart by their width, so each source uses its own. The cache folder
 * and saved preferences outlive a restart of the engine, and several tests use that to show what
 * was remembered.
 */
#include "framework/presentation/textures/TextureManager.h"

#include "engine/core/ScopeGuard.h"
#include "engine/core/Time.h"
#include "engine/net/Workers.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/presentation/textures/RawTextureHeader.h"
#include "framework/presentation/textures/SkinningParams.h"
#include "tests/support/engine/CannedHttpServer.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/FrameworkTest.h"
#include "tests/support/framework/TestServer.h"

namespace {

using namespace Engine;
using namespace KW::Frontend;
using std::filesystem::exists;
using Managed = Ref<TextureManager::ManagedTexture>;

std::string Png(int width) { return Bitmap::Filled(width, 2, Pixel(255)).EncodePng(); }

// The pixel data takes four bytes for each pixel, so dataSize fits when it is width * height * 4.
// Passing another size makes a damaged file on purpose.
std::string RawFile(std::int16_t width, std::int16_t height, int dataSize) {
    return RawTextureHeader{width, height}.Write() + std::string(dataSize, 'x');
}

class TextureManagerTest : public Tests::FrameworkTest {
protected:
    // Waits for decoding and downloads before every frame, so a result depends on the number of
    // steps and not on how fast the threads ran.
    void StepFrame() override {
        Workers::WaitForAll();
        HttpExchange::WaitForAll(std::chrono::seconds(30));
        FrameworkTest::StepFrame();
    }

    void Relaunch(const std::string& url, const std::vector<TextureManager::TexturePathVersion>& versions = {}) {
        // The restart takes the old manager with it, so a new one must be spawned before Init.
        // Files already cached stay on disk.
        RestartEngine();
        m_manager = Spawn<TextureManager>();
        m_manager->Init({{"default", url}}, {}, versions);
    }

    Managed Fetch(const std::string& name, bool refCounted = false) {
        // Shared with the callback, which may still be called after this function has given up
        // waiting.
        const auto answer = std::make_shared<Managed>();
        m_manager->Load(name, "", refCounted, TextureManager::OnTextureLoaded::Unowned([answer](const Managed& loaded) {
                            *answer = loaded;
                        }));
        // A failed load answers too, with a managed texture whose Texture is empty. Callers must
        // check that before they use it.
        EXPECT_TRUE(StepUntil([&] { return bool(*answer); })) << name;
        return *answer;
    }

    static std::filesystem::path Cached(const std::string& file) { return TextureCache::Folder() / file; }
    static void Cache(const std::string& file, const std::string& bytes) {
        ASSERT_TRUE(TextureCache::Save(Cached(file), bytes));
    }

    Tests::CannedHttpServer m_cdn;
    Handle<TextureManager> m_manager = Spawn<TextureManager>();
};

TEST_F(TextureManagerTest, FetchesFromTheLocalServerAndThenFromTheCache) {
    TestServer server;
    // The space, the # and the ? have a meaning in a URL, so this file is found only if the name
    // is escaped in the request.
    ASSERT_TRUE(WriteFileAtomically(server.DataDir() / "Content/Textures/Packs/Gold #1?.png", Png(8)));
    ASSERT_TRUE(WriteFileAtomically(server.DataDir() / "Content/Textures/Packs/Raw.etc2", RawFile(3, 1, 12)));

    // The first round downloads and then kills the server. The second has the same address with
    // nothing behind it, so both pictures can come only from the cache.
    for (const bool isCached : {false, true}) {
        Relaunch(server.Url() + "content/Textures/");
        EXPECT_EQ(m_manager->IsTextureAvailableLocally("Packs/Gold #1?"), isCached);
        EXPECT_EQ(Fetch("Packs/Gold #1?")->Texture->Width(), 8);
        EXPECT_EQ(Fetch("Packs/Raw")->Texture->Width(), 3);
        EXPECT_FALSE(m_manager->IsBusy());
        if (server.IsRunning()) server.Kill();
    }
}

TEST_F(TextureManagerTest, BuiltInArtWaitsOnlyForInit) {
    const char* svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="8"><rect width="9" height="8"/></svg>)";
    Tests::WriteAsset("Textures/Crests/Test.svg", svg);
    Tests::WriteAsset("Art/Test.svg", svg);
    m_manager->GetDefinition("Crests/Test");
    Step(2);
    // Before Init the manager does not look anywhere, not even among the built-in assets, however
    // many frames pass.
    EXPECT_EQ(m_manager->GetBusyTextureSummary(), "Crests/Test:UNKNOWN:UNLOADED,");

    m_manager->Init({});
    EXPECT_EQ(Fetch("Crests/Test")->Texture->Width(), 16);
    // The result tells whether the texture was already loaded: the first call loads it and the
    // second finds it.
    EXPECT_FALSE(m_manager->Load("../Art/Test", "", false, {}));
    EXPECT_TRUE(m_manager->Load("../Art/Test", "", false, {}));
}

TEST_F(TextureManagerTest, ANameThatLeavesTheCacheIsMissing) {
    m_manager->Init({{"default", m_cdn.Url()}});
    // A real picture just outside the cache folder. If a name could climb out, Fetch would return
    // it instead of nothing.
    const std::filesystem::path outside = DataFolder() / "Secret.png";
    ASSERT_TRUE(WriteFileAtomically(outside, Png(4)));

    // Covers climbing out directly and from a subfolder, an empty name, an absolute path and a
    // name with a zero byte, which needs the explicit length to survive.
    for (const std::string& name : {std::string("../Secret"), std::string("a/../../Secret"), std::string(),
                                    (DataFolder() / "Secret").string(), std::string("a\0b", 3)}) {
        EXPECT_FALSE(Fetch(name)->Texture) << name;
        m_manager->AddTexture(name, Png(5), ".png");
        m_manager->BlockTexture(name, 1);
    }
    // Adding and blocking under these names must neither overwrite nor delete the file outside,
    // and none of the names may reach the server.
    EXPECT_EQ(ReadFile(outside), Png(4));
    EXPECT_TRUE(m_cdn.Requests().empty());
}

TEST_F(TextureManagerTest, ACorruptFileIsDroppedAndFetchedAgain) {
    m_manager->Init({{"default", m_cdn.Url()}});
    // Each file is damaged in its own way. Huge claims about 4.29 billion bytes, more than a
    // signed 32-bit size can hold, and has 4. Negative is the subtle one: -1 * -1 * 4 is 4,
    // exactly the data it has, so comparing sizes alone would accept it. Short is one byte below
    // the 16 it needs.
    const std::pair<std::string, std::string> files[] = {
        {"Torn.png", Png(64).substr(0, 50)},     {"Text.jpg", "<html>"},
        {"Huge.etc2", RawFile(32767, 32767, 4)}, {"Negative.etc2", RawFile(-1, -1, 4)},
        {"Short.etc2", RawFile(2, 2, 15)},       {"Version.etc2", "\2" + RawFile(1, 1, 4).substr(1)},
    };
    for (const auto& [file, bytes] : files) {
        Cache(file, bytes);
        const std::string name = file.substr(0, file.find('.'));
        EXPECT_FALSE(Fetch(name)->Texture) << file;
        EXPECT_FALSE(exists(Cached(file))) << file;
        // Queued only after the damaged file has failed and gone, so the second fetch has to come
        // from the server.
        m_cdn.Answer(200, RawFile(1, 1, 4));
        EXPECT_TRUE(Fetch(name)->Texture) << file;
    }
}

TEST_F(TextureManagerTest, RetriesFiveTimesAndThenOnlyForAnotherServer) {
    m_manager->Init({{"default", m_cdn.Url()}, {"league", m_cdn.Url() + "league/"}});
    for (int i = 0; i < 9; ++i) m_cdn.Answer(503);
    EXPECT_FALSE(Fetch("Pack")->Texture);
    // The waits between the tries add up to about 15 s on the engine's clock.
    EXPECT_NEAR(Time::Now(), 15, 1);
    EXPECT_FALSE(Fetch("Pack")->Texture);
    // Counted after both fetches, so the second one is held to the same total.
    EXPECT_EQ(m_cdn.Requests().size(), 9);

    // Another server has not been asked yet, so the search opens again, and the tenth request goes
    // to that server's address.
    m_manager->PrefetchTexture("Pack", "league");
    ASSERT_TRUE(StepUntil([&] { return !m_manager->IsBusy(); }));
    EXPECT_EQ(m_cdn.Requests().at(9).target, "/league/Pack.etc2");
}

TEST_F(TextureManagerTest, AHalfSizePhoneAsksForTheSmallFileFirstAndCachesItInTheFullOnesPlace) {
    const auto settings = Spawn<KW::DeviceSettings>();
    settings->StartInit();
    settings->SetPerformanceSettings(KW::eDevicePerformance::LOW, std::nullopt);
    // The rest of the test means nothing unless these settings really turn on the half-size files.
    ASSERT_TRUE(KW::DeviceSettings::HalfResCDN());
    m_manager->Init({{"default", m_cdn.Url()}});

    // One answer for each name that is tried. A 404 moves straight on to the next name, and after
    // the fourth the texture is missing.
    for (int i = 0; i < 4; ++i) m_cdn.Answer(404);
    EXPECT_FALSE(Fetch("Packs/Pack")->Texture);
    std::vector<std::string> targets;
    for (const auto& request : m_cdn.Requests()) targets.push_back(request.target);
    EXPECT_EQ(targets, (std::vector<std::string>{"/HALF_RES/Packs/Pack.etc2", "/Packs/Pack.etc2", "/Packs/Pack.jpg",
                                                 "/Packs/Pack.png"}));

    m_cdn.Answer(200, RawFile(1, 1, 4));
    EXPECT_TRUE(Fetch("Half")->Texture);
    EXPECT_EQ(m_cdn.Requests().back().target, "/HALF_RES/Half.etc2");
    // The small file is stored under the plain name, so a later lookup finds it without knowing
    // which size was fetched.
    EXPECT_TRUE(exists(Cached("Half.etc2")));
}

TEST_F(TextureManagerTest, UnloadsAllButTheReferencedAndTheCritical) {
    for (const char* file : {"Held.png", "Critical.png", "Plain.png"}) Cache(file, Png(4));
    std::optional<bool> found;
    // The analyser supposes that a live handle may hold a null pointer, which no handle does.
    // NOLINTNEXTLINE(clang-analyzer-core.CallAndMessage)
    m_manager->Init({}, {"Critical"}, {}, {m_manager, [&](bool all) { found = all; }});
    // No step has run since Init, so the callback has already been called by the time Init
    // returns.
    EXPECT_EQ(found, true);

    Managed held = Fetch("Held", true);
    Fetch("Critical");
    // Keeps the texture object but not the managed entry, so that its destruction can be seen
    // after the unload.
    const Ref<Texture> plain = Fetch("Plain")->Texture;
    m_manager->UnloadAllTextures();
    EXPECT_TRUE(plain->IsDestroyed());
    EXPECT_TRUE(m_manager->IsLoaded("Held"));

    held = nullptr;
    // Letting go of the last reference does not unload anything by itself; it only leaves the
    // texture open to the next UnloadAllTextures.
    EXPECT_TRUE(m_manager->IsLoaded("Held"));
    m_manager->UnloadAllTextures();
    EXPECT_FALSE(m_manager->IsLoaded("Held"));
    EXPECT_TRUE(m_manager->IsLoaded("Critical"));
}

TEST_F(TextureManagerTest, ABlockOutlastsADownloadAndARestart) {
    m_manager->Init({{"default", m_cdn.Url()}});
    m_cdn.Answer(200, RawFile(1, 1, 4));
    m_manager->PrefetchTexture("Rude");
    // The block arrives while the download is still under way, and the finished file must not get
    // past it.
    m_manager->BlockTexture("Rude", 1);
    Step(5);
    EXPECT_FALSE(Fetch("Rude")->Texture);
    // The block has to be on disk before the restart, or the new manager could not know of it.
    ASSERT_TRUE(Preferences::Save());

    Relaunch(m_cdn.Url());
    // With an answer waiting, an empty result can only be due to the block. No other answer is
    // queued later, so the blocked fetch must leave this one for the last fetch.
    m_cdn.Answer(200, RawFile(1, 1, 4));
    EXPECT_FALSE(Fetch("Rude")->Texture);
    // The block was for one day, and this is one second more than that.
    Time::Skip(86401);
    Relaunch(m_cdn.Url());
    EXPECT_TRUE(Fetch("Rude")->Texture);
}

TEST_F(TextureManagerTest, ExpiresFilesByAgeAndVersion) {
    // The fixture's manager makes way for one that carries an expiry rule of its own for the News
    // folder.
    m_manager->GetSceneObject()->DestroyImmediate();
    m_manager = Tests::InstantiateXml(R"(
        <Object><TextureManager><folderExpiry><Rule folder="/News" expiryInDays="1"/></folderExpiry></TextureManager></Object>)")
                    ->GetComponent<TextureManager>();
    // The first Init records version 1 for both folders, which the next one is compared with.
    m_manager->Init({}, {}, {{"Packs/", 1}, {"Cards/", 1}});
    for (const char* file : {"News/a.png", "Packs/a.jpg", "Cards/a.etc2"}) Cache(file, "x");

    Time::Skip(2 * 86400);
    // News is two days old under a limit of one day, and Packs has moved to version 2, so both
    // files go. Cards is as old but has the same version and no rule, so it stays.
    m_manager->Init({}, {}, {{"Packs/", 2}, {"Cards/", 1}});
    EXPECT_FALSE(exists(Cached("News/a.png")));
    EXPECT_FALSE(exists(Cached("Packs/a.jpg")));
    EXPECT_TRUE(exists(Cached("Cards/a.etc2")));

    Time::Skip(6 * 86400);
    m_manager->Init({});
    // After eight days in all the file goes, although no rule names its folder: there is a general
    // age limit too.
    EXPECT_FALSE(exists(Cached("Cards/a.etc2")));
}

TEST_F(TextureManagerTest, WhatNoServerHadIsLookedForOnceTheServerIsKnown) {
    TestServer server;
    ASSERT_TRUE(WriteFileAtomically(server.DataDir() / "Content/Textures/Skins/Night.png", Png(8)));
    m_manager->Init({{"default", ""}});
    m_manager->PrefetchTexture("Skins/Night");
    ASSERT_TRUE(StepUntil([&] { return !m_manager->IsBusy(); }));
    EXPECT_FALSE(Fetch("Skins/Night")->Texture);

    // The new address clears the earlier miss, so the same name is searched for again.
    m_manager->Init({{"default", server.Url() + "content/Textures/"}});
    EXPECT_EQ(Fetch("Skins/Night")->Texture->Width(), 8);
    // The same server again does not ask again for what it lacked.
    EXPECT_FALSE(Fetch("Skins/Gone")->Texture);
    m_manager->Init({{"default", server.Url() + "content/Textures/"}});
    EXPECT_FALSE(m_manager->IsBusy());
}

TEST_F(TextureManagerTest, SkinTexturesAreFetchedAhead) {
    m_manager->Init({{"default", m_cdn.Url()}});
    *SkinningParams::g_programTextures = {"banner"};
    List skins;
    // Three skins with one value give two textures. winter_banner ends in a listed program
    // texture, so its prefix becomes a folder under Programs, while Skins/Snow appears just once.
    for (const char* id : {"banner", "winter_banner", "background"})
        skins.Add(Dictionary{{"id", id}, {"value", "Snow"}});
    Spawn<SkinningParams>()->ReadGameData({{"image", skins}});
    EXPECT_EQ(m_manager->GetBusyTextureSummary(), "Programs/winter/Snow:UNKNOWN:UNLOADED,Skins/Snow:UNKNOWN:UNLOADED,");
}

TEST_F(TextureManagerTest, APreparedPictureIsDecodedAheadAndLoadsAsItsFileWould) {
    // Only a game that draws decodes ahead.
    static Window window({.offscreen = true});
    Graphics::Start();
    // Restarts the engine first, so that its textures are gone before the graphics they belong to
    // are stopped.
    const ScopeGuard stop([this] {
        RestartEngine();
        Graphics::Stop();
    });
    m_manager->Init({{"default", m_cdn.Url()}});
    Bitmap ramp = Bitmap::Filled(12, 6, Pixel(0));
    // Every pixel differs, in alpha as well, so a swapped row, column or channel would show. The
    // largest values are 220 and 200 and the smallest alpha is 156, all within a byte.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 12; ++x) ramp.At(x, y) = Pixel(20 * x, 40 * y, 7, 255 - 9 * x);
    // The etc2 and jpg names are tried first and refused, so the picture arrives as the png.
    m_cdn.Answer(404);
    m_cdn.Answer(404);
    m_cdn.Answer(200, ramp.EncodePng());
    m_manager->PrepareTexture("Skins/Ramp");
    ASSERT_TRUE(StepUntil([&] { return !m_manager->IsBusy(); }));
    ASSERT_TRUE(exists(Cached("Skins/Ramp.png")));
    // Decoded while nothing asked for it: the file is not read again.
    Workers::WaitForAll();
    // With the file gone, the fetch can succeed only from the copy decoded ahead.
    std::filesystem::remove(Cached("Skins/Ramp.png"));
    const Ref<Texture> loaded = Fetch("Skins/Ramp")->Texture;
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->RawData(), Texture::FromBitmap(ramp)->RawData()) << "the pixels and every smaller level";

    Cache("Skins/Torn.png", ramp.EncodePng().substr(0, 50));
    m_manager->PrepareTexture("Skins/Torn");
    EXPECT_FALSE(Fetch("Skins/Torn")->Texture);
    EXPECT_FALSE(exists(Cached("Skins/Torn.png"))) << "a damaged file is dropped, to be fetched again";
}

TEST_F(TextureManagerTest, AManagedImageShowsItsDefaultUntilTheTextureIsReady) {
    Tests::WriteAsset("Art/Default.png", Png(2));
    // This file only lets the path pass the check made when the object is loaded. The texture
    // shown comes from the server's answer.
    Tests::WriteAsset("Content/Textures/Late.png", Png(6));
    m_manager->Init({{"default", m_cdn.Url()}});
    m_cdn.Answer(200, RawFile(6, 2, 48));
    const auto object = Tests::InstantiateXml(R"(
        <Object>
          <RectTransform/><Engine.RawImage/><AspectRatioFitter/>
          <ManagedRawImage path="\Textures\Late" defaultTexture="Art/Default" onlySetIfImageReady="true"/>
        </Object>)");
    const auto shownWidth = [&] { return object->GetComponent<RawImage>()->GetTexture()->Width(); };
    ASSERT_TRUE(StepUntil([&] { return m_manager->IsLoaded("Late"); }));
    // The texture is loaded, but it was not ready when the image was enabled, so the image keeps
    // its default until it is enabled again.
    EXPECT_EQ(shownWidth(), 2);

    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(shownWidth(), 6);
    // The fitter follows the new texture, which is 6 by 2.
    EXPECT_EQ(object->GetComponent<AspectRatioFitter>()->AspectRatio(), 3);
    object->SetActive(false);
    EXPECT_EQ(shownWidth(), 2);
    EXPECT_ANY_THROW(Tests::InstantiateXml(R"(<Object><ManagedRawImage path="Misspelt"/></Object>)"));
}

TEST_F(TextureManagerTest, AManagedImageShowsAPrivateCopyUntilItIsDisabled) {
    Tests::WriteAsset("Art/Default.png", Png(2));
    Tests::WriteAsset("Textures/Crest.png", Png(4));
    m_manager->Init({{"default", m_cdn.Url()}});
    const auto object = Tests::InstantiateXml(R"(
        <Object><RectTransform/><Engine.RawImage/>
          <ManagedRawImage path="Textures/Crest" defaultTexture="Art/Default" instanceManagedTextures="true"/>
        </Object>)");
    const auto shown = [&] { return object->GetComponent<RawImage>()->GetTexture(); };
    // No step is needed: a built-in texture is loaded while the object is being made.
    ASSERT_TRUE(m_manager->IsLoaded("Crest"));
    const Ref<Texture> copy = shown();
    EXPECT_EQ(copy->Width(), 4);
    // The image shows its own copy, not the texture that the manager shares with others.
    EXPECT_NE(copy, m_manager->GetDefinition("Crest")->m_texture);

    object->SetActive(false);
    // Disabling destroys the copy, which belongs to the image, and leaves the shared texture
    // alone.
    EXPECT_TRUE(copy->IsDestroyed());
    EXPECT_FALSE(m_manager->GetDefinition("Crest")->m_texture->IsDestroyed());
    EXPECT_EQ(shown()->Width(), 2);
}

TEST_F(TextureManagerTest, AManagedImageKeepsItsDefaultWhenTheTextureIsFoundNowhere) {
    Tests::WriteAsset("Art/Default.png", Png(2));
    Tests::WriteAsset("Content/Textures/Gone.png", Png(6));
    m_manager->Init({{"default", m_cdn.Url()}});
    const auto object = Tests::InstantiateXml(R"(
        <Object><RectTransform/><Engine.RawImage/><ManagedRawImage path="Gone" defaultTexture="Art/Default"/></Object>)");
    ASSERT_TRUE(StepUntil([&] { return !m_manager->IsBusy(); }));
    // A file under Content satisfies the path check but is not a place the manager loads from, so
    // the search ends as missing.
    EXPECT_EQ(m_manager->GetDefinition("Gone")->m_location, TextureManager::eLocation::MISSING);
    EXPECT_EQ(object->GetComponent<RawImage>()->GetTexture()->Width(), 2);
}

}  // namespace
