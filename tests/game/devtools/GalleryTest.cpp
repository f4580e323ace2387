#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/devtools/gallery/GalleryPage.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {
namespace {

using namespace Engine;

Handle<Transform> Below(const Handle<Transform>& root, std::string_view name) {
    for (const Handle<Transform>& child : root->Children()) {
        if (child->GetName() == name) return child;
        if (const auto found = Below(child, name)) return found;
    }
    return {};
}

/// The gallery's pages as a developer opens them, stepped through their samples.
class GalleryTest : public FrameworkTest {
protected:
    using Reading = Vector3 (*)(RectTransform&);
    struct Case {
        std::string tile;  ///< Each tile is named after the piece that it shows.
        std::string part;
        Reading read;
        std::array<Vector3, 3> samples;
    };

    void Check(std::string_view page, const std::vector<Case>& cases) {
        const auto root =
            Instantiate(Handle<SceneObject>(Assets::Require<SceneObject>(Format("GalleryPages/{0}", page))));
        for (int sample = 0; sample < 3; ++sample) {
            Step(2);
            for (const Case& each : cases) {
                const auto tile = Below(root->GetTransform(), each.tile);
                ASSERT_TRUE(tile) << each.tile;
                const auto part = Below(tile, each.part).As<RectTransform>();
                ASSERT_TRUE(part) << each.tile << "/" << each.part;
                EXPECT_LT(Distance(each.read(*part), each.samples.at(sample)), 0.01f)
                    << each.tile << " in sample " << sample + 1;
            }
            root->GetComponent<Brim::GalleryPage>()->Next();
        }
        root->DestroyImmediate();
    }

    static Vector3 Scale(RectTransform& rect) { return rect.LocalScale(); }
    static Vector3 Turn(RectTransform& rect) { return {rect.LocalEulerAngles().z, 0, 0}; }
    static Vector3 Across(RectTransform& rect) { return {rect.AnchoredPosition().x, 0, 0}; }
    static Vector3 Anchor(RectTransform& rect) { return Vector3(rect.AnchorMax(), 0); }
    static Vector3 Size(RectTransform& rect) { return Vector3(rect.SizeDelta(), 0); }
    static Vector3 Insets(RectTransform& rect) { return {rect.OffsetMin().x, -rect.OffsetMax().x, 0}; }
    static Vector3 ActiveChildren(RectTransform& rect) {
        return Vector3(static_cast<float>(std::ranges::count_if(
                           rect.Children(), [](const auto& child) { return child->GetSceneObject()->ActiveSelf(); })),
                       0, 0);
    }
};

TEST_F(GalleryTest, TransformsFollowTheSamples) {
    Check(
        "PositionSizeRotationScale",
        {
            {"DD_LerpScale", "Ball", Scale, {Vector3(0.5f), Vector3(1), Vector3(1.5f)}},
            {"DD_LerpRotation", "Arrow", Turn, {Vector3(90, 0, 0), Vector3(0), Vector3(270, 0, 0)}},
            {"DD_SetScale", "Ball", Scale, {Vector3(0.5f), Vector3(1), Vector3(1.5f)}},
            {"DD_SetScaleByState", "Ball", Scale, {Vector3(0.6f), Vector3(1), Vector3(1.4f)}},
            {"DD_SetPosition", "Ball", Across, {Vector3(-100, 0, 0), Vector3(0), Vector3(100, 0, 0)}},
            {"DD_SetPositionByState", "Ball", Across, {Vector3(-100, 0, 0), Vector3(0), Vector3(100, 0, 0)}},
            {"DD_SetRotationByState", "Arrow", Turn, {Vector3(90, 0, 0), Vector3(0), Vector3(270, 0, 0)}},
            {"DD_SetNormalisedPosition",
             "Pin",
             Anchor,
             {Vector3(0.1f, 0.2f, 0), Vector3(0.5f, 0.5f, 0), Vector3(1, 0, 0)}},
            {"DD_SetRectSize", "Bar", Size, {Vector3(20, 16, 0), Vector3(100, 16, 0), Vector3(180, 16, 0)}},
            {"DD_SetRectSizeByState", "Bar", Size, {Vector3(60, 16, 0), Vector3(120, 16, 0), Vector3(220, 16, 0)}},
            {"DD_SetRectLeftRightByState", "Bar", Insets, {Vector3(0, 120, 0), Vector3(40, 40, 0), Vector3(120, 0, 0)}},
            {"DD_SetRelativeRectSize", "Square", Size, {Vector3(0), Vector3(28, 28, 0), Vector3(56, 56, 0)}},
        });
}

TEST_F(GalleryTest, CountsShowSoManyObjects) {
    Check("ActivationAndState", {
                                    {"DD_ActivateBasedOnCount",
                                     "Stars",
                                     ActiveChildren,
                                     {Vector3(2, 0, 0), Vector3(4, 0, 0), Vector3(5, 0, 0)}},
                                    {"DD_ActivateChildrenBasedOnCount",
                                     "Pips",
                                     ActiveChildren,
                                     {Vector3(2, 0, 0), Vector3(4, 0, 0), Vector3(6, 0, 0)}},
                                });
}

}  // namespace
}  // namespace Tests
