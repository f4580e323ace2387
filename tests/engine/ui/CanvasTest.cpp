/*
 * Builds small canvases from XML strings, changes them and checks where things lie, which graphics
 * a point hits, which pixels come out and how much work a frame takes. The plain tests read
 * rectangles and hits; those that draw go through Capture, which runs one frame and reads the
 * screen back. CoveringOverlayTest adds two cameras and judges by the counters of the last frame,
 * so a counter must be read before the next capture. Several tables apply their cases in turn to
 * the same objects, so each expectation builds on the cases before it and their order matters.
 */
#include "engine/ui/Canvas.h"

#include <fmt/format.h>

#include <functional>
#include <tuple>
#include <utility>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Gpu.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/draw/UiAtlas.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "tests/support/engine/GraphicsTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Tests::InstantiateXml;
using Tests::IsPixel;

// Gives the names of the graphics under a screen point, in the order the raycast returns them,
// front to back. The raycast is static and takes in the canvases of the whole test, so one left
// over from an earlier step would show up here too. No frame is run first: the tests that change
// something and then call this expect the change to count at once.
std::vector<std::string> HitsAt(Vector2 point) {
    std::vector<std::string> names;
    for (const GraphicHit& hit : Canvas::Raycast(point)) names.push_back(hit.graphic->GetName());
    return names;
}

using CanvasTest = Tests::EngineTest;

// At 1920x1440 the scale is 1440 / 720 = 2, so the canvas measures 960x720 units.
TEST_F(CanvasTest, IsAlways720UnitsHigh) {
    const auto canvas = InstantiateXml(R"(<Canvas><Box name="Corner" anchor="top-right" size="100"/></Canvas>)");
    Screen::SetSize(1920, 1440);
    const Handle<RectTransform> rect = canvas->GetComponent<RectTransform>();
    // The corner box shows the scale in pixels: 100 units become 200, so in the top right it
    // starts at 1920 - 200 = 1720 and 1440 - 200 = 1240.
    const Handle<RectTransform> corner = canvas->GetTransform()->Find("Corner").As<RectTransform>();
    // Whatever moved it meanwhile, it is fitted again in the next frame.
    for (const auto& move : std::initializer_list<std::function<void()>>{
             [] {}, [&] { rect->SetAnchors({0, 0}, {1, 1}); }, [&] { rect->SetPosition({30, 40, 0}); },
             [&] { rect->SetLocalScale(Vector3(3)); }}) {
        // The first move does nothing and so checks the plain fit. The others spoil anchors,
        // position and scale in turn, and since nothing puts them back here, only the fitting in
        // Step can restore the expected rectangles.
        move();
        Step();
        EXPECT_EQ(rect->GetRect().Size(), Vector2(960, 720));
        EXPECT_EQ(corner->ScreenRect({}), (Rect{1720, 1240, 200, 200}));
    }
}

// The scale is the smaller of height / 720 and width / 960. For 2340x1080 that is 1.5 from the
// height, giving 1560 units of width; for 720x1560 it is 0.75 from the width, giving 1560 / 0.75 =
// 2080 units of height. At 960x720 both rules agree.
TEST_F(CanvasTest, StaysAsWideAsATabletOnANarrowerScreen) {
    const auto canvas = InstantiateXml(R"(<Canvas><Box name="Corner" anchor="top-right" size="100"/></Canvas>)");
    const Handle<RectTransform> rect = canvas->GetComponent<RectTransform>();
    const Handle<RectTransform> corner = canvas->GetTransform()->Find("Corner").As<RectTransform>();
    struct Case {
        // The screen is in pixels, the units are the size expected of the canvas, and the corner
        // is in pixels again: at 480x1000 the scale is 0.5, so 100 units make a box of 50 pixels
        // at 430, 950.
        Vector2 screen, units;
        Rect corner;
    };
    for (const Case& shape :
         {Case{{2340, 1080}, {1560, 720}, {2190, 930, 150, 150}}, Case{{960, 720}, {960, 720}, {860, 620, 100, 100}},
          Case{{720, 1560}, {960, 2080}, {645, 1485, 75, 75}}, Case{{480, 1000}, {960, 2000}, {430, 950, 50, 50}}}) {
        Screen::SetSize(static_cast<int>(shape.screen.x), static_cast<int>(shape.screen.y));
        Step();
        EXPECT_EQ(rect->GetRect().Size(), shape.units) << shape.screen.x << "x" << shape.screen.y;
        EXPECT_EQ(corner->ScreenRect({}), shape.corner) << shape.screen.x << "x" << shape.screen.y;
    }
}

// The screen changes size while the canvas can't follow it, either because the component is
// disabled or because its object is inactive. Both ways have to catch up on their own when
// switched on.
TEST_F(CanvasTest, OneSwitchedOffWhileTheScreenTurnsIsFittedAgainAsItComesBack) {
    const auto canvas = InstantiateXml(R"(<Canvas><Box name="Corner" anchor="top-right" size="100"/></Canvas>)");
    const Handle<RectTransform> rect = canvas->GetComponent<RectTransform>();
    const Handle<RectTransform> corner = canvas->GetTransform()->Find("Corner").As<RectTransform>();
    const Handle<Canvas> own = canvas->GetComponent<Canvas>();
    const std::pair<const char*, std::function<void(bool)>> ways[] = {
        {"the canvas", [&](bool on) { own->SetEnabled(on); }}, {"its object", [&](bool on) { canvas->SetActive(on); }}};
    for (const auto& [name, switchOn] : ways) {
        // Each way starts from the same fitted state, because the one before it ends on the
        // upright screen.
        Screen::SetSize(960, 720);
        Step();
        switchOn(false);
        Screen::SetSize(2340, 1080);
        Step();
        switchOn(true);
        // Before anything of the frame lays it out or draws it.
        EXPECT_EQ(rect->GetRect().Size(), Vector2(1560, 720)) << name;
        // The canvas had its size already; the children's rectangles are checked only after a
        // frame.
        Step();
        EXPECT_EQ(corner->ScreenRect({}), (Rect{2190, 930, 150, 150})) << name;
        // An ordinary resize afterwards shows that the canvas, once back, follows the screen
        // again: 720 / 960 = 0.75, and 1560 / 0.75 = 2080.
        Screen::SetSize(720, 1560);
        Step();
        EXPECT_EQ(rect->GetRect().Size(), Vector2(960, 2080)) << name << ", running";
    }
}

