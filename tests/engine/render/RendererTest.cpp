#include "engine/render/Renderer.h"

#include <gmock/gmock.h>

#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Engine {
namespace {

using RendererTest = Tests::EngineTest;

std::vector<const Renderer*> EnabledNow() {
    std::vector<const Renderer*> enabled;
    for (const Handle<Renderer>& renderer : Renderer::Enabled()) enabled.push_back(renderer.Get());
    return enabled;
}

// The enabled renderers are collected in this order, so ties in the draw order fall the same way from frame to frame.
TEST_F(RendererTest, TheEnabledOnesStayInTheOrderThatTheyWereEnabledIn) {
    constexpr int kCount = 200;
    std::vector<Handle<SceneObject>> objects;
    std::vector<const Renderer*> renderers;
    for (int i = 0; i < kCount; ++i) {
        objects.push_back(Tests::InstantiateXml(R"(<Object><MeshRenderer primitive="Quad"/></Object>)"));
        renderers.push_back(objects.back()->GetComponent<Renderer>().Get());
    }
    ASSERT_EQ(EnabledNow(), renderers);

    // Enough of them go that the next one enabled finds more gaps than renderers, and the list is closed up.
    std::vector<const Renderer*> expected;
    for (int i = 0; i < kCount; ++i) {
        if (i % 4 == 0)
            expected.push_back(renderers[i]);
        else
            objects[i]->SetActive(false);
    }
    for (int i = kCount - 3; i > 0; i -= 20) {
        objects[i]->SetActive(true);
        expected.push_back(renderers[i]);
    }
    EXPECT_EQ(EnabledNow(), expected);

    // Those moved by the closing up still know their places.
    for (const int i : {0, 100, 197, 17}) {
        objects[i]->SetActive(false);
        std::erase(expected, renderers[i]);
    }
    objects[100]->SetActive(true);
    expected.push_back(renderers[100]);
    EXPECT_EQ(EnabledNow(), expected);

    objects[4]->DestroyImmediate();
    std::erase(expected, renderers[4]);
    EXPECT_EQ(EnabledNow(), expected);
}

}  // namespace
}  // namespace Engine
