#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/shell/widgets/ToggleDataDictionary.h"
#include "tests/framework/frontend/BindingTest.h"

namespace Tests {
namespace {

using namespace Engine;

using LayoutUtilities = BindingTest;

TEST_F(LayoutUtilities, AWidthFitterTakesThePreferredWidthWithinItsLimits) {
    struct Case {
        const char* limits;
        float preferred;
        float width;
    };
    for (const Case& c :
         {Case{"MinWidth='100' MaxWidth='300'", 40, 100}, Case{"MinWidth='100' MaxWidth='300'", 220, 220},
          Case{"MinWidth='100' MaxWidth='300'", 500, 300}, Case{"MinWidth='200' MaxWidth='100'", 150, 200},
          Case{"", 150, 0}}) {
        Load(fmt::format("<Box name='Pill' ignoreLayout='true' width='50' height='20'><WidthFitter {}/>"
                         "<Engine.LayoutElement m_preferredWidth='{}'/></Box>",
                         c.limits, c.preferred));
        Step(2);
        const RectTransform& rect = *Find("Pill")->GetComponent<RectTransform>();
        EXPECT_EQ(rect.GetRect().width, c.width) << c.limits << " for " << c.preferred;
        EXPECT_EQ(rect.GetRect().height, 20);
    }
}

TEST_F(LayoutUtilities, TabsComeBackToTheDefaultOnEnableOnlyWhenAskedTo) {
    for (const bool toDefault : {true, false}) {
        Load(fmt::format("<Box name='Tabs'><ToggleDataDictionary defaultTab='Table' setToDefaultOnEnable='{}'/>"
                         "<Variables tab=''/><Pressable name='Schedule' "
                         "onClick='ToggleDataDictionary.ToggleByObjectName(.)'/></Box>",
                         toDefault));
        Step();
        const Handle<SceneObject> tabs = Find("Tabs");
        const auto tab = [&] { return tabs->GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable("tab"); };
        EXPECT_EQ(tab(), Value("Table"));
        tabs->GetComponent<Brim::ToggleDataDictionary>()->ToggleByObjectName(Find("Tabs/Schedule"));
        EXPECT_EQ(tab(), Value("Schedule"));
        tabs->SetActive(false);
        tabs->SetActive(true);
        EXPECT_EQ(tab(), Value(toDefault ? "Table" : "Schedule"));
    }
}

}  // namespace
}  // namespace Tests