TEST_F(CanvasTest, ARowThatTurnsUprightStacksItsPanelsWhileTheScreenIsTallerThanWide) {
    // A side panel of fixed width and a main one that fills; inside the side one, a column of two that turns into a
    // row. A plain row beside them keeps its own direction.
    const auto canvas = InstantiateXml(R"(<Canvas>
        <Row name="Panels" spacing="0" childStretch="true" turnsUpright="true">
          <Column name="Side" width="200" spacing="0" turnsUpright="true">
            <Box name="Top" width="fill" height="100"/><Box name="Bottom" width="fill" height="100"/>
          </Column>
          <Box name="Main" width="fill" height="fill"/>
        </Row>
        <Row name="Plain" anchor="bottom" height="50" spacing="0"><Box size="10"/><Box name="Next" size="10"/></Row>
      </Canvas>)");
    // Finds a part by its path and gives its rectangle in screen pixels, with y counted upwards,
    // so that the top of the screen has the largest values.
    const auto rectOf = [&](std::string_view path) {
        return canvas->GetTransform()->Find(path).As<RectTransform>()->ScreenRect({});
    };
    struct Case {
        Vector2 screen;
        // At 720x1560 the scale is 0.75. The side panel, 200x100 units, becomes 150x75 pixels at
        // the top, from 1560 - 75 = 1485, and the main one fills the 1485 below. The side's two
        // boxes now stand in a row and share its width, 75 pixels each, so the bottom one starts
        // at x 75.
        Rect side, main, bottom;
    };
    // The landscape case comes again last: turning back is laid out as surely as turning.
    for (const Case& shape : {Case{{960, 720}, {0, 0, 200, 720}, {200, 0, 760, 720}, {0, 520, 200, 100}},
                              Case{{720, 1560}, {0, 1485, 150, 75}, {0, 0, 720, 1485}, {75, 1485, 75, 75}},
                              Case{{960, 720}, {0, 0, 200, 720}, {200, 0, 760, 720}, {0, 520, 200, 100}}}) {
        Screen::SetSize(static_cast<int>(shape.screen.x), static_cast<int>(shape.screen.y));
        Step();
        const std::string size =
            std::to_string(static_cast<int>(shape.screen.x)) + "x" + std::to_string(static_cast<int>(shape.screen.y));
        EXPECT_EQ(rectOf("Panels/Side"), shape.side) << size;
        EXPECT_EQ(rectOf("Panels/Main"), shape.main) << size;
        EXPECT_EQ(rectOf("Panels/Side/Bottom"), shape.bottom) << size;
        // The plain row must not turn, so its second box stays 10 units to the right of the first.
        // That is 10 pixels at 960x720, and 10 * 1560 / 2080 = 7.5 at 720x1560, where the canvas
        // is 2080 units high.
        EXPECT_EQ(rectOf("Plain/Next").x, 10 * shape.screen.y / (shape.screen.y > shape.screen.x ? 2080 : 720)) << size;
    }
}

