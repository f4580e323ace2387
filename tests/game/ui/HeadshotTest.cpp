#include "engine/ui/RawImage.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/presentation/textures/TextureManager.h"
#include "game/ui/cards/HeadshotManager.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;

struct Headshots : ClientTest {
    Handle<RawImage> Show(const std::string& name) {
        const Handle<SceneObject> portrait = InstantiateXml(
            R"(<Box><Variables image=""/><RawImage/><DD_SetHeadshot variableName="image"/></Box>)");
        portrait->GetComponent<Brim::DD_SetHeadshot>().As<KW::Frontend::UIDataDictionaryListener>()->OnVariableUpdated(name);
        const Handle<RawImage> image = portrait->GetComponent<RawImage>();
        EXPECT_TRUE(StepUntil([&] { return static_cast<bool>(image->GetTexture()); }, 5)) << name;
        return image;
    }
};

TEST_F(Headshots, TheOldestMakesWayUnlessItIsKept) {
    KW::DeviceSettings::Instance()->SetPerformanceSettings(KW::eDevicePerformance::LOW, Dictionary{{"MAX_HEADSHOTS", 2}});
    Brim::HeadshotManager::Instance()->KeepTextureLoaded("TeamLogos/anvils", true);
    const Handle<RawImage> kept = Show("/Textures/TeamLogos/anvils");
    const Handle<RawImage> oldest = Show("Textures\\TeamLogos\\beacons");
    Show("TeamLogos/embers");
    EXPECT_TRUE(oldest->GetTexture());

    Show("TeamLogos/solars");
    EXPECT_TRUE(kept->GetTexture());
    EXPECT_FALSE(oldest->GetTexture());
    EXPECT_FALSE(KW::Frontend::TextureManager::Instance()->IsLoaded("TeamLogos/beacons"));
}

}  // namespace
}  // namespace Tests
