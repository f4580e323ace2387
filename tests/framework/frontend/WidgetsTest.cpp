/*
 * Checks the ready-made UI components one at a time: pagers, typewriter, text clamp, layout
 * elements, skew, thumb, shadow and alignment helpers. Each test builds a small tree from markup,
 * lets frames pass or forces a layout rebuild, and compares positions, sizes or text with values
 * worked out from the markup. The pager tests go through simulated finger input, so their markup
 * includes an event system and input module. The fixture keeps the steps they share: loading three
 * pages, dragging left and reading where the content came to rest.
 */
#include <fmt/format.h>

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "framework/frontend/layout/UiUtils.h"
#include "framework/frontend/scrolling/ScrollPages.h"
#include "framework/frontend/scrolling/ScrollSnapRect.h"
#include "tests/framework/frontend/BindingTest.h"

namespace Tests {
namespace {

using namespace Engine;
using namespace KW::Frontend;

struct WidgetsTest : BindingTest {
    // The pages are 1280 wide and stand 1280 apart, so one page's travel is 1280 units. The
    // component under test sits on the same Box as the ScrollView.
    void LoadPager(const std::string& component) {
        Load("<Object><EventSystem/><StandaloneInputModule/></Object><Box><Image/>" + component + R"(
            <ScrollView content="Pages" horizontal="true" vertical="false" movementType="Unrestricted"/>
            <Box name="Pages" size="1280 720" anchor="center">
              <Box size="1280 720" anchor="center"/>
              <Box size="1280 720" anchor="center" at="1280 0"/>
              <Box size="1280 720" anchor="center" at="2560 0"/>
            </Box></Box>)");
        Step(2);
    }
    // The distance is spread evenly over the frames, so fewer frames mean a faster swipe: 300
    // pixels over 20 frames is 15 a frame, and over 4 it is 75.
    void DragLeft(float pixels, int frames) {
        Input::PressFinger(0, {1200, 300});
        // The pass at i = 0 moves nowhere, so a frame sees the finger down before it travels. The
        // last pass ends exactly at the release point.
        for (int i = 0; i <= frames; ++i) {
            Step();
            Input::MoveFinger(0, {1200 - pixels * static_cast<float>(i) / static_cast<float>(frames), 300});
        }
        Input::ReleaseFinger(0, {1200 - pixels, 300});
        // Long enough for the content to come to rest, so callers read a settled position.
        StepSeconds(4);
    }
    float ContentX() const { return m_root->GetComponentInChildren<ScrollView>()->content->AnchoredPosition().x; }
};

TEST_F(WidgetsTest, ACarouselFlipsOnAQuickSwipeAndOtherwiseSettlesOnTheNearestPage) {
    LoadPager("<ScrollSnapRect/>");
    const auto carousel = m_root->GetComponentInChildren<ScrollSnapRect>();
    // The drags build on one another. A slow 300 falls back to page 0, a quick 300 flips to page
    // 1, a slow 900 settles on page 2, and a last quick swipe has no further page to reach.
    const std::tuple<float, int, int> drags[] = {{300, 20, 0}, {300, 4, 1}, {900, 20, 2}, {300, 4, 2}};
    for (const auto& [pixels, frames, page] : drags) {
        DragLeft(pixels, frames);
        EXPECT_EQ(carousel->GetCurrentPage(), page);
        // In this carousel the middle page rests at 0, so page 0 rests at 1280 and page 2 at
        // -1280.
        EXPECT_EQ(ContentX(), 1280.0f * static_cast<float>(1 - page));
    }
}

TEST_F(WidgetsTest, APagerGlidesOnInTheDirectionOfTheDrag) {
    LoadPager("<ScrollPages/>");
    DragLeft(300, 6);
    // Here page 0 rests at 0 and page 1 at -1280, unlike the carousel. The tolerance allows for a
    // glide that stops just short.
    EXPECT_NEAR(ContentX(), -1280, 0.01f);
    EXPECT_EQ(m_root->GetComponentInChildren<ScrollPages>()->GetClosestPage(), 1);
}

TEST_F(WidgetsTest, ATypewriterShowsWholeCharactersAndKeepsItsTagClosed) {
    // The angle brackets are escaped so that the colour tag reaches the label as text and is not
    // parsed as markup.
    Load(R"(<Label text="é&lt;color=#FF0000>b&lt;/color>c"><TypewriterTextReveal letterInterval="0.1"/></Label>)");
    std::vector<std::string> shown;
    // The text is read before each Step, so the first entry is the state before any frame, and
    // only changes are kept. The accented letter takes two bytes in UTF-8 and must never appear as
    // half a character. The tag opens together with the letter before it, already closed.
    for (int frame = 0; frame < 30; ++frame, Step()) {
        if (shown.empty() || shown.back() != First<Text>()->GetText()) shown.push_back(First<Text>()->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"", "é<color=#FF0000></color>", "é<color=#FF0000>b</color>",
                                               "é<color=#FF0000>b</color>c"}));
}

TEST_F(WidgetsTest, ATypewriterBreaksLinesWhereTheyWillWrapAndStartsAgainOnAnotherText) {
    Load(R"(<Label size="150 200" text="Third and long down the sideline"><TypewriterTextReveal/></Label>)");
    const auto label = First<Text>();
    Engine::Time::SetTimeScale(0);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 150; ++frame, Step()) {
        if (shown.empty() || shown.back() != label->GetText()) shown.push_back(label->GetText());
    }
    const std::string typed = shown.back();
    // Removing the breaks restores the sentence with its spaces, so a break is added beside a
    // space and does not replace it.
    EXPECT_EQ(Engine::Replace(typed, "\n", ""), "Third and long down the sideline") << "in real time, at scale 0";
    // More than one break means at least three lines, so the check below covers several wraps.
    EXPECT_GT(std::ranges::count(typed, '\n'), 1);
    // No word moves to the next line while it is typed: each step is the start of the whole.
    for (const std::string& step : shown) EXPECT_TRUE(typed.starts_with(step)) << step;