// An inner canvas takes the topmost canvas above it as its root. The cases run in order on the
// same three trees, so each root follows from all the moves made so far.
TEST_F(CanvasTest, KnowsItsRootThroughMovesAndCanvasesThatComeAndGo) {
    const auto outer = InstantiateXml(R"(<Canvas name="Outer"><Box name="Holder"/></Canvas>)");
    const auto inner = InstantiateXml(R"(<Canvas name="Inner"><Box name="Middle"><Engine.Canvas/>
        <Box name="Leaf"><Engine.Canvas/></Box></Box></Canvas>)");
    const auto top = InstantiateXml(R"(<Box name="Top"/>)");
    const auto canvasAt = [&](std::string_view path) {
        return inner->GetTransform()->Find(path)->GetSceneObject()->GetComponent<Canvas>();
    };
    // The leaf's canvas lies below the middle one's, so an answer that stopped at the nearest
    // canvas above would show in the leaf.
    const Handle<Canvas> middle = canvasAt("Middle"), leaf = canvasAt("Middle/Leaf");
    const Handle<Transform> holder = outer->GetTransform()->Find("Holder");

    struct Case {
        std::string_view change;
        std::function<void()> make;
        std::string_view root;  ///< Of the middle canvas and the leaf.
    };
    const std::vector<Case> cases{
        {"none", [] {}, "Inner"},
        {"moved into another canvas", [&] { inner->GetTransform()->SetParent(holder); }, "Outer"},
        {"moved out while switched off",
         [&] {
             // The canvas is off during the move and must find its new place when it is switched
             // on. Nothing above it has a canvas now, so it becomes the root itself.
             inner->SetActive(false);
             inner->GetTransform()->SetParent(top->GetTransform());
             inner->SetActive(true);
         },
         "Inner"},
        {"a canvas added above", [&] { top->AddComponent<Canvas>(); }, "Top"},
        {"that canvas destroyed", [&] { top->GetComponent<Canvas>()->DestroyImmediate(); }, "Inner"},
        {"moved while they were off, and told nothing",
         [&] {
             // Switching off the middle object takes the leaf below it out too, while the parent
             // that really moves stays active. Both have to look up their root anew when they come
             // back.
             middle->GetSceneObject()->SetActive(false);
             inner->GetTransform()->SetParent(holder);
             middle->GetSceneObject()->SetActive(true);
         },
         "Outer"},
        {"the outer canvas destroyed", [&] { outer->GetComponent<Canvas>()->DestroyImmediate(); }, "Inner"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        test.make();
        Step();
        for (const Handle<Canvas>& canvas : {middle, leaf}) {
            EXPECT_EQ(canvas->RootCanvas()->GetName(), test.root);
            // The scale belongs to the root, so an inner canvas that kept an old root's scale
            // would differ here.
            EXPECT_EQ(canvas->ScaleFactor(), canvas->RootCanvas()->ScaleFactor());
        }
    }
}

// One tree holds a reason for each graphic to be hit or passed over: a raised inner canvas, a mask
// 100 wide around an image 500 wide, a group that lets rays through, an object scaled to nothing,
// and a shape that is expected to take no hits.
TEST_F(CanvasTest, HitsComeFrontToBackAndRespectMasksGroupsAndRaycasters) {
    const auto upper = InstantiateXml(R"(<Canvas sortingOrder="1">
        <Box name="Raised"><Engine.Canvas overrideSorting="true" sortingOrder="2"/><Image/></Box>
        <Box anchor="left" width="100"><RectMask/><Box name="Masked" anchor="left" width="500"><Image/></Box></Box>
        <Box><CanvasGroup blocksRaycasts="false"/><Box name="Ghost"><Image/></Box></Box>
        <Box name="Flat" scale="0"><Image/></Box>
        <Shape name="Decoration"/></Canvas>)");
    // The returned handle is dropped and the canvas is still hit below, so the handle doesn't own
    // the object.
    InstantiateXml(R"(<Canvas name="Lower"><Image/></Canvas>)");
    EXPECT_THAT(HitsAt({50, 50}), ElementsAre("Raised", "Masked", "Lower"));
    // Only the mask separates the two points: x 150 lies within the image of 500 but outside the
    // mask of 100.
    EXPECT_THAT(HitsAt({150, 50}), ElementsAre("Raised", "Lower"));

    // The outer canvas's raycaster also decides for the raised inner canvas, although that one
    // sorts by itself; both lose their hits.
    upper->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_THAT(HitsAt({50, 50}), ElementsAre("Lower"));
    upper->GetComponent<GraphicRaycaster>()->SetEnabled(true);
    upper->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_THAT(HitsAt({50, 50}), ElementsAre("Lower"));
}

// Sorting apart doesn't take an inner canvas out of the groups above it: the sorted box stays
// unhit while its parent group lets rays through. Only ignoreParentGroups breaks that chain, which
// is why the regained box is hit throughout.
TEST_F(CanvasTest, GroupsAboveAnInnerCanvasReachItAndADisabledInnerCanvasHidesItsGraphics) {
    const auto canvas = InstantiateXml(R"(<Canvas>
        <Box name="Blocking"><CanvasGroup blocksRaycasts="false"/>
            <Box name="Sorted"><Engine.Canvas overrideSorting="true" sortingOrder="1"/><Image/></Box>
            <Box name="Regained"><CanvasGroup ignoreParentGroups="true"/><Image/></Box></Box>
        <Box name="Nested"><Engine.Canvas/><Image/></Box></Canvas>)");
    const Handle<Transform> root = canvas->GetTransform();
    EXPECT_THAT(HitsAt({50, 50}), ElementsAre("Nested", "Regained"));
    // The image under the disabled inner canvas is dropped altogether; it doesn't pass to the
    // outer canvas.
    root->Find("Nested")->GetComponent<Canvas>()->SetEnabled(false);
    EXPECT_THAT(HitsAt({50, 50}), ElementsAre("Regained"));
    // With the group blocking again the sorted box appears, and in front, because its own sorting
    // order is 1.
    root->Find("Blocking")->GetComponent<CanvasGroup>()->blocksRaycasts = true;
    EXPECT_THAT(HitsAt({50, 50}), ElementsAre("Sorted", "Regained"));
}

// No frame is run between the steps, so a list of graphics or groups kept from the last raycast
// has to notice each added or destroyed component by itself.
TEST_F(CanvasTest, HitsFollowTheComponentsAddedAndRemovedBetweenRaycasts) {
    const auto canvas = InstantiateXml(R"(<Canvas><Box name="Plain"/></Canvas>)");
    const Handle<SceneObject> plain = canvas->GetTransform()->Find("Plain")->GetSceneObject();
    EXPECT_THAT(HitsAt({50, 50}), IsEmpty());
    const Handle<Image> image = plain->AddComponent<Image>();
    EXPECT_THAT(HitsAt({50, 50}), ElementsAre("Plain"));
    const Handle<CanvasGroup> group = plain->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_THAT(HitsAt({50, 50}), IsEmpty());
    group->DestroyImmediate();
    EXPECT_THAT(HitsAt({50, 50}), ElementsAre("Plain"));
    image->DestroyImmediate();
    EXPECT_THAT(HitsAt({50, 50}), IsEmpty());
}

// With equal sorting orders the canvas that woke later lies in front. Switching one off and on, by
// its object or its component, must not count as waking again, or the first canvas would jump to
// the front.
TEST_F(CanvasTest, CanvasesOfOneRankKeepTheOrderInWhichTheyWokeWhenSwitchedOffAndOn) {
    const auto first = InstantiateXml(R"(<Canvas name="First"><Image/></Canvas>)");
    const auto second = InstantiateXml(R"(<Canvas name="Second"><Image/></Canvas>)");
    EXPECT_THAT(HitsAt({50, 50}), ElementsAre("Second", "First"));
    first->SetActive(false);
    EXPECT_THAT(HitsAt({50, 50}), ElementsAre("Second"));
    first->SetActive(true);
    EXPECT_THAT(HitsAt({50, 50}), ElementsAre("Second", "First"));
    // Both are switched in turn, the first one last: an order renewed on enabling would put it in
    // front.
    second->GetComponent<Canvas>()->SetEnabled(false);
    second->GetComponent<Canvas>()->SetEnabled(true);
    first->GetComponent<Canvas>()->SetEnabled(false);
    first->GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_THAT(HitsAt({50, 50}), ElementsAre("Second", "First"));
}

// Each case changes the tree once more and checks two points: x 50 lies inside the mask, which is
// 100 wide, and x 150 outside it. The results must equal those of a full new walk, so nothing
// remembered between raycasts may go stale.
TEST_F(CanvasTest, HitsFollowTheHierarchyChangedBetweenRaycasts) {
    const auto lower = InstantiateXml(R"(<Canvas name="Lower">
        <Box name="Panel"><CanvasGroup/>
            <Box name="Back"><Image/></Box>
            <Box name="Clip" anchor="left" width="100"><RectMask/>
                <Box name="Wide" anchor="left" width="500"><Image/></Box></Box></Box>
        <Box name="Inner"><Engine.Canvas/><Box name="Nested"><Image/></Box></Box>
        <Box name="Spare"/></Canvas>)");
    const auto upper = InstantiateXml(R"(<Canvas name="Upper" sortingOrder="1"><Box name="Holder"/></Canvas>)");
    // Looks in the lower canvas first and then in the upper one, because the panel changes canvas
    // halfway through. From then on its paths begin with the holder.
    const auto find = [&](std::string_view path) {
        const Handle<Transform> found = lower->GetTransform()->Find(path);
        return found ? found : upper->GetTransform()->Find(path);
    };
    const auto image = [&](std::string_view path) { return find(path)->GetSceneObject()->GetComponent<Image>(); };

    struct Case {
        std::string_view change;
        std::function<void()> make;
        std::vector<std::string> inside;  ///< Front to back, inside the mask.
        std::vector<std::string> outside;
    };
    const std::vector<Case> cases{
        {"none", [] {}, {"Nested", "Wide", "Back"}, {"Nested", "Back"}},
        {"moved out of its mask",
         [&] { find("Panel/Clip/Wide")->SetParent(find("Panel")); },
         {"Nested", "Wide", "Back"},
         {"Nested", "Wide", "Back"}},
        {"switched off",
         [&] { find("Panel/Back")->GetSceneObject()->SetActive(false); },
         {"Nested", "Wide"},
         {"Nested", "Wide"}},
        {"switched on and put last",
         [&] {
             find("Panel/Back")->GetSceneObject()->SetActive(true);
             // The panel then holds the clip, the wide box and this one, in that order. The last
             // sibling is drawn in front, so the back box now comes before the wide one in the
             // hits.
             find("Panel/Back")->SetSiblingIndex(2);
         },
         {"Nested", "Back", "Wide"},
         {"Nested", "Back", "Wide"}},
        {"no longer a target",
         [&] { image("Panel/Wide")->SetRaycastTarget(false); },
         {"Nested", "Back"},
         {"Nested", "Back"}},
        {"a component added",
         [&] { find("Spare")->GetSceneObject()->AddComponent<Image>(); },
         {"Spare", "Nested", "Back"},
         {"Spare", "Nested", "Back"}},
        {"an object destroyed",
         [&] { find("Inner/Nested")->GetSceneObject()->DestroyImmediate(); },
         {"Spare", "Back"},
         {"Spare", "Back"}},
        {"an object added",
         [&] { InstantiateXml(R"(<Box name="Late"><Image/></Box>)", find("Inner")); },
         {"Spare", "Late", "Back"},
         {"Spare", "Late", "Back"}},
        {"moved to a canvas in front",
         [&] { find("Panel")->SetParent(find("Holder")); },
         {"Back", "Spare", "Late"},
         {"Back", "Spare", "Late"}},
        {"a target again, back in its mask",
         [&] {
             // The wide box is a child of the panel itself at this point, so it is made a target
             // there before it goes back into its mask.
             image("Holder/Panel/Wide")->SetRaycastTarget(true);
             find("Holder/Panel/Wide")->SetParent(find("Holder/Panel/Clip"));
         },
         {"Back", "Wide", "Spare", "Late"},
         {"Back", "Spare", "Late"}},
        {"a component destroyed",
         [&] { image("Spare")->DestroyImmediate(); },
         {"Back", "Wide", "Late"},
         {"Back", "Late"}},
        {"the mask disabled",
         [&] { find("Holder/Panel/Clip")->GetSceneObject()->GetComponent<RectMask>()->SetEnabled(false); },
         {"Back", "Wide", "Late"},
         {"Back", "Wide", "Late"}},
        {"the inner canvas disabled",
         [&] { find("Inner")->GetSceneObject()->GetComponent<Canvas>()->SetEnabled(false); },
         {"Back", "Wide"},
         {"Back", "Wide"}},
    };
    // What a raycast finds once every object has been walked afresh.
    const auto afresh = [](Vector2 point) {
        // Telling each transform that the hierarchy changed discards what earlier raycasts could
        // have kept.
        for (const Handle<Transform>& transform : SceneObject::FindAll<Transform>(true))
            transform->NoteHierarchyChange();
        return HitsAt(point);
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.change);
        test.make();
        for (const auto& [point, expected] :
             {std::pair(Vector2(50, 50), &test.inside), {Vector2(150, 50), &test.outside}}) {
            // These hits are taken before the fresh walk, which would otherwise renew what is
            // being tested.
            const std::vector<std::string> hits = HitsAt(point);
            EXPECT_THAT(hits, testing::ElementsAreArray(*expected));
            EXPECT_EQ(hits, afresh(point));
        }
    }
}

