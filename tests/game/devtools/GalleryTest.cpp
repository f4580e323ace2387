/*
 * Opens the gallery's pages one at a time and compares what their widgets do to the scene with
 * tables of expected values. A case names a tile, a part below it, a function that reads one
 * property of that part, and the value due in each of three samples. Check loads the page, finds
 * the parts by name, reads them and moves the page on to its next sample. Every reading is packed
 * into a Vector3, with unused places at zero, so that one distance test serves scales, angles,
 * colours, counts and switches alike.
 */
#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Selectable.h"
#include "framework/frontend/tweeners/BaseTweener.h"
#include "game/devtools/gallery/GalleryPage.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {
namespace {

using namespace Engine;

// Searches depth first and returns the first match, going right down into one child before it
// looks at the next. The root's own name isn't tested, and an empty handle means that nothing was
// found.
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
    using Reading = Vector3 (*)(SceneObject&);
    struct Case {
        std::string tile;  ///< Each tile is named after the piece that it shows.
        std::string part;
        // Runs on the part itself, so the part must carry the component that the function asks
        // for.
        Reading read;
        std::array<Vector3, 3> samples;
    };

    // The page's name is also the name of its asset, so "Controls" loads "GalleryPages/Controls".
    void Check(std::string_view page, const std::vector<Case>& cases) {
        const auto root =
            Instantiate(Handle<SceneObject>(Assets::Require<SceneObject>(Format("GalleryPages/{0}", page))));
        for (int sample = 0; sample < 3; ++sample) {
            // The page gets two frames to apply the sample before it is read; the first round
            // reads the sample that the page opens with, as Next is called only after the checks.
            Step(2);
            for (const Case& each : cases) {
                const auto tile = Below(root->GetTransform(), each.tile);
                ASSERT_TRUE(tile) << each.tile;
                // The search starts at the tile, not the page, so parts in different tiles may
                // share a name such as "Ball".
                const auto part = Below(tile, each.part);
                ASSERT_TRUE(part) << each.tile << "/" << each.part;
                // The tolerance also suits colours: a channel that is off by two steps of 255
                // differs by about 0.008 and passes, while three steps, about 0.012, fail.
                EXPECT_LT(Distance(each.read(*part->GetSceneObject()), each.samples.at(sample)), 0.01f)
                    << each.tile << " in sample " << sample + 1;
            }
            root->GetComponent<Brim::GalleryPage>()->Next();
        }
        // Takes the page away at once rather than leaving it for a later frame.
        root->DestroyImmediate();
    }

    static Vector3 Scale(SceneObject& object) {
        RectTransform& rect = *object.GetComponent<RectTransform>();
        return rect.LocalScale();
    }
    // A turn of -90 degrees is expected as 270, so the tables hold no negative angles.
    static Vector3 Turn(SceneObject& object) {
        RectTransform& rect = *object.GetComponent<RectTransform>();
        return {rect.LocalEulerAngles().z, 0, 0};
    }
    static Vector3 Across(SceneObject& object) {
        RectTransform& rect = *object.GetComponent<RectTransform>();
        return {rect.AnchoredPosition().x, 0, 0};
    }
    // Only the upper anchor is read; the lower one isn't checked.
    static Vector3 Anchor(SceneObject& object) {
        RectTransform& rect = *object.GetComponent<RectTransform>();
        return Vector3(rect.AnchorMax(), 0);
    }
    static Vector3 Size(SceneObject& object) {
        RectTransform& rect = *object.GetComponent<RectTransform>();
        return Vector3(rect.SizeDelta(), 0);
    }
    // The right offset is negative when the edge lies inside the parent, so its sign is turned: an
    // offset of -120 reads as an inset of 120.
    static Vector3 Insets(SceneObject& object) {
        RectTransform& rect = *object.GetComponent<RectTransform>();
        return {rect.OffsetMin().x, -rect.OffsetMax().x, 0};
    }
    // Leaves the alpha out, so a colour case says nothing about transparency; Alpha reads that by
    // itself.
    static Vector3 RGB(const Color& color) { return {color.r, color.g, color.b}; }
    static Vector3 Tint(SceneObject& object) { return RGB(object.GetComponent<Graphic>()->GetColor()); }
    static Vector3 Alpha(SceneObject& object) { return {object.GetComponent<Graphic>()->GetColor().a, 0, 0}; }
    static Vector3 Edge(SceneObject& object) { return RGB(object.GetComponent<Outline>()->EffectColor()); }
    /// How far from the scroll view's middle the nearest of its content's children stands.
    static Vector3 OffCentre(SceneObject& object) {
        // A scroll view without children keeps this huge value and so fails the check, rather than
        // passing as centred.
        float nearest = std::numeric_limits<float>::max();
        for (const auto& child : object.GetComponent<ScrollView>()->content->Children())
            nearest = std::min(nearest, std::abs(child->Position().x - object.GetTransform()->Position().x));
        return {nearest, 0, 0};
    }
    static Vector3 Interactable(SceneObject& object) {
        return {object.GetComponent<Selectable>()->Interactable() ? 1.0f : 0.0f, 0, 0};
    }
    static Vector3 Clipping(SceneObject& object) {
        return {object.GetComponent<RectMask>()->IsEnabled() ? 1.0f : 0.0f, 0, 0};
    }
    // Takes off the base so that the tables can hold small numbers: a canvas at 900002 reads as 2.
    static Vector3 Order(SceneObject& object) {
        return {static_cast<float>(object.GetComponent<Canvas>()->sortingOrder - 900000), 0, 0};
    }
    static Vector3 Length(SceneObject& object) {
        return {object.GetComponent<KW::Frontend::BaseTweener>()->m_duration, 0, 0};
    }
    // Whether the tweener component is enabled stands for whether it plays.
    static Vector3 Playing(SceneObject& object) {
        return {object.GetComponent<KW::Frontend::BaseTweener>()->IsEnabled() ? 1.0f : 0.0f, 0, 0};
    }
    // Models are drawn by a Renderer, so their colour is read from its material, where Tint asks a
    // Graphic.
    static Vector3 Paint(SceneObject& object) {
        return RGB(object.GetComponent<Renderer>()->SharedMaterial()->GetColor(Material::MainColorName));
    }
    // Reads the plain Transform, unlike Turn, so the part needs no RectTransform.
    static Vector3 Roll(SceneObject& object) { return {object.GetTransform()->LocalEulerAngles().z, 0, 0}; }
    // Counts direct children by their own active flag; objects deeper down don't add to the
    // number.
    static Vector3 ActiveChildren(SceneObject& object) {
        RectTransform& rect = *object.GetComponent<RectTransform>();
        return Vector3(static_cast<float>(std::ranges::count_if(
                           rect.Children(), [](const auto& child) { return child->GetSceneObject()->ActiveSelf(); })),
                       0, 0);
    }
};