    Load(R"(<Label text="Third and long"><TypewriterTextReveal/></Label>)");
    // Stops partway through the reveal, so the new text arrives while the old one is still being
    // typed.
    Step(8);
    First<Text>()->SetText("Punt");
    Step();
    EXPECT_EQ(First<Text>()->GetText(), "") << "a text changed during a reveal is typed from its start";
    Step(30);
    EXPECT_EQ(First<Text>()->GetText(), "Punt");
}

TEST_F(WidgetsTest, AClampCountsOnlyWhatIsSeen) {
    Load(R"(<Label><ClampTextLength maxLength="5"/></Label>)");
    // Five visible characters are kept. Tags do not count, and an open one is closed before the
    // dots. The accented letter counts once, a lone "<" counts as a character, and a text of
    // exactly five stays unchanged.
    for (const auto& [text, clamped] : {std::pair{"<b>Hello world</b>", "<b>Hello</b>..."},
                                        {"Héllo world", "Héllo..."},
                                        {"<b>Hello</b>", "<b>Hello</b>"},
                                        {"a < b + c", "a < b..."}}) {
        First<Text>()->SetText(text);
        Step();
        EXPECT_EQ(First<Text>()->GetText(), clamped);
    }
}

TEST_F(WidgetsTest, LayoutElementsReportTheirWidths) {
    // The child at 70 gives 120, and a padding of 5 on both sides makes 130. An inactive child at
    // 500 and an ignored one at 900 add nothing. The maximum takes the larger of 80 and 60, and a
    // limit without maxWidth leaves 350 as it is.
    const std::pair<const char*, float> cases[] = {
        {R"(<ChildSizeLayoutElement padding="5"/><Object><RectTransform anchoredPosition="70 0"/></Object>)", 130},
        {R"(<ChildSizeLayoutElement/><Object><RectTransform anchoredPosition="70 0"/></Object>
            <Object active="false"><RectTransform anchoredPosition="500 0"/></Object>
            <Box at="900 0" ignoreLayout="true"/>)",
         120},
        {R"(<MaxChildSizeLayoutElement/><Box><LayoutElement preferredWidth="80"/></Box><Box><LayoutElement minWidth="60"/></Box>)",
         80},
        {R"(<LayoutElement preferredWidth="350"/><LimitLayoutElementSize maxWidth="200"/>)", 200},
        {R"(<LayoutElement preferredWidth="350"/><LimitLayoutElementSize/>)", 350},
    };
    for (const auto& [content, width] : cases) {
        Load(std::string("<Box>") + content + "</Box>");
        // Forces the layout at once, so the width can be read without stepping a frame.
        UiUtils::ForceRebuildLayoutImmediate(First<RectTransform>());
        EXPECT_EQ(LayoutUtility::SizeOf(*First<RectTransform>(), 0).preferred, width) << content;
    }
}