// The error is expected once, for the misspelt name alone.
TEST_F(CanvasTest, AMisspeltIconIsAnError) {
    InstantiateXml(R"(<Canvas><Row><Icon glyph="inventory_2"/><Icon glyph="trohpy"/></Row></Canvas>)");
    // The layouts are asked for directly, without running a frame. The cast holds because the two
    // icons, which are texts, are the only graphics in this test.
    for (const Handle<Graphic>& icon : Canvas::ShownGraphics()) icon.As<Text>()->Layout();
    EXPECT_EQ(TakeErrors("trohpy"), 1);
}

// Draws content onto a black screen and reads it back. The canvas made last is kept so that the
// next drawing can replace it.
class CanvasDrawingTest : public Tests::GraphicsTest {
protected:
    /// Draws over black. The content has the screen's bottom left 100 by 100 pixels.
    Bitmap Draw(const std::string& content) {
        // The handle doesn't keep the object from living on, so the last canvas has to be
        // destroyed, or its content would still be on the screen in the next picture.
        if (m_canvas) m_canvas->DestroyImmediate();
        m_canvas = InstantiateXml(R"(<Canvas><Shape color="black"/><Box anchor="bottom-left" size="100">)" + content +
                                  "</Box></Canvas>");
        return Capture();
    }

    // Runs one frame and reads the screen afterwards, so changes made before the call are already
    // in the picture and the counters describe that frame.
    Bitmap Capture() {
        Step();
        return Graphics::CaptureScreen();
    }

    Handle<SceneObject> m_canvas;
};

