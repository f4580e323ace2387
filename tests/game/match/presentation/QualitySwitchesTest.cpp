/*
 * Loads small interface layouts and checks the components that switch others on or off by device
 * settings, and the binders that move objects between layers by variable. The first test goes
 * through the states in order: no settings known, settings arriving late, settings changed
 * afterwards. The second sets variables and reads the layers at once, without a step.
 */
#include "engine/assets/LayerNames.h"
#include "engine/render/Camera.h"
#include "framework/core/device/DeviceSettings.h"
#include "tests/framework/frontend/BindingTest.h"

namespace Tests {
namespace {

using namespace Engine;

using QualitySwitches = BindingTest;

TEST_F(QualitySwitches, FollowTheDeviceOnceItsSettingsAreKnown) {
    Load(R"(<Box name="View"><Camera postProcessing="true"/></Box>
            <Label name="Glow"/><Label name="Detail"/>
            <Box name="Switches">
              <EnablePostProcessingByDeviceSetting setting="POST_PROCESSING" camera="View"/>
              <EnableComponentsByDeviceSetting setting="POST_PROCESSING" components="Glow:Text"/>
              <EnableComponentsByPerformance minPerformanceLevel="MED" components="Detail:Text"/>
            </Box>)");
    const auto switches = [&] {
        return std::tuple(First<Camera>()->postProcessing, Find("Glow")->GetComponent<Text>()->IsEnabled(),
                          Find("Detail")->GetComponent<Text>()->IsEnabled());
    };
    // No device settings exist yet: what depends on a named setting stays on, while what needs a
    // performance level stays off.
    Step(2);
    EXPECT_EQ(switches(), std::tuple(true, true, false));

    // Created after the layout on purpose; the switches have to notice it within the two steps.
    const auto settings = Spawn<KW::DeviceSettings>();
    settings->StartInit();
    settings->SetPerformanceSettings(KW::eDevicePerformance::MED, Dictionary{{"POST_PROCESSING", false}});
    Step(2);
    EXPECT_EQ(switches(), std::tuple(false, false, false));

    settings->SetPerformanceSettings(KW::eDevicePerformance::MED, Dictionary{{"POST_PROCESSING", true}});
    // Switching the parent off and on applies the changed setting at once, with no step between.
    Find("Switches")->SetActive(false);
    Find("Switches")->SetActive(true);
    EXPECT_EQ(switches(), std::tuple(true, true, true));
}

TEST_F(QualitySwitches, BindersMoveTheirObjectsBetweenLayers) {
    Load(R"(<Box name="A"><DD_SetLayerFromBool variableName="lit" onLayerName="Outline" offLayerName="UI"/></Box>
            <Box name="B" layer="UI">
              <DD_SetLayerByState variableName="seat"><states><State state="stand" value="Crowd"/></states></DD_SetLayerByState>
            </Box>)");
    const auto layerOf = [&](const char* name) { return LayerNames::NameOf(Find(name)->Layer()); };
    // No state is listed for "other", so B returns to the layer it was loaded with.
    for (const auto& [lit, seat, a, b] :
         {std::tuple{true, "stand", "Outline", "Crowd"}, {false, "other", "UI", "UI"}}) {
        Set("lit", lit);
        Set("seat", seat);
        EXPECT_EQ(layerOf("A"), a);
        EXPECT_EQ(layerOf("B"), b);
    }
    // A number is not taken for a bool: one error is reported and A keeps "UI" from the last
    // round.
    Set("lit", 1);
    EXPECT_EQ(TakeErrors("non-bool 1"), 1);
    EXPECT_EQ(layerOf("A"), "UI");
}

}  // namespace
}  // namespace Tests