TEST_F(WidgetsTest, ALimitHoldsForAMeasureTakenBeforeItsObjectIsLaidOut) {
    Load(R"(<Box><Box name="Measure"><MaxTargetSizeLayoutElement targets="Capped"/></Box>
            <Box name="Capped"><LayoutElement preferredWidth="350"/><LimitLayoutElementSize maxWidth="200"/></Box></Box>)");
    const Handle<RectTransform> measure = Find("Box/Measure")->GetComponent<RectTransform>();
    // Only Measure is rebuilt. It comes before Capped in the tree and must still get the capped
    // 200 and not the 350 preferred there.
    UiUtils::ForceRebuildLayoutImmediate(measure);
    EXPECT_EQ(LayoutUtility::SizeOf(*measure, 0).preferred, 200);
}

TEST_F(WidgetsTest, AReversedRowPutsItsLastChildFirst) {
    for (const auto& [expand, a, b, c] :
         {std::tuple{"false", 220.0f, 110.0f, 0.0f}, {"true", 820 / 3.0f, 410 / 3.0f, 0}}) {
        Load(fmt::format(R"(<Box size="400 50"><ReverseHorizontalLayoutGroup spacing="10" childForceExpandWidth="{}"/>
            <Box name="A"><LayoutElement minWidth="100" preferredWidth="100"/></Box>
            <Box name="B"><LayoutElement minWidth="100" preferredWidth="100"/></Box>
            <Box name="C"><LayoutElement minWidth="100" preferredWidth="100"/></Box></Box>)",
                         expand));
        const Handle<RectTransform> row = First<RectTransform>();
        UiUtils::ForceRebuildLayoutImmediate(row);
        // Three boxes of 100 and two gaps of 10, the same whether or not the children expand.
        EXPECT_EQ(row->GetComponent<LayoutGroup>()->PreferredWidth(), 320);
        // Measured from the row's own left edge, so where the row stands on screen does not
        // matter.
        const auto left = [&](const char* name) {
            return SceneObject::Find(name)->GetComponent<RectTransform>()->ScreenRect({}).x - row->ScreenRect({}).x;
        };
        EXPECT_NEAR(left("A"), a, 0.01f) << expand;
        EXPECT_NEAR(left("B"), b, 0.01f) << expand;
        EXPECT_NEAR(left("C"), c, 0.01f) << expand;
    }
}

TEST_F(WidgetsTest, AnElementLiesOnThePlaneOfItsLayerAndAtTheOriginOutsideOne) {
    Load(R"(<Object name="Layer"><RectTransform position="0 0 250"/><Canvas/><FECanvasLayer/>
            <Box name="Element" size="10" at="30 40"/></Object><Box name="Loose" size="10" at="70 80"/>)");
    const Vector3 element = Find("Layer/Element")->GetTransform()->Position();
    // The element keeps its own x and y and takes only its depth from the layer.
    EXPECT_EQ(UiUtils::GetUIElementWorldPosition(*Find("Layer/Element")->GetTransform()),
              Vector3(element.x, element.y, 250));
    EXPECT_EQ(UiUtils::GetUIElementWorldPosition(*Find("Loose")->GetTransform()), Vector3(0));
}