TEST_F(CanvasDrawingTest, ShapesCoverWhatTheyShould) {
    Tests::WriteAsset("Frame.svg",
                      R"(<svg width="30" height="30"><path d="M0 0H30V30H0ZM10 10V20H20V10Z" fill="#fff"/></svg>)");
    Tests::WriteAsset("Top.svg", R"(<svg viewBox="0 0 20 10"><rect width="20" height="5" fill="#fff"/></svg>)");
    // Several points lie on either side of an edge. A fill of 0.3 covers x 0 to 29, so 29 is white
    // and 30 black; reversed and vertical, it covers y 70 and up. The radial fill of 0.6 sweeps
    // 216 degrees clockwise from the top: 40, 10 lies at about 194 degrees and 10, 40 at about
    // 256.
    const struct {
        std::string content;
        // The sliced frame keeps its border of 10, so x 18 is in the hole, where a stretched one
        // would still be white up to 33. The picture keeps its shape of 2 to 1, so its 100x50
        // stand at y 25 to 75 and white ends below 76. The mask turned by 45 degrees reaches 28
        // pixels from the centre along the axes: 74, 50 is inside and 68, 68 outside, the reverse
        // of an upright one.
        glm::ivec2 white, black;
    } cases[] = {
        {R"(<Shape radius="30"/>)", {0, 50}, {5, 5}},
        {R"(<Shape color="clear" borderWidth="3"/>)", {2, 50}, {3, 50}},
        {R"(<Shape radius="30" cutout="true"/>)", {1200, 700}, {50, 50}},
        {R"(<Shape color="black" shadowColor="white" shadowOffset="5 0"/>)", {104, 50}, {99, 50}},
        {R"(<Shape type="Filled" fillAmount="0.3"/>)", {29, 50}, {30, 50}},
        {R"(<Shape type="Filled" fillAmount="0.3" fillMethod="Vertical" fillReversed="true"/>)", {50, 70}, {50, 69}},
        {R"(<Shape type="Filled" fillAmount="0.6" fillMethod="Radial"/>)", {40, 10}, {10, 40}},
        {R"(<Shape sprite="Frame" type="Filled" fillAmount="0.5"/>)", {49, 10}, {50, 10}},
        {R"(<Shape sprite="Frame" type="Sliced" slices="10"/>)", {8, 50}, {18, 50}},
        {R"(<Picture sprite="Top"/>)", {50, 73}, {50, 76}},
        {R"(<Shape><GradientEffect gradient="0 white, 0.4 white, 0.6 black"/></Shape>)", {50, 65}, {50, 35}},
        {R"(<Box><RectMask cornerRadius="30"/><Shape size="400"/></Box>)", {99, 50}, {95, 95}},
        {R"(<Box rotation="0 0 45" size="40"><RectMask/><Shape size="400"/></Box>)", {74, 50}, {68, 68}},
        {R"(<Label font="Display" fontSize="100" alignment="MiddleCenter" color="white" text="I"/>)",
         {50, 82},
         {50, 88}},
    };
    for (const auto& [content, white, black] : cases) {
        const Bitmap picture = Draw(content);
        EXPECT_THAT(picture.At(white.x, white.y), IsPixel(255, 255, 255)) << content;
        EXPECT_THAT(picture.At(black.x, black.y), IsPixel(0, 0, 0)) << content;
    }
}

// The drawing is 720 wide and shown at 768, so it has to be enlarged. The last column, 767, must
// still be fully white: a picture that ended short or blended with clear pixels at its edge would
// come out darker.
TEST_F(CanvasDrawingTest, ADrawingReachesItsEdgesAtAnySize) {
    Tests::WriteAsset("Sheet.svg",
                      R"(<svg width="720" height="720"><rect width="720" height="720" fill="#fff"/></svg>)");
    const Bitmap picture = Draw(R"(<Shape sprite="Sheet" anchor="bottom-left" size="768"/>)");
    EXPECT_THAT(picture.At(767, 0), IsPixel(255, 255, 255));
}

TEST_F(CanvasDrawingTest, GroupsFadeTheInnerCanvasesBelowThem) {
    const Bitmap picture = Draw(R"(<Box><CanvasGroup alpha="0.5"/>
        <Shape><Engine.Canvas overrideSorting="true" sortingOrder="1"/><CanvasGroup alpha="0.5"/></Shape></Box>)");
    // The two groups multiply across the canvas between them: 0.5 * 0.5 = 0.25, and a quarter of
    // 255 rounds to 64.
    EXPECT_THAT(picture.At(50, 50), IsPixel(64, 64, 64));
}

TEST_F(CanvasDrawingTest, ACameraCanvasFillsItsTextureAndAWorldCanvasStandsInTheScene) {
    const Handle<Camera> camera = Spawn<Camera>();
    const auto canvas = InstantiateXml(R"(<Canvas renderMode="Camera">
        <Box name="Left" anchor="left" width="360"><Image color="#FF0000"/></Box></Canvas>)")
                            ->GetComponent<Canvas>();
    canvas->worldCamera = camera;
    // The canvas takes its size from the camera's target: 64 pixels stand for 720 units here, so
    // the left box of 360 units ends at pixel 32. Column 31 is red and column 32 black.
    camera->targetTexture = Make<RenderTexture>(64, 64);
    Step();
    camera->Render();
    const Bitmap texture = camera->targetTexture->ReadPixels();
    EXPECT_THAT(texture.At(31, 63), IsPixel(255, 0, 0));
    EXPECT_THAT(texture.At(32, 0), IsPixel(0, 0, 0));
    // A canvas whose camera draws into a texture has no place on the screen and so takes no hits
    // there.
    EXPECT_THAT(HitsAt({10, 10}), IsEmpty());

    camera->targetTexture = nullptr;
    // The same canvas now stands in the scene and is seen through the camera. Its left edge falls
    // between x 270 and x 290, and the hits agree with the pixels on both sides of it.
    canvas->renderMode = Canvas::eRenderMode::World;
    const Bitmap screen = Capture();
    EXPECT_THAT(screen.At(290, 360), IsPixel(255, 0, 0));
    EXPECT_THAT(screen.At(270, 360), IsPixel(0, 0, 0));
    EXPECT_THAT(HitsAt({290, 360}), ElementsAre("Left"));
    EXPECT_THAT(HitsAt({270, 360}), IsEmpty());
}

TEST_F(CanvasDrawingTest, OnlyWhatChangesIsRebuilt) {
    Draw(R"(<Panel><Label text="Third down"/><Icon glyph="star"/><ProgressBar value="0.5"/></Panel>)");
    // The counters run on from frame to frame, so they are noted after the first drawing and
    // compared as differences.
    const int layouts = LayoutRebuilder::RebuildCount();
    const int meshes = Graphic::MeshesBuilt();
    const Handle<Text> label = m_canvas->GetComponentInChildren<Text>();
    // None of these three may rebuild anything: the text is the one it already has, the tint is
    // applied without touching the mesh, and the box moves as a whole. Child 1 is the content box,
    // since child 0 is the black shape.
    label->SetText("Third down");
    label->SetTint(Color::Black());
    m_canvas->GetTransform()->GetChild(1)->SetLocalPosition({3, 4, 0});
    Capture();
    EXPECT_EQ(LayoutRebuilder::RebuildCount(), layouts);
    EXPECT_EQ(Graphic::MeshesBuilt(), meshes);
    EXPECT_LE(Gpu::Stats().drawCalls, 2);

    // Unlike the tint, the colour is part of the mesh, so exactly one mesh is built again, the
    // label's.
    label->SetColor(Color::White());
    Capture();
    EXPECT_EQ(Graphic::MeshesBuilt(), meshes + 1);
}

TEST_F(CanvasDrawingTest, TextIsDrawnAgainAfterTheAtlasOverflows) {
    const Bitmap before = Draw(R"(<Label text="Touchdown"/>)");
    // An opaque picture as large as the atlas can grow, so it can't share the atlas with the
    // glyphs for long.
    const Bitmap filler{UiAtlas::kMaxSide, UiAtlas::kMaxSide,
                        std::vector(std::size_t{UiAtlas::kMaxSide} * UiAtlas::kMaxSide, Pixel(255))};
    // The generation changes when the atlas drops its content. The loop goes on filling until that
    // has happened, however much room there was at first.
    for (const int generation = UiAtlas::Instance().Generation(); UiAtlas::Instance().Generation() == generation;) {
        UiAtlas::Instance().Add(filler);
        UiAtlas::Instance().DropAllIfFull();
    }
    const int meshes = Graphic::MeshesBuilt();
    // The label itself hasn't changed, but its mesh still points at places in the dropped atlas.
    // Equal pixels show that the glyphs were put back, and the higher mesh count that the text was
    // rebuilt to find them.
    EXPECT_TRUE(Capture().pixels == before.pixels);
    EXPECT_GT(Graphic::MeshesBuilt(), meshes);
}

TEST_F(CanvasDrawingTest, AMostlyClearPictureDrawnOnlyWhereItShowsLooksAsWhenDrawnWhole) {
    // A few dots, some on the edges of the cells that the picture is drawn in, where filtering reaches across.
    constexpr int kSide = 256;
    Bitmap sparse = Bitmap::Filled(kSide, kSide, Pixel(0, 0, 0, 0));
    for (const auto& [x, y, pixel] : {std::tuple{40, 40, Pixel(255, 255, 255, 255)},
                                      {31, 100, Pixel(255, 0, 0, 255)},
                                      {32, 160, Pixel(0, 255, 0, 255)},
                                      {95, 96, Pixel(0, 0, 255, 255)},
                                      {200, 230, Pixel(255, 255, 0, 128)},
                                      {255, 255, Pixel(255, 255, 255, 255)}})
        sparse.At(x, y) = pixel;
    // The same with an invisible speck in every cell, so that all of it is drawn.
    Bitmap dusted = sparse;
    for (int y = 16; y < kSide; y += TextureCells::Side)
        for (int x = 16; x < kSide; x += TextureCells::Side) dusted.At(x, y) = Pixel(0, 0, 0, 1);
    Tests::WriteAsset("Sparse.png", sparse.EncodePng());
    Tests::WriteAsset("Dusted.png", dusted.EncodePng());

    // The four placements sample the picture differently: at its own size, enlarged, stretched
    // unevenly at a fractional position, and shrunk. Seams between the pieces would show in at
    // least the filtered ones.
    for (const std::string placement :
         {R"(anchor="bottom-left" size="256")", R"(anchor="bottom-left" size="333")",
          R"(anchor="bottom-left" size="300 200" at="10.4 20.7")", R"(anchor="bottom-left" size="140")"}) {
        const auto draw = [&](std::string_view picture) {
            Draw(fmt::format(R"(<Picture sprite="{}" {}/>)", picture, placement));
            return std::pair(Capture(), Gpu::Stats().triangles);
        };
        const auto [whole, wholeTriangles] = draw("Dusted");
        const auto [cut, cutTriangles] = draw("Sparse");
        EXPECT_EQ(cut.pixels, whole.pixels) << placement;
        // Equal pixels alone would also come from a picture that was never cut. More triangles
        // than for the dusted one show that it was.
        EXPECT_GT(cutTriangles, wholeTriangles) << "drawn in pieces where it shows: " << placement;
    }
}

/// A screen that covers the whole screen with opaque pixels, over every camera, hides what those cameras would draw
/// there, and they are left out; the first frame that lets anything through draws them again.
class CoveringOverlayTest : public CanvasDrawingTest {
protected:
    // The second picture is clear in its last row only, 63 of 64 being filled, so it nearly
    // covers. The red background gives away a camera that shows through. The second camera fills a
    // texture and so draws in each frame, whatever covers the screen.
    void SetUp() override {
        Tests::WriteAsset("Opaque.svg",
                          R"(<svg width="64" height="64"><rect width="64" height="64" fill="#fff"/></svg>)");
        Tests::WriteAsset("Holed.svg",
                          R"(<svg width="64" height="64"><rect width="64" height="63" fill="#fff"/></svg>)");
        m_camera = Spawn<Camera>();
        m_camera->backgroundColor = Color(1, 0, 0, 1);
        Spawn<Camera>()->targetTexture = Make<RenderTexture>(8, 8);
    }

    /// Whether the camera that draws on the screen was left out, once the pictures have been drawn and so are known.
    bool HidesTheCamera() {
        // The first frame draws the pictures so that it is known whether they are opaque; only the
        // second one is judged. A count of 1 then means the texture's camera alone. The picture is
        // kept for callers that look at its pixels.
        Capture();
        m_picture = Capture();
        EXPECT_GE(Gpu::Stats().cameras, 1) << "the camera that fills a texture draws whatever lies over the screen";
        return Gpu::Stats().cameras == 1;
    }

    Handle<Camera> m_camera;
    Bitmap m_picture;
};

TEST_F(CoveringOverlayTest, OnlyWhatIsOpaqueOverEveryPixelHidesTheCameras) {
    // The refused overlays each miss by little: one clear row, an alpha of 0.99, a shift or an
    // inset of one unit, a turned edge, rounded corners. The last one covers from an inner canvas
    // behind the others, which is enough as long as it lies over the cameras.
    const struct {
        std::string overlay;
        bool hides;
    } cases[] = {
        {R"(<Shape/>)", true},
        {R"(<Shape sprite="Opaque"/>)", true},
        {R"(<Box><RectMask/><Shape size="4000"/></Box>)", true},
        {R"(<Shape sprite="Holed"/>)", false},
        {R"(<Shape><CanvasGroup alpha="0.99"/></Shape>)", false},
        {R"(<Shape at="0 1"/>)", false},
        {R"(<Shape size="4000" rotation="0 0 30" anchor="bottom-left"/>)", false},
        {R"(<Shape radius="4"/>)", false},
        {R"(<Box inset="0 0 0 1"><RectMask/><Shape size="4000"/></Box>)", false},
        {R"(<Box><RectMask cornerRadius="2"/><Shape size="4000"/></Box>)", false},
        {R"(<Shape><Engine.Canvas overrideSorting="true" sortingOrder="-1"/></Shape><Shape size="10"/>)", true},
    };
    for (const auto& [overlay, hides] : cases) {
        const Handle<SceneObject> canvas = InstantiateXml("<Canvas>" + overlay + "</Canvas>");
        EXPECT_EQ(HidesTheCamera(), hides) << overlay;
        // Leaving out the camera must not leave out the cover, so the corner still has to be
        // white.
        if (hides) EXPECT_THAT(m_picture.At(2, 2), IsPixel(255, 255, 255)) << overlay;
        // Destroyed before the next case, since a covering canvas left behind would hide the
        // cameras for all the later ones.
        canvas->DestroyImmediate();
    }

    const auto canvas = InstantiateXml(R"(<Canvas renderMode="Camera"><Shape/></Canvas>)")->GetComponent<Canvas>();
    canvas->worldCamera = m_camera;
    EXPECT_FALSE(HidesTheCamera()) << "a camera's own canvas may lie behind what it draws";
}

TEST_F(CoveringOverlayTest, TheFirstFrameOfAFadeShowsTheCamerasAgain) {
    const Handle<SceneObject> cover = InstantiateXml(R"(<Canvas><Shape><CanvasGroup/></Shape></Canvas>)");
    ASSERT_TRUE(HidesTheCamera());
    // Only one frame follows the change, so the camera has to come back in that very frame. White
    // at half alpha over red keeps red at 255 and brings green and blue to 255 / 2, rounded to
    // 128. Both cameras count again.
    cover->GetComponentInChildren<CanvasGroup>()->alpha = 0.5f;
    EXPECT_THAT(Capture().At(2, 2), IsPixel(255, 128, 128));
    EXPECT_EQ(Gpu::Stats().cameras, 2);
}

/// A level that loads under the cover is drawn once, out of sight, when its scenes have stopped coming: its first frame
/// in view then finds its textures made.
TEST_F(CoveringOverlayTest, ALevelLoadedUnderTheCoverIsPreparedOnceTheScenesStopComing) {
    Tests::WriteAsset("Green.svg", R"(<svg width="16" height="16"><rect width="16" height="16" fill="#0f0"/></svg>)");
    Tests::WriteAsset("Green.xml", R"(<Material shader="Unlit" _MainTexture="Green"/>)");
    const Handle<SceneObject> cover = InstantiateXml(R"(<Canvas><Shape/></Canvas>)");
    // This has to come before the texture's camera is switched off below, because the helper
    // expects that one to draw.
    ASSERT_TRUE(HidesTheCamera());
    // Only the camera that draws on the screen sees the level.
    for (const Handle<Camera>& camera : Camera::Enabled())
        if (camera->targetTexture) camera->SetEnabled(false);
    m_camera->postProcessing = true;
    // By then a cover at rest is copied from its kept picture.
    for (int frame = 0; frame < 10; ++frame) Capture();
    // What a frame costs with the cover at rest, to compare with the frame after the level has
    // been prepared.
    const int coverAlone = Gpu::Stats().drawCalls;

    // The new scene is made active first so that the quad is created in it.
    Scenes::SetActive(Scenes::Create("Level"));
    InstantiateXml(R"(<Object position="0 0 5"><MeshRenderer primitive="Quad" material="Green"/></Object>)");
    Capture();
    // A second scene arrives one frame later and puts the preparation off again, so no texture may
    // have been uploaded yet.
    Scenes::Create("LevelLights");
    Capture();
    EXPECT_EQ(Gpu::Stats().textureUploads, 0) << "a scene came in this frame";
    const Bitmap covered = Capture();
    // The first frame without a new scene uploads the level's one texture. The camera count stays
    // at 0, so this drawing isn't counted as a camera that shows something.
    EXPECT_EQ(Gpu::Stats().textureUploads, 1);
    EXPECT_EQ(Gpu::Stats().cameras, 0);
    for (const auto [x, y] : {std::pair(0, 0), std::pair(640, 360)})
        EXPECT_THAT(covered.At(x, y), IsPixel(255, 255, 255)) << "what was drawn for it lies under the cover";
    Capture();
    EXPECT_EQ(Gpu::Stats().drawCalls, coverAlone) << "prepared once";

    // With the cover gone the green quad is in view at once. No upload in this frame means that
    // its texture came from the preparation.
    cover->DestroyImmediate();
    const Bitmap shown = Capture();
    EXPECT_EQ(Gpu::Stats().textureUploads, 0);
    EXPECT_THAT(shown.At(640, 360), IsPixel(0, 255, 0));
}

TEST_F(CoveringOverlayTest, WhatLiesBehindTheCoverIsLeftOutAndWhatLiesInFrontIsDrawn) {
    // Draws an overlay that has to hide the camera and returns the draw calls of its last frame.
    // No frame is run between that capture and the return, so destroying the canvas first doesn't
    // disturb the count.
    const auto drawsOf = [&](const std::string& overlay) {
        const Handle<SceneObject> canvas = InstantiateXml("<Canvas>" + overlay + "</Canvas>");
        EXPECT_TRUE(HidesTheCamera()) << overlay;
        canvas->DestroyImmediate();
        return Gpu::Stats().drawCalls;
    };
    const std::string front = R"(<Box><Engine.Canvas overrideSorting="true" sortingOrder="1"/>
        <Shape color="#0000FF" anchor="bottom-left" size="10" radius="3"/></Box>)";
    const int alone = drawsOf("<Shape/>" + front);
    EXPECT_THAT(m_picture.At(5, 5), IsPixel(0, 0, 255));
    const std::string behind = R"(<Box><Engine.Canvas overrideSorting="true" sortingOrder="-1"/>
        <Shape sprite="Holed" radius="3"/><Label text="Kick-off"/></Box>)";
    // One thing behind lies in an inner canvas sorted below the cover, the other in the cover's
    // own canvas but before it. Neither may add a draw call, so the count equals that of the cover
    // and the front alone.
    EXPECT_EQ(drawsOf(behind + R"(<Shape sprite="Holed" radius="3"/><Shape/>)" + front), alone);
}

/// A cover at rest is copied from a picture kept of it, and whatever changes in it shows in the very next frame, as
/// drawn afresh; what changes every frame over a still back is drawn alone over the copy.
TEST_F(CoveringOverlayTest, ACoverAtRestIsCopiedFromItsPictureAndEachChangeShowsAtOnce) {
    const std::string cover = R"(<Canvas><Shape color="#102030"/>
        <Box name="Swatch" anchor="bottom-left" size="64"/>
        <Label name="Words" anchor="center" size="600 100" fontSize="40" text="Third down"/>
        <Shape name="Spot" color="#FF000080" anchor="bottom-left" at="100 0" size="40" radius="8"/></Canvas>)";
    // Every cover built here shares this texture, so changing its pixels changes them all.
    const Ref<Texture> swatch = Texture::FromBitmap(Bitmap::Filled(64, 64, Pixel(255, 255, 255, 255)));
    // Builds the same cover each time. The swatch gets its image in code because its texture is
    // made here and has no name for the XML to use.
    const auto build = [&] {
        const Handle<SceneObject> canvas = InstantiateXml(cover);
        canvas->GetTransform()->Find("Swatch")->GetSceneObject()->AddComponent<RawImage>()->SetTexture(swatch);
        return canvas;
    };
    const auto part = [](const Handle<SceneObject>& canvas, std::string_view name) {
        return canvas->GetTransform()->Find(name)->GetSceneObject();
    };
    const Handle<SceneObject> canvas = build();
    // The first frame is drawn from scratch and serves as the measure for the copies that follow.
    const Bitmap fresh = Capture();
    for (int frame = 0; frame < 10; ++frame) Capture();
    EXPECT_EQ(Capture().pixels, fresh.pixels);
    EXPECT_EQ(Gpu::Stats().drawCalls, 0) << "copied from its picture";

    // The changes add up on the one canvas. In these lambdas the type of the canvas is left open,
    // so the compiler needs the word template before GetComponent.
    const struct {
        std::string change;
        std::function<void(const Handle<SceneObject>&)> apply;
    } changes[] = {
        {"new words",
         [&](const auto& in) { part(in, "Words")->template GetComponent<Text>()->SetText("Fourth down"); }},
        {"a tint",
         [&](const auto& in) { part(in, "Spot")->template GetComponent<Graphic>()->SetTint(Color(0, 0, 1, 0.5f)); }},
        {"a move", [&](const auto& in) { part(in, "Spot")->GetTransform()->SetLocalPosition({300, 200, 0}); }},
        // The texture is shared, so the cover drawn afresh finds it changed already.
        {"new pixels",
         [&, green = Bitmap::Filled(64, 64, Pixel(0, 255, 0, 255))](const auto&) {
             // This change runs again for each later comparison cover, so it leaves the shared
             // texture alone when it is already green.
             if (swatch->Pixels().pixels != green.pixels) swatch->SetPixels(green);
         }},
    };
    // Holds pointers into the table above, which outlives them, so that a new cover can be brought
    // to the same state by repeating the changes so far.
    std::vector<const std::function<void(const Handle<SceneObject>&)>*> applied;
    for (const auto& [change, apply] : changes) {
        apply(canvas);
        applied.push_back(&apply);
        const Bitmap shown = Capture();
        // The same changes, to a cover of its own drawn over it in its first frame.
        const Handle<SceneObject> again = build();
        for (const auto* earlier : applied) (*earlier)(again);
        const Bitmap afresh = Capture();
        // Removed before the next change, whose picture has to come from the first canvas again.
        again->DestroyImmediate();
        EXPECT_EQ(shown.pixels, afresh.pixels) << change;
    }
    EXPECT_THAT(Capture().At(10, 10), IsPixel(0, 255, 0));

    // A spot that moves every frame is drawn alone over the copy of what stays.
    for (int frame = 0; frame < 12; ++frame) {
        part(canvas, "Spot")->GetTransform()->SetLocalPosition({300.0f + frame, 200, 0});
        const Bitmap moving = Capture();
        // The first ten frames give the split between what moves and what stays time to settle;
        // only frames 10 and 11 are counted. The pixels are compared in all twelve. The counter is
        // read here because the comparison cover's capture would replace it.
        if (frame > 9) EXPECT_EQ(Gpu::Stats().drawCalls, 1) << "the spot alone, frame " << frame;
        const Handle<SceneObject> again = build();
        for (const auto* earlier : applied) (*earlier)(again);
        part(again, "Spot")->GetTransform()->SetLocalPosition({300.0f + frame, 200, 0});
        const Bitmap afresh = Capture();
        again->DestroyImmediate();
        EXPECT_EQ(moving.pixels, afresh.pixels) << "frame " << frame;
    }
}

}  // namespace
}  // namespace Engine