// A single argument fills all three places, so Vector3(0.5f) is an even scale by half. Angles and
// positions along x use only the first place, which is why they are written out with two zeros.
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

// Both tiles show two and then four objects, but part in the last sample, where Stars has five
// active and Pips six.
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

TEST_F(GalleryTest, ColoursFollowTheSamples) {
    // Colour channels run from 0 to 1, so the bytes are divided by 255: 0xC8 is 200 and becomes
    // about 0.784.
    const Vector3 go(0xC8 / 255.0f, 0xF5 / 255.0f, 0x3A / 255.0f), gold(1, 0xC5 / 255.0f, 0x33 / 255.0f),
        red(1, 0x4D / 255.0f, 0x5E / 255.0f), line(0x34 / 255.0f, 0x45 / 255.0f, 0x7F / 255.0f);
    Check("ColoursAndLabels",
          {
              {"DD_SetWidgetAlpha", "Stadium", Alpha, {Vector3(0.25f, 0, 0), Vector3(0.6f, 0, 0), Vector3(1, 0, 0)}},
              {"DD_SetOutlineColorByState", "FinalScore", Edge, {go, red, line}},
              {"DD_SetTextColorByVariableDelta", "Score", Tint, {go, gold, red}},
          });
}

TEST_F(GalleryTest, ScrollViewsBringTheirChoiceToTheMiddle) {
    // The empty braces stand for three zero vectors: in each sample some child has to stand within
    // 0.01 of the middle, whichever child it is.
    Check("ScrollViews", {{"DD_AlignScrollByState", "Weeks", OffCentre, {}}});
}

TEST_F(GalleryTest, ControlsFollowTheSamples) {
    // These are the values that Interactable and Clipping return for true and false.
    const Vector3 yes(1, 0, 0), no(0);
    // Home and Away sit in one tile and swap places in every sample, so a widget that gave both
    // canvases the same order would fail.
    Check("Controls", {
                          {"DD_SetButtonInteractableOnMultipleVariables", "Play", Interactable, {no, yes, no}},
                          {"DD_EnableMask", "Frame", Clipping, {yes, no, yes}},
                          {"DD_SetCanvasOrder", "Home", Order, {Vector3(1, 0, 0), Vector3(2, 0, 0), Vector3(1, 0, 0)}},
                          {"DD_SetCanvasOrder", "Away", Order, {Vector3(2, 0, 0), Vector3(1, 0, 0), Vector3(2, 0, 0)}},
                      });
}

TEST_F(GalleryTest, TweenersAreSampledRetimedAndStartedByTheSamples) {
    // The Marker's middle sample lies halfway between -80 and 80. OnAir goes on, off and on again,
    // which shows that the tweeners are stopped as well as started.
    Check("Tweeners",
          {
              {"DD_SampleTween", "Marker", Across, {Vector3(-80, 0, 0), Vector3(0), Vector3(80, 0, 0)}},
              {"DD_SampleTweenersByState", "Mood", Scale, {Vector3(0.6f), Vector3(0.8f), Vector3(1)}},
              {"DD_SetTweenerDuration", "Spinner", Length, {Vector3(3, 0, 0), Vector3(1, 0, 0), Vector3(0.4f, 0, 0)}},
              {"DD_TriggerTweenersByState", "OnAir", Playing, {Vector3(1, 0, 0), Vector3(0), Vector3(1, 0, 0)}},
          });
}

TEST_F(GalleryTest, ModelsArePaintedAndPosedByTheSamples) {
    const Vector3 go(0xC8 / 255.0f, 0xF5 / 255.0f, 0x3A / 255.0f), sky(0x3F / 255.0f, 0xA9 / 255.0f, 1);
    // Both parts hang below a tile that is called Models like its page. The kit ends on
    // Vector3(1), which is white.
    Check("Models", {
                        {"Models", "Kit", Paint, {go, sky, Vector3(1)}},
                        {"Models", "Needle", Roll, {Vector3(90, 0, 0), Vector3(0), Vector3(270, 0, 0)}},
                    });
}

}  // namespace
}  // namespace Tests
