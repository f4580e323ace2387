/*
 * Checks which background skin a menu layer picks when its screen is activated, by running a table
 * of skin schedules through freshly read parameters and comparing the layer's "skin" variable.
 */
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/textures/SkinningParams.h"
#include "tests/framework/frontend/BindingTest.h"

namespace Tests {
namespace {

using namespace Engine;
using KW::Frontend::SkinningParams;

using MenuBackground = BindingTest;

TEST_F(MenuBackground, TheLayerShowsTheBackgroundSkinThatRunsAsItComesIn) {
    const double now = SkinningParams::CurrentTime();
    // Start and finish are offsets in seconds from one shared reading of the clock, so -10 and 100
    // make a skin that is running.
    const auto skin = [&](const char* id, const char* value, double start, double finish) {
        return Dictionary{{"id", id}, {"value", value}, {"start_ts", now + start}, {"finish_ts", now + finish}};
    };
    struct Case {
        const char* what;
        List skins;
        Value shown;
    };
    // The value " Night " must come out trimmed. Of two running skins the one with the later start
    // wins: -5 beats -50.
    for (const Case& c : {
             Case{"no skin", List{}, Value()},
             Case{"one running", List{skin("frontend_background", " Night ", -10, 100)}, Value("Night")},
             Case{"one over", List{skin("frontend_background", "Night", -100, -10)}, Value()},
             Case{"one to come", List{skin("frontend_background", "Night", 10, 100)}, Value()},
             Case{"another key", List{skin("hub_background", "Night", -10, 100)}, Value()},
             Case{"the later of two",
                  List{skin("frontend_background", "Late", -5, 100), skin("frontend_background", "Early", -50, 100)},
                  Value("Late")},
         }) {
        Spawn<SkinningParams>()->ReadGameData({{"image", c.skins}});
        // The variable starts as "Stale", so the cases that expect an empty value prove that the
        // layer clears it and does not just leave it alone.
        Load("<Box name='Layer'><Variables skin='Stale'/><SharedBackgroundLayer/></Box>");
        const Handle<SceneObject> layer = Find("Layer");
        layer->GetComponent<KW::Frontend::IScreenActivatedHandler>()->OnScreenActivated();
        EXPECT_EQ(layer->GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable("skin"), c.shown) << c.what;
    }
}

}  // namespace
}  // namespace Tests