TEST_F(WidgetsTest, ASkewNarrowsTheBottomOfTheScreenAndLeavesTheTop) {
    Screen::SetSize(1000, 2000);
    // An inset of 100 pixels at the bottom of a screen 2000 high, on a canvas whose units are not pixels.
    Load(R"(<Shape radius="0"><ScreenSkewEffect angle="2.8624052"/></Shape>)");
    Step();
    const Handle<Graphic> shape = First<Graphic>();
    // The test would prove nothing if a canvas unit were one pixel, so it stops here in that case.
    ASSERT_NE(shape->GetTransform()->WorldScale().x, 1);
    std::vector<std::pair<int, int>> corners;
    for (const UiQuad& quad : shape->Mesh(1)) {
        for (const UiVertex& vertex : quad.corners) {
            // Corners are compared in screen pixels, since the inset of 2000 * tan(2.8624052°) =
            // 100 is meant on screen and not in canvas units.
            const Vector3 onScreen = shape->GetTransform()->TransformPoint({vertex.position, 0});
            corners.emplace_back(RoundToInt(onScreen.x), RoundToInt(onScreen.y));
        }
    }
    // Sorting makes the check independent of the order in which the mesh lists its corners, and
    // rounding absorbs float error.
    std::ranges::sort(corners);
    EXPECT_EQ(corners, (std::vector<std::pair<int, int>>{{0, 2000}, {100, 0}, {900, 0}, {1000, 2000}}));
}

TEST_F(WidgetsTest, AThumbSitsAtTheFillEdgeWithinItsLimits) {
    // A fill of 0.95 is held at 0.9 and one of 0.05 is raised to 0.1. Reversed, 0.3 becomes 1 -
    // 0.3 = 0.7.
    for (const auto& [fill, reversed, anchor] :
         {std::tuple{0.3f, false, 0.3f}, {0.95f, false, 0.9f}, {0.05f, false, 0.1f}, {0.3f, true, 0.7f}}) {
        Load(fmt::format(R"(<Object name="Bar"><RectTransform/><Image type="Filled" fillAmount="{}"/>
                <Box name="Thumb" size="10"><FilledSpriteThumb minFill="0.1" maxFill="0.9" reverseFill="{}"/></Box>
                </Object>)",
                         fill, reversed));
        const Handle<RectTransform> thumb = Find("Bar/Thumb")->GetComponent<RectTransform>();
        EXPECT_FLOAT_EQ(thumb->AnchorMin().x, anchor) << fill << reversed;
        EXPECT_FLOAT_EQ(thumb->AnchorMax().x, anchor) << fill << reversed;
        // It follows the bar as it fills.
        Find("Bar")->GetComponent<Image>()->SetFillAmount(0.5f);
        Step();
        // 0.5 lies within the limits and is its own mirror, so one expected value serves all the
        // rows.
        EXPECT_FLOAT_EQ(thumb->AnchorMin().x, 0.5f) << fill << reversed;
    }
}

TEST_F(WidgetsTest, AnAlphaSetOnShowingPrefersTheCanvasGroup) {
    Load(R"(<Shape name="Both" color="1 0 0 1"><CanvasGroup/><SetAlphaOnEnable alpha="0.25"/></Shape>
            <Shape name="Alone" color="1 0 0 1"><SetAlphaOnEnable alpha="0.25"/></Shape>)");
    // No frame is stepped, so the alpha has to be applied as the object becomes active during
    // Load.
    EXPECT_FLOAT_EQ(Find("Both")->GetComponent<CanvasGroup>()->alpha, 0.25f);
    EXPECT_FLOAT_EQ(Find("Both")->GetComponent<Graphic>()->Tint().a, 1);
    EXPECT_FLOAT_EQ(Find("Alone")->GetComponent<Graphic>()->Tint().a, 0.25f);
}

