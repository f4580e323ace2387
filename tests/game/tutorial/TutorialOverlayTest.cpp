/*
 * Puts the tutorial overlay over controls built for the test and measures on screen what it draws.
 * The fixture adds the controls to the current screen and keeps their rects and images as parallel
 * lists, from which the tests pass one or several to Init. The overlay is one shared instance, so
 * some tests call Init again to see that nothing of the former prompt remains. The animations are
 * checked by stepping time, which makes the number of frames between two checks matter.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/frontend/layout/UiUtils.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/tutorial/TutorialOverlay.h"

#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using eClick = TutorialOverlay::eProcessClickMode;

class TutorialOverlayTargets : public ClientTest {
protected:
    /// Two controls on the hub, far apart; the second stands under a mirrored parent when asked.
    void Place(bool mirrored = false) {
        // The page goes under the current screen's own canvas, so the controls are laid out like
        // that screen's.
        const auto page =
            InstantiateXml(R"(<Box>
            <Box name="Left" anchor="top-left" size="100 60" inset="40"><Image/></Box>
            <Box name="Flip" anchor="bottom-right" size="160 80" inset="60">
              <Box name="Right" size="100 60"><Image/></Box></Box></Box>)",
                           Screens().GetCurrentScreen()->GetComponentInChildren<Canvas>()->GetTransform());
        // Only the second control stands under this parent, so the first stays unmirrored for
        // comparison.
        if (mirrored) page->GetTransform()->Find("Flip")->SetLocalScale(Vector3(-1, 1, 1));
        Step(2);
        // Index 0 is the left control and index 1 the right one; the images are stored in the same
        // order.
        for (const char* name : {"Left", "Flip/Right"}) {
            const auto target = page->GetTransform()->Find(name).As<RectTransform>();
            m_targets.push_back(target);
            m_images.push_back(target->GetComponent<Image>());
        }
    }

    static Rect ScreenRectOf(const Handle<RectTransform>& rect) { return rect->ScreenRect(nullptr); }

    std::vector<Handle<RectTransform>> m_targets;
    std::vector<Handle<Graphic>> m_images;
};

TEST_F(TutorialOverlayTargets, SeveralControlsShareOneHighlightAndATapReachesTheOneUnderIt) {
    Place();
    TutorialOverlay& overlay = *TutorialOverlay::Instance();
    overlay.Init(m_targets, m_images, "", eClick::Blocked, eClick::PassThrough, true);
    SettleScreens();
    Step(2);
    const Rect highlight = ScreenRectOf(overlay.HighlightRect());
    // The one highlight has to enclose both controls, with half a pixel allowed for rounding.
    for (const auto& target : m_targets) {
        const Rect place = ScreenRectOf(target);
        EXPECT_LE(highlight.x, place.x + 0.5f);
        EXPECT_GE(highlight.Max().x, place.Max().x - 0.5f);
        EXPECT_LE(highlight.y, place.y + 0.5f);
        EXPECT_GE(highlight.Max().y, place.Max().y - 0.5f);
    }
    EXPECT_EQ(overlay.TargetAt(ScreenRectOf(m_targets[1]).Center()), m_targets[1]->GetSceneObject());
    // The centre of the highlight lies on neither control, since they stand in opposite corners,
    // and such a point falls to the first in the list.
    EXPECT_EQ(overlay.TargetAt(highlight.Center()), m_targets[0]->GetSceneObject()) << "between them, the first";
    EXPECT_EQ(overlay.GlowState(), "Rounded");
}

TEST_F(TutorialOverlayTargets, AMirroredTargetMirrorsTheGlowAndAPromptWithoutTargetShowsNone) {
    Place(true);
    TutorialOverlay& overlay = *TutorialOverlay::Instance();
    overlay.Init(m_targets[1], m_images[1], "", eClick::Close, eClick::Close, false);
    SettleScreens();
    Step(2);
    EXPECT_LT(overlay.FlipTransform()->LocalScale().x, 0);
    EXPECT_GT(overlay.FlipTransform()->LocalScale().y, 0);

    // The same overlay goes from a mirrored target to a plain one, so the flip must be undone and
    // not merely left as it was.
    overlay.Init(m_targets[0], m_images[0], "", eClick::Close, eClick::Close, false);
    Step(2);
    EXPECT_GT(overlay.FlipTransform()->LocalScale().x, 0);

    overlay.InitNoTarget("", true);
    Step(2);
    EXPECT_EQ(overlay.GlowState(), "");
    // Without a target the highlight shrinks to nothing, so no hole is left where the former
    // target stood.
    EXPECT_EQ(overlay.HighlightRect()->SizeDelta(), Vector2(0));
}

TEST_F(TutorialOverlayTargets, TheCutOutZoomsInAndTheOutlinePulsesUntilTheTapThenTheMaskFadesAndTheScreenLeaves) {
    Place();
    TutorialOverlay& overlay = *TutorialOverlay::Instance();
    overlay.Init(m_targets[0], m_images[0], "", eClick::Blocked, eClick::PassThrough, false);
    SettleScreens();
    // The path starts at the overlay's own transform, so renaming a layer on the way breaks this
    // lookup.
    const Handle<Transform> layer = overlay.GetTransform()->Find("TutorialOverlayLayer/TutorialMaskLayer");
    const Handle<Transform> outline = layer->Find("Outline");
    const Handle<CanvasGroup> mask = layer->Find("Mask")->GetComponent<CanvasGroup>();
    // This has to be read before more time passes: half a second later the zoom is over and the
    // scale is 1.
    EXPECT_GT(overlay.HighlightRect()->LocalScale().x, 1.2f) << "closing in";
    EXPECT_EQ(outline->LocalScale(), overlay.HighlightRect()->LocalScale());
    EXPECT_EQ(mask->alpha, 1);

    StepSeconds(0.5);
    EXPECT_EQ(overlay.HighlightRect()->LocalScale(), Vector3(1));
    // The pulse may be at any point of its swing in a given frame, so the largest scale over 90
    // frames is taken.
    float widest = 1;
    for (int frame = 0; frame < 90; ++frame, Step()) widest = std::max(widest, outline->LocalScale().x);
    EXPECT_GT(widest, 1.03f);

    overlay.Deactivate(true);
    Step(2);
    // The outline stops pulsing at once, while the mask is still partway through its fade two
    // frames after the call.
    EXPECT_EQ(outline->LocalScale(), Vector3(1));
    EXPECT_GT(mask->alpha, 0);
    EXPECT_LT(mask->alpha, 1);
    StepSeconds(0.5);
    EXPECT_EQ(mask->alpha, 0);
    EXPECT_FALSE(Screens().IsScreenOnDirtyStack(TutorialOverlay::SCREEN_NAME));
}

// The comparisons are strict, so rects that only touch do not overlap: spans of 0 to 10 and 10 to
// 20 share an edge, and 10 < 10 fails.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.Max().x && b.x < a.Max().x && a.y < b.Max().y && b.y < a.Max().y;
}

/// A pack's tile at the screen's foot: its button under the lines that say what the pack holds, and the next tile's
/// name where a message above the arrow would stand.
constexpr const char* PackTile = R"(<Box>
    <Box name="Open" anchor="bottom-left" size="260 60" at="40 40"><Image/></Box>
    <Label name="Holds" anchor="bottom-left" size="260 24" at="40 108" alignment="MiddleCenter" text="Players x3"/>
    <Label anchor="bottom-left" size="260 24" at="40 136" alignment="MiddleCenter" text="Training points x500"/>
    <Label anchor="bottom-left" size="260 24" at="330 180" alignment="MiddleCenter" text="Rookie pack"/></Box>)";

TEST_F(TutorialOverlayTargets, TheArrowAndTheMessageLeaveTheWordsAroundTheTargetToBeRead) {
    // The pass with words shows that the arrow and the message give way; the pass without shows
    // that they keep to the middle when they need not.
    for (const bool withWords : {true, false}) {
        SCOPED_TRACE(withWords ? "words above the target" : "nothing around it");
        const Handle<Transform> canvas = Screens().GetCurrentScreen()->GetComponentInChildren<Canvas>()->GetTransform();
        // The screen's own words are put away, so that only the tile's are in the way.
        for (const Handle<Transform>& child : canvas->Children()) child->GetSceneObject()->SetActive(false);
        const auto page = InstantiateXml(PackTile, canvas);
        if (!withWords)
            for (const Handle<Text>& text : page->GetComponentsInChildren<Text>())
                text->GetSceneObject()->SetActive(false);
        Step(2);
        const auto target = page->GetTransform()->Find("Open").As<RectTransform>();
        TutorialOverlay& overlay = *TutorialOverlay::Instance();
        overlay.Init(target, target->GetComponent<Image>(), "Tap_pack", eClick::Blocked, eClick::PassThrough, false);
        SettleScreens();
        StepSeconds(0.5);

        const Rect button = ScreenRectOf(target);
        const Rect arrow = ScreenRectOf(overlay.ArrowRect());
        const Rect message = ScreenRectOf(overlay.MessageRect());
        // Both must keep clear of the button and lie wholly within the screen of 1280 by 720.
        for (const Rect& shown : {arrow, message}) {
            EXPECT_FALSE(Overlap(shown, button));
            EXPECT_GE(shown.x, 0);
            EXPECT_GE(shown.y, 0);
            EXPECT_LE(shown.Max().x, 1280);
            EXPECT_LE(shown.Max().y, 720);
        }
        EXPECT_FALSE(Overlap(arrow, message));
        // The arrow still stands next to what it points at.
        const Vector2 gap = glm::max(button.Min() - arrow.Max(), arrow.Min() - button.Max());
        // On each axis the gap is negative where the two rects overlap, so the larger part is the
        // real distance. For a button spanning 40 to 300 across and 40 to 100 up, and an arrow
        // spanning 150 to 190 and 110 to 150, the parts are -150 and 10, which makes the distance
        // 10.
        EXPECT_LE(std::max(gap.x, gap.y), 16);
        if (withWords) {
            for (const Handle<Text>& text : page->GetComponentsInChildren<Text>()) {
                // The lines as drawn are compared, not the whole box of the label, which may be
                // wider than its words.
                for (const Rect& line : KW::Frontend::UiUtils::TextLinesOnScreen(*text, nullptr)) {
                    EXPECT_FALSE(Overlap(arrow, line)) << text->GetText();
                    EXPECT_FALSE(Overlap(message, line)) << text->GetText();
                }
            }
        } else {
            EXPECT_NEAR(arrow.Center().x, button.Center().x, 0.5f) << "over the middle, where nothing is in the way";
            EXPECT_GT(arrow.y, button.Max().y);
        }
        // The overlay leaves before the page is destroyed, so it is not left pointing at a target
        // that is gone, and the next pass begins with neither.
        overlay.Deactivate(true);
        StepSeconds(0.5);
        page->Destroy();
        Step();
    }
}

}  // namespace
}  // namespace Tests
