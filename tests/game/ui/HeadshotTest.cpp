/*
 * Checks which headshot textures are given up once more are shown than the cap allows. The fixture
 * sets up just the settings, the texture manager and the headshot manager, and Show puts up one
 * portrait and waits for its texture. The test shows four portraits in turn and looks at which
 * still have theirs.
 */
#include "engine/ui/RawImage.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/presentation/textures/TextureManager.h"
#include "game/ui/cards/HeadshotManager.h"
#include "tests/support/engine/TestAssets.h"
#include "tests/support/framework/ConnectedTest.h"

namespace Tests {
namespace {

using namespace Engine;

// Only the pieces that headshots need: the hub would show headshots of its own, and the set would be over the cap
// before the test began.
struct Headshots : ConnectedTest {
    Headshots() {
        const Handle<KW::DeviceSettings> settings = Spawn<KW::DeviceSettings>();
        settings->StartInit();
        settings->SetPerformanceSettings(KW::eDevicePerformance::LOW, Dictionary{{"MAX_HEADSHOTS", 2}});
        Spawn<KW::Frontend::TextureManager>("Textures")->Init({{"default", m_server.Url() + "content/Textures/"}});
        Spawn<Brim::HeadshotManager>("Headshots");
    }

    Handle<RawImage> Show(const std::string& name) {
        const Handle<SceneObject> portrait =
            InstantiateXml(R"(<Box><Variables image=""/><RawImage/><DD_SetHeadshot variableName="image"/></Box>)");
        portrait->GetComponent<Brim::DD_SetHeadshot>().As<KW::Frontend::UIDataDictionaryListener>()->OnVariableUpdated(
            name);
        const Handle<RawImage> image = portrait->GetComponent<RawImage>();
        EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(image->GetTexture()); }, 5)) << name;
        return image;
    }
};

TEST_F(Headshots, TheOldestMakesWayUnlessItIsKept) {
    Brim::HeadshotManager::Instance()->KeepTextureLoaded("TeamLogos/anvils", true);
    // The paths are spelt in three ways, with a leading folder, with backslashes and bare, yet
    // each has to find the same texture: anvils is kept, and beacons looked up, by the bare name.
    const Handle<RawImage> kept = Show("/Textures/TeamLogos/anvils");
    const Handle<RawImage> oldest = Show("Textures\\TeamLogos\\beacons");
    Show("TeamLogos/embers");
    EXPECT_TRUE(oldest->GetTexture());

    // Three textures were loaded under a cap of two and beacons still had its own; this fourth one
    // pushes it out.
    Show("TeamLogos/solars");
    EXPECT_TRUE(kept->GetTexture());
    EXPECT_FALSE(oldest->GetTexture());
    EXPECT_FALSE(KW::Frontend::TextureManager::Instance()->IsLoaded("TeamLogos/beacons"));
}

}  // namespace
}  // namespace Tests
