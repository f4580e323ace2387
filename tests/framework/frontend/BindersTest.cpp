/*
 * Loads small screens from XML, sets named variables and reads back what the bound components
 * show. A value travels from Set through the binder to its component, in many cases before Set
 * returns; the tests that step frames cover animation, delayed removal and pictures loaded by the
 * texture manager. Pictures are told apart by their aspect ratio.
 */
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/controls/Button.h"
#include "framework/presentation/textures/TextureManager.h"
#include "tests/framework/frontend/BindingTest.h"

using namespace Engine;
using namespace KW::Frontend;

namespace Tests {
namespace {

/// Shows its target in its update, as a button's handler shows a screen.
struct Opener : Component {
    void Update() override {
        // The target is emptied as it is shown, so this happens once. Doing it in an update makes
        // the panel wake in the middle of a frame, which is the case the panel test needs.
        if (target) std::exchange(target, {})->SetActive(true);
    }

    Handle<SceneObject> target;
};

class BindersTest : public BindingTest {
protected:
    // The height is fixed at 8, so the width alone sets the aspect that tests look for: 8 gives 1
    // and 16 gives 2.
    static void WritePicture(const std::string& name, int width) {
        WriteAsset("Textures/" + name + ".svg", "<svg xmlns='http://www.w3.org/2000/svg' height='8' width='" +
                                                    std::to_string(width) + "'><rect width='4' height='4'/></svg>");
    }
    float ShownAspect() const {
        const Vector2 size = First<Image>()->GetSprite()->Size();
        return size.x / size.y;
    }
};

TEST_F(BindersTest, TransformsFollowNumbersVectorsAndStates) {
    const auto position = [](RectTransform& rect) { return rect.AnchoredPosition3D(); };
    const auto scale = [](RectTransform& rect) { return rect.LocalScale(); };
    const auto size = [](RectTransform& rect) { return Vector3(rect.SizeDelta(), 0); };
    const auto angles = [](RectTransform& rect) { return rect.LocalEulerAngles(); };
    const auto anchor = [](RectTransform& rect) { return Vector3(rect.AnchorMax(), 0); };
    // The right offset is measured inward as a negative number, so it is negated to compare as a
    // positive inset.
    const auto insets = [](RectTransform& rect) { return Vector3(rect.OffsetMin().x, -rect.OffsetMax().x, 0); };
    const struct {
        std::string binder;
        Value value;
        // The readers capture nothing, so they convert to plain function pointers and fit in one
        // table.
        Vector3 (*read)(RectTransform&);
        Vector3 expected;
    } cases[] = {
        {"DD_SetPosition offset='10 20 5' scale='2'", Vector2(1), position, {12, 22, 5}},
        {"DD_SetPosition offset='10 20 5' scale='2'", List{0}, position, {12, 22, 7}},
        {"DD_LerpScale to='2'", 0.5f, scale, Vector3(1.5f)},
        {"DD_LerpScale to='2' curve='0 0, 3 3'", 3, scale, Vector3(2)},
        {"DD_LerpRotation from='0 0 350' to='0 0 10'", 0.25f, angles, {0, 0, 265}},
        {"DD_SetRectSize scale='10 0'", 2, size, {120, 100, 0}},
        {"DD_SetRectSizeByState default='30 40' controlY='false'", "Any", size, {30, 100, 0}},
        {"DD_SetNormalisedPosition capToBounds='true'", Vector2(1.5f, -0.2f), anchor, {1, 0, 0}},
        {"DD_SetRectLeftRightByState default='20 30'", "Any", insets, {20, 30, 0}},
        {"DD_SetRelativeRectSize relativeTo='.'", 0.5f, size, {50, 50, 0}},
    };
    // In the first row 10 + 1 * 2 = 12, and z keeps its offset because the value has two axes. The
    // one-item list acts as the number 1 on three axes, so z becomes 5 + 2 = 7. A curve value of 3
    // is held at the end scale of 2. The rotation blends plain numbers, 350 - 340 * 0.25 = 265,
    // and does not take the short way through 360.
    for (const auto& [binder, value, read, expected] : cases) {
        Load("<Box size='100'><" + binder + " variableName='v'/></Box>");
        Set("v", value);
        EXPECT_LT(Distance(read(*First<RectTransform>()), expected), 0.01f) << binder;
    }
}

TEST_F(BindersTest, AStateIsTheValuesTextMatchedExactlyByTheFirstEntryOfThatName) {
    Load(R"(<Box size='100'><DD_SetScaleByState variableName='v'><states>
              <State state='Locked' value='0.5'/><State state='Open' value='2'/><State state='Open' value='9'/>
              <State state='True' value='4'/><State state='7' value='7'/><State state='' value='3'/>
            </states></DD_SetScaleByState></Box>)");
    // A value without an entry puts the scale back to 1 and does not keep the one before: open
    // follows Open and drops from 2 to 1. An empty value matches the entry with the empty state.
    const std::pair<Value, float> cases[] = {{"Open", 2}, {"open", 1},  {true, 4},       {false, 1},
                                             {7, 7},      {Value(), 3}, {"Locked", 0.5f}};
    for (const auto& [value, scale] : cases) {
        Set("v", value);
        EXPECT_EQ(First<RectTransform>()->LocalScale(), Vector3(scale)) << value.ToString();
    }
}

TEST_F(BindersTest, PointPicksOneOfNineStates) {
    Load(R"(<Box><SimpleStateMachine/><DD_SetStateIfPositionOutOfRange variableName="v" states="0,1,2,3,4,5,6,7,8"/>
              <Box name="0"/><Box name="4"/><Box name="5"/><Box name="7"/></Box>)");
    // States run row by row from the top left, so 4 is the middle, 5 lies past the right edge and
    // 7 below the bottom. The point 0, 1 sits exactly on two edges and already counts as outside,
    // giving 0.
    for (const auto& [point, state] :
         {std::pair{Vector2(0.5f), "4"}, {{1.2f, 0.5f}, "5"}, {{0.5f, -0.1f}, "7"}, {{0, 1}, "0"}}) {
        Set("v", point);
        EXPECT_TRUE(Find(std::string("Box/") + state)->ActiveSelf()) << state;
    }
}

TEST_F(BindersTest, ChildExistsOnlyInItsState) {
    WriteAsset("Glow.xml", "<Box/>");
    Load(R"(<Box><DD_InstantiateChildOnState variableName="v" state="On" prefab="Glow"/></Box>)");
    // Setting On twice must not add a second child. The step gives a removed child time to go
    // before the children are counted.
    for (const auto& [state, children] : {std::pair{"On", 1}, {"On", 1}, {"Off", 0}, {"On", 1}}) {
        Set("v", state);
        Step();
        EXPECT_EQ(First<Transform>()->ChildCount(), children);
    }
}

TEST_F(BindersTest, ButtonIsJudgedOnAllItsFlagsWhenItsOwnVariableIsSet) {
    Load(R"(<Button><DD_SetButtonInteractableOnMultipleVariables variableName="check" operator="And">
              <items><Item variableName="a"/><Item variableName="b"/></items>
            </DD_SetButtonInteractableOnMultipleVariables></Button>)");
    Set("a", true);
    // Setting check is what triggers the judgement, and its value does not matter. At this moment
    // b is unset, so the button is off, and setting b afterwards changes nothing until check is
    // set again.
    Set("check", {});
    Set("b", true);
    EXPECT_FALSE(First<Button>()->Interactable());
    Set("check", {});
    EXPECT_TRUE(First<Button>()->Interactable());
}

TEST_F(BindersTest, APanelShownDuringAFrameIsWordedAndFilledInBeforeThatFrameIsDrawn) {
    // The hint's dictionary wakes with the panel, the labels' has run all along.
    Load(R"(<Box name="Panel" active="false">
              <Label text="TEXT_Hello"/><Label text="{down}"/>
              <Box name="Inner"><Variables hint="false"/><Box name="Hint" visible="{hint}"/></Box>
            </Box>)");
    Set("down", "Third down");
    const Handle<Opener> opener = Spawn<Opener>("Opener");
    // This frame passes with the panel still hidden. The opener then shows it during the next one,
    // and that single step has to word both labels and hide the hint.
    Step();
    opener->target = Find("Panel");
    Step();
    const std::vector<Handle<Text>> labels = Find("Panel")->GetComponentsInChildren<Text>();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->PlainText(), "Hello");
    EXPECT_EQ(labels[1]->PlainText(), "Third down");
    EXPECT_FALSE(Find("Panel/Inner/Hint")->ActiveSelf());
}

TEST_F(BindersTest, CounterAndFillRunToANewValueAndLandOnItWhenHidden) {
    Load(R"(<Box><Label text="{n:counter}"/><ProgressBar value="{fill:smooth}"/></Box>)");
    Step();
    // Zero is set first so that the run to the new value has a known start. After five steps both
    // have covered the same share: 0.4 of 150 is 60, and the bar stands at 0.4.
    Set("n", 0);
    Set("fill", 0);
    Set("n", 150);
    Set("fill", 1);
    Step(5);
    const auto fill = Find("Box/ProgressBar/Fill")->GetComponent<Image>();
    EXPECT_EQ(Shown(), "60");
    EXPECT_NEAR(fill->FillAmount(), 0.4f, 0.001f);
    // Hiding ends the run on its target. The values are read without another step, so the jump has
    // to happen during the call itself.
    Find("Box")->SetActive(false);
    EXPECT_EQ(Shown(), "150");
    EXPECT_EQ(fill->FillAmount(), 1);
}

TEST_F(BindersTest, CountdownEndsOnItsTextAndStartsAgain) {
    Load(R"(<Label text="{end:countdown}" negativeText="TEXT_Hello"/><ProgressBar value="{end:countdown}"/>)");
    // The bar needs the full length to work out its share: with 1 of 4 seconds left it shows 1 - 1
    // / 4 = 0.75.
    Set("max_time", 4);
    Set("end", StartUtc + 1);
    const std::string oneSecond = Shown();
    EXPECT_FLOAT_EQ(Find("ProgressBar/Fill")->GetComponent<Image>()->FillAmount(), 0.75f);
    StepSeconds(2);
    EXPECT_EQ(Shown(), "Hello");
    // Two seconds have passed, so half a second remains. It reads the same as a full second
    // because the remaining time is rounded up.
    Set("end", StartUtc + 2.5);
    EXPECT_EQ(Shown(), oneSecond);
}

TEST_F(BindersTest, BadLabelValuesAreReported) {
    Load(R"(<Label text="[{n:number}]"/><Label text="{v}"/>)");
    Set("n", "12a");
    EXPECT_EQ(Shown(), "[12a]");
    EXPECT_EQ(TakeErrors("Unparsable string value 12a"), 1);
    Set("v", List{"TEXT_Pair"});
    EXPECT_EQ(TakeAssertions("Nested args invalid"), 1);
}

TEST_F(BindersTest, ALabelsProcessorRewritesWhatItsBinderSetsOnWhicheverSideOfItItStands) {
    // Both orders of the two components are loaded, because the result must not depend on which
    // one comes first on the object.
    for (const std::string parts :
         {"<UppercaseText/><DD_SetLabel variableName='v'/>", "<DD_SetLabel variableName='v'/><UppercaseText/>"}) {
        Load("<Label>" + parts + "</Label>");
        Set("v", "Hello");
        EXPECT_EQ(Shown(), "HELLO") << parts;
    }
}

TEST_F(BindersTest, FallbackLabelAndComparedColour) {
    Load(R"(<Label><DD_SetLabelWithFallback variableName="key" fallback="TEXT_Hello"/>
              <DD_SetTextColorByVariableDelta variableName="a" secondVariableName="b" greater="0 1 0" lesser="1 0 0"/></Label>)");
    Set("key", "TEXT_Unknown");
    EXPECT_EQ(Shown(), "Hello");
    Set("a", 5);
    // One of the two variables is not enough for a comparison, so the colour stays as it was.
    // After that 5 against 3 is greater, and 5 against 6 is lesser.
    EXPECT_NE(First<Text>()->GetColor(), (Color{0, 1, 0}));
    Set("b", 3);
    EXPECT_EQ(First<Text>()->GetColor(), (Color{0, 1, 0}));
    Set("b", 6);
    EXPECT_EQ(First<Text>()->GetColor(), (Color{1, 0, 0}));
}

TEST_F(BindersTest, MaterialIsChosenByStateAndColouredOnACopy) {
    WriteAsset("Kit.xml", "<Material shader='Unlit'/>");
    Load(R"(<Object><MeshRenderer/><DD_SetMaterialColorByState variableName="tint" default="1 0 0"/>
      <DD_SetMaterialByState variableName="v" defaultState="Home"><states><State name="Home" material="Kit"/></states></DD_SetMaterialByState>
      <DD_SetMaterialByState variableName="trim" materialIndex="2"><states><State name="On"/></states></DD_SetMaterialByState></Object>)");
    Set("v", "Unknown");
    // The material is fetched after the state has chosen it and before the tint. Holding it allows
    // the check that the tint went to a copy while the shared one stayed white.
    const Ref<Material> shared = First<Renderer>()->SharedMaterial();
    Set("tint", "Any");
    EXPECT_EQ(First<Renderer>()->SharedMaterial()->MainColor(), (Color{1, 0, 0}));
    EXPECT_EQ(shared->MainColor(), Color::White());
    Set("trim", "On");
    EXPECT_EQ(TakeErrors("Invalid material index 2"), 1);
}

TEST_F(BindersTest, ClipIsSampledOrPlayed) {
    Load(R"(<Box><DD_SampleAnimation variableName="t"/><DD_PlayAnimationbyState variableName="v"/><CanvasGroup/>
      <ClipPlayer><clips><Clip name="Fade">
        <Track path="" field="CanvasGroup.alpha"><Key time="0" value="0"/><Key time="2" value="1"/></Track>
      </Clip></clips></ClipPlayer></Box>)");
    // The value is a share of the clip's length: 0.5 of 2 seconds is the time 1, where alpha is
    // 0.5. Read as seconds it would give 0.25. Stepping on shows that sampling does not start the
    // clip.
    Set("t", 0.5f);
    Step(5);
    EXPECT_FLOAT_EQ(First<CanvasGroup>()->alpha, 0.5f);
    Set("v", "Any");
    StepSeconds(3);
    EXPECT_EQ(First<CanvasGroup>()->alpha, 1);
}

TEST_F(BindersTest, AnAnimationWithoutClipsPlaysNothing) {
    Load(R"(<Box><DD_PlayAnimationbyState variableName="v"/><ClipPlayer/></Box>)");
    EXPECT_NO_THROW(Set("v", "Any"));
    EXPECT_NO_THROW(Step());
}

TEST_F(BindersTest, SlowPictureDoesNotOverwriteALaterValue) {
    WritePicture("Crests/Slow", 8);
    const auto manager = Spawn<TextureManager>();
    Load(R"(<Picture sprite="Textures\Crests/{v}"/>)");
    Set("v", "Slow");
    // Both values are set before the manager is initialised, so the slow picture can arrive only
    // after the texture that replaced it.
    Set("v", Make<Texture>(32, 8));
    manager->Init({});
    // Waiting for the load proves that the late picture did arrive; the aspect of 32 / 8 = 4 then
    // shows it was ignored. Once loaded, the same name is shown without a step.
    ASSERT_TRUE(StepUntil([&] { return manager->IsLoaded("Crests/Slow"); }));
    Step(2);
    EXPECT_EQ(ShownAspect(), 4);
    Set("v", "Slow");
    EXPECT_EQ(ShownAspect(), 1);
}

TEST_F(BindersTest, ANameInsideAFolderNeverLeadsOutOfIt) {
    // The pictures outside the folder and in its subfolder really exist, so an empty result cannot
    // be explained by a missing file.
    WritePicture("Avatars/a", 16);
    WritePicture("Secret", 8);
    WritePicture("Avatars/Hidden/b", 8);
    const auto manager = Spawn<TextureManager>();
    manager->Init({});
    Load(R"(<Box><Picture sprite="Textures/Avatars/{v}"/><Box texture="Textures/Avatars/{v}"><RawImage/></Box></Box>)");
    for (const std::string name :
         {"Hidden/b", "../Secret", "..", "/Secret", "..\\Secret", "C:Secret", "sub/../../Secret"}) {
        // Showing a valid picture first means that the refused name has something to clear, and a
        // blank left by the round before cannot pass for a result.
        Set("v", "a");
        ASSERT_TRUE(
            StepUntil([&] { return First<RawImage>()->GetTexture() != nullptr && First<Image>()->GetSprite(); }));
        const auto avatar = First<RawImage>()->GetTexture();
        Set("v", name);
        Step(10);
        EXPECT_EQ(First<Image>()->GetSprite(), nullptr) << name;
        EXPECT_NE(First<RawImage>()->GetTexture(), avatar) << name;
        EXPECT_FALSE(manager->IsLoaded("Secret") || manager->IsLoaded("Avatars/Hidden/b")) << name;
    }
}

TEST_F(BindersTest, RawImageHoldsItsTextureOnlyWhileEnabled) {
    WritePicture("Banner", 8);
    const auto manager = Spawn<TextureManager>();
    manager->Init({});
    Load(R"(<Box texture="{v}" refCountTextures="true"><RawImage/></Box>)");
    Set("v", "Banner");
    ASSERT_TRUE(StepUntil([&] { return First<RawImage>()->GetTexture() != nullptr; }));
    // The image on show holds a reference, so unloading has no effect yet. Disabling the box gives
    // the reference up and the same call succeeds; enabling it again has to request the texture
    // anew.
    manager->UnloadTexture("Banner");
    EXPECT_TRUE(manager->IsLoaded("Banner"));
    Find("Box")->SetActive(false);
    manager->UnloadTexture("Banner");
    EXPECT_FALSE(manager->IsLoaded("Banner"));
    Find("Box")->SetActive(true);
    EXPECT_TRUE(StepUntil([&] { return manager->IsLoaded("Banner"); }));
}

TEST_F(BindersTest, ClanAvatarIsFoundByItsIdOrElseIsTheDefault) {
    WritePicture("Guilds/lg/Default", 8);
    WritePicture("CharterLeague/ab/ab-12", 16);
    Spawn<TextureManager>()->Init({});
    Load(R"(<Picture sprite="{v:avatar}"/>)");
    // The folder comes from the part of the id before the dash, so ab-12 is looked for under ab.
    // An empty id leads to the default picture with aspect 1.
    for (const auto& [id, aspect] : {std::pair{"", 1}, {"ab-12", 2}}) {
        Set("v", id);
        Step(10);
        EXPECT_EQ(ShownAspect(), aspect);
    }
}

}  // namespace
}  // namespace Tests