TEST_F(WidgetsTest, ARectangleScalesToFitInsideItsParentOrToCoverIt) {
    // The picture's ratios to its frame are 100 / 200 and 100 / 100. Fitting inside takes the
    // smaller, 0.5, and covering takes the larger, 1.
    for (const auto& [envelop, scale] : {std::pair{"false", 0.5f}, {"true", 1.0f}}) {
        Load(fmt::format(R"(<Box name="Frame" size="100 100" anchor="center">
                <Box name="Picture" size="200 100" anchor="center"><ScaleToFitParentRect envelop="{}"/></Box></Box>)",
                         envelop));
        Step();
        EXPECT_EQ(Find("Frame/Picture")->GetTransform()->LocalScale(), Vector3(scale)) << envelop;
    }
}

TEST_F(WidgetsTest, AShadowKeepsFallingTheSameWayOnScreenWhileItsLabelTurns) {
    Load(R"(<Label name="Turning" text="Kick-off" size="200 40" anchor="center">
            <Shadow effectDistance="2 -2"/><UnrotatedShadow/></Label>)");
    Step();
    const Handle<Transform> label = Find("Turning")->GetTransform();
    // The second angle shows that the offset is worked out afresh from the original one and not
    // from the offset already turned for 90.
    for (const float degrees : {90.0f, 30.0f}) {
        label->SetLocalEulerAngles({0, 0, degrees});
        Step();
        const Vector2 offset = label->GetComponent<Shadow>()->EffectDistance();
        // Turning the label's local offset by its rotation gives the direction on screen. At 90
        // degrees the local offset has to be (-2, -2) for the result to stay (2, -2).
        const Vector3 onScreen = label->Rotation() * Vector3(offset, 0);
        EXPECT_NEAR(onScreen.x, 2, 1e-4f) << degrees;
        EXPECT_NEAR(onScreen.y, -2, 1e-4f) << degrees;
    }
}

TEST_F(WidgetsTest, AnIconBesideAnAlignedTextTouchesTheTextsEdgeWhateverItsLength) {
    for (const auto& [alignment, side] : {std::pair{"MiddleRight", "Right"}, {"MiddleLeft", "Left"}}) {
        for (const char* text : {"Hi", "A record run of the season"}) {
            Load(fmt::format(R"(<Box name="Row" size="400 48" anchor="center">
                    <Label name="Record" text="{}" alignment="{}" size="300 40" anchor="center" at="20 0"/>
                    <Box name="Star" size="28 28" anchor="center"><AlignToText text="Record" alignment="{}"/></Box>
                    </Box>)",
                             text, alignment, side));
            Step();
            const Handle<RectTransform> star = Find("Row/Star")->GetComponent<RectTransform>();
            // The star is 28 wide and centred on its position, so its left edge lies 14 to the
            // left.
            const float starLeft = star->LocalPosition().x - 14;
            // The text's rectangle runs from -130 to 170: a right-aligned text ends at its right edge, and a
            // left-aligned one starts at its left.
            const bool after = std::string_view(side) == "Right";
            // Compares the star's edge that faces the text: its left edge when it follows the
            // text, its right edge when it comes before.
            EXPECT_NEAR(after ? starLeft : starLeft + 28, after ? 170 : -130, 0.01f) << alignment << " " << text;
        }
    }
}

TEST_F(WidgetsTest, TheNewestVersionOfAKeyIsTheLastWithoutAGap) {
    // K_V3 is absent, so the search ends at K_V2 and K_V4 is not reached.
    Localization::Set("en", Dictionary{{"K", "one"}, {"K_V2", "two"}, {"K_V4", "four"}}, true);
    EXPECT_EQ(UiUtils::LocaliseGet("K"), "two");
}

}  // namespace
}  // namespace Tests
