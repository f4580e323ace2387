/*
 * Checks how XML files become objects, components and other assets, and how long what was read
 * stays in the store. Small types declared here are registered at namespace scope, with their
 * loaders, shorthands and name check, so that the reader meets every feature the markup uses. The
 * fixture then writes a theme and a set of templates, and the tests write further files,
 * instantiate or load them and look at the result. The later tests follow lifetimes: unused
 * assets, temporary scopes, scene unloads and engine restarts. They rewrite files between loads,
 * so the content that turns up tells which reading it came from. The last two tests need no
 * engine.
 */
#include "engine/assets/Assets.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/assets/FieldReader.h"
#include "engine/assets/Shorthands.h"
#include "engine/assets/Theme.h"
#include "engine/platform/Files.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Scene.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Engine;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The values are separate bits, so "Left|Right" in markup combines to 3.
ENGINE_ENUM(eSide, Left = 1, Right = 2);

// A plain value with no loader of its own. It can be written with attributes or as bare text that
// fills the fields in the order described, so "3 4" gives from 3 and to 4.
struct Span {
    static void Describe(Type<Span>& type) { type.Field("m_from", &Span::from).Field("m_to", &Span::to); }
    bool operator==(const Span&) const = default;

    int from = 0;
    int to = 9;
};

struct Recipe : Object {
    static void Describe(Type<Recipe>& type) { type.Field("eggs", &Recipe::eggs).Field("side", &Recipe::side); }

    int eggs = 0;
    // A counted reference, so a recipe keeps its side dish loaded for as long as it lives itself.
    Ref<Recipe> side;
};
ENGINE_REGISTER(Recipe);

const XmlAssetLoader<Recipe> g_recipeLoader("Recipe",
                                            [](const XmlNode& root) { return FieldReader().Create<Recipe>(root); });

/// A kind that nothing changes once read.
struct Chart : Object {
    static void Describe(Type<Chart>& type) { type.Field("notes", &Chart::notes); }

    int notes = 0;
};
ENGINE_REGISTER(Chart);

// The life given here lets a chart stay loaded through an engine restart, unlike a recipe, whose
// loader does not ask for it.
const XmlAssetLoader<Chart> g_chartLoader(
    "Chart", [](const XmlNode& root) { return FieldReader().Create<Chart>(root); }, eAssetLife::AcrossResets);

// Carries one field for each kind of value the reader has to convert. A field's "m_" prefix and
// the case of its first letter are optional in markup: "m_text", "Count" and "side" all find their
// fields. Names("fruit") applies to the field described just before it and ties that list to the
// validator registered under the same word.
struct Probe : Component {
    static void Describe(Type<Probe>& type) {
        type.Field("m_text", &Probe::text)
            .Field("m_count", &Probe::count)
            .Field("m_side", &Probe::side)
            .Field("m_offset", &Probe::offset)
            .Field("m_color", &Probe::color)
            .Field("m_curve", &Probe::curve)
            .Field("m_spans", &Probe::spans)
            .Field("m_fruits", &Probe::fruits)
            .Names("fruit")
            .Field("m_recipes", &Probe::recipes)
            .Field("m_peer", &Probe::peer)
            .Field("m_prefab", &Probe::prefab)
            .Field("onPoke", &Probe::onPoke)
            .Handler("Add", &Probe::Add);
    }
    // Adds rather than assigns, so a test can tell from the total how often and with what amounts
    // it was called.
    void Add(int amount) { count += amount; }
    // Copies the peer's text at the moment of waking. A test can then see whether references were
    // bound, and the peer's own fields set, before Awake ran.
    void Awake() override { peerTextOnWaking = peer ? peer->text : ""; }

    std::string text;
    int count = 0;
    eSide side = eSide::Left;
    Vector3 offset;
    Color color;
    Curve curve;
    std::vector<Span> spans;
    std::vector<std::string> fruits;
    std::vector<Ref<Recipe>> recipes;
    // A handle does not keep its target alive, whereas each Ref in the list above does.
    Handle<Probe> peer;
    Handle<SceneObject> prefab;
    Event<int> onPoke;
    std::string peerTextOnWaking;
};
ENGINE_REGISTER(Probe);

// Adds no fields, so which of two probes survived a merge can be told by its type.
struct FineProbe : Probe {};
ENGINE_REGISTER(FineProbe);

// Requires a Probe on the same object, which lets a test check that the required one and a written
// one do not become two.
struct ProbeHolder : Component {
    static void Describe(Type<ProbeHolder>& type) { type.Requires<Probe>().Field("m_bound", &ProbeHolder::bound); }

    std::string bound;
};
ENGINE_REGISTER(ProbeHolder);

// Accepts exactly two names; anything else in a field tied to "fruit" is a fault.
const NameValidator g_fruits("fruit", [](const std::string& name) { return name == "fig" || name == "plum"; });

// Takes over the attribute only when its value starts with '@': "@score" becomes a ProbeHolder
// bound to "score". Returning false leaves the attribute to the ordinary field of that name. The
// new node keeps the attribute's location, so that a fault in it can still name the right line.
const AttributeShorthand g_boundText("text", [](const XmlAttribute& text, ObjectDraft& object) {
    if (!text.value.starts_with('@')) return false;
    object.Add(XmlNode{"ProbeHolder", text.location}.Set("bound", text.value.substr(1)));
    return true;
});

// Sets the count to the number of attributes on the element, so one with a and b gives 2. It
// merges rather than adds, so the value lands on a Probe written beside it.
const ElementShorthand g_tally("Tally", [](const XmlNode& element, ObjectDraft& object) {
    object.Merge(XmlNode{"Probe", element.location}.Set("count", std::to_string(element.attributes.size())));
});

class AssetsTest : public EngineTest {
protected:
    // Runs before each test body, so each test starts with this theme and these templates and
    // writes only what it needs on top.
    AssetsTest() {
        // "loud" builds on "plain": it replaces the count and adds a caption but keeps the colour.
        WriteAsset("Theme.xml", R"(<Theme>
            <Color name="go" value="#00FF00"/>
            <Style name="plain" count="1" color="go"/>
            <Style name="loud" style="plain" count="2" caption="Styled"/>
        </Theme>)");
        // In ProbeBox the Note exists only when the note parameter is not empty, content without a
        // slot name goes into the Body, and Blank fills the footer until a caller puts something
        // there.
        WriteAsset("Templates/Probes.xml", R"(<Templates>
            <Template name="ProbeTag" caption="" style="plain"><Object><Probe text="$caption"/></Object></Template>
            <Template name="ProbeBox" title="Untitled" note="">
                <Object>
                    <Probe peer="Title"/>
                    <ProbeTag name="Title" caption="[$title]"/>
                    <ProbeTag name="Note" if="$note" caption="$note"/>
                    <Object name="Body"><Slot/></Object>
                    <Object name="Footer"><Slot name="footer"><ProbeTag name="Blank"/></Slot></Object>
                </Object>
            </Template>
            <Template name="Alert"><ProbeBox title="Alert"><ProbeTag name="Icon"/></ProbeBox></Template>
        </Templates>)");
    }

    // The path must exist, since the object found is dereferenced. To check that something is
    // absent, the tests call Find themselves.
    static Handle<Probe> ProbeAt(const Handle<SceneObject>& root, std::string_view path) {
        return root->GetTransform()->Find(path)->GetComponent<Probe>();
    }
};

TEST_F(AssetsTest, SetsEveryKindOfField) {
    WriteAsset("Food/Omelette.xml", R"(<Recipe eggs="3"/>)");
    const auto object = InstantiateXml(R"(<Object position="1 2 3" layer="5" tag="Ball">
        <Probe m_text="a &amp; b" Count="-4" side="Left|Right" offset="2" color="go/50" curve="0 0, 2 1"
               fruits="fig, plum" enabled="false">
            <spans><Span from="1"/><Span>3 4</Span></spans>
            <recipes><Item>Food/Omelette</Item><Recipe eggs="1" side="Food/Omelette"/></recipes>
        </Probe>
        <Object name="Child" active="false"/>
    </Object>)");

    const Probe& probe = *object->GetComponent<Probe>();
    EXPECT_EQ(probe.text, "a & b");
    EXPECT_EQ(probe.count, -4);
    EXPECT_EQ(static_cast<int>(probe.side), 3);
    // A single number fills all three components.
    EXPECT_EQ(probe.offset, Vector3(2));
    // "go" is the theme's green, and "/50" sets its opacity to 50 percent.
    EXPECT_EQ(probe.color, (Color{0, 1, 0, 0.5f}));
    // The curve runs straight from (0, 0) to (2, 1), so a quarter of the way along it is at 0.25.
    EXPECT_FLOAT_EQ(probe.curve.Evaluate(0.5f), 0.25f);
    // The first span leaves out its end and keeps the default of 9.
    EXPECT_THAT(probe.spans, ElementsAre(Span{1, 9}, Span{3, 4}));
    EXPECT_THAT(probe.fruits, ElementsAre("fig", "plum"));
    EXPECT_EQ(probe.recipes.at(0)->eggs, 3);
    // Both places name the same path, so they must share one loaded recipe, not two equal ones.
    EXPECT_TRUE(probe.recipes.at(1)->side == probe.recipes.at(0));
    EXPECT_FALSE(probe.IsEnabled());
    EXPECT_EQ(object->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(object->tag, "Ball");

    const SceneObject& child = *object->GetTransform()->Find("Child")->GetSceneObject();
    EXPECT_FALSE(child.ActiveSelf());
    // The child gives no layer of its own and takes the 5 of its parent.
    EXPECT_EQ(child.Layer(), 5);
}

TEST_F(AssetsTest, AVectorsNumbersArePartedByAnyBlanks) {
    // Blanks at either end and line breaks inside an element must not count as empty numbers; the
    // last case is still a single number that fills the whole vector.
    for (const auto& [probe, offset] : {std::pair{R"(<Probe offset=" 1  2 3 "/>)", Vector3(1, 2, 3)},
                                        {"<Probe><offset>\n  1\n\t2  \n 3\n</offset></Probe>", Vector3(1, 2, 3)},
                                        {R"(<Probe offset=" -0.5 "/>)", Vector3(-0.5f)}}) {
        const auto object = InstantiateXml(fmt::format("<Object>{}</Object>", probe));
        EXPECT_EQ(object->GetComponent<Probe>()->offset, offset) << probe;
    }
}

TEST_F(AssetsTest, TemplatesTakeParametersAndContentAndBuildOnEachOther) {
    const auto alert = InstantiateXml(R"(<Alert note="Careful">
        <ProbeTag name="Message"/>
        <ProbeTag name="Ok" slot="footer"/>
        <Modify path="Title" count="7"/>
    </Alert>)");
    // Alert passes its own title to ProbeBox, whose Title tag wraps it in brackets. The note given
    // to Alert also reaches ProbeBox, although Alert declares no such parameter.
    EXPECT_EQ(ProbeAt(alert, "Title")->text, "[Alert]");
    EXPECT_EQ(ProbeAt(alert, "Title")->count, 7);
    EXPECT_EQ(ProbeAt(alert, "Note")->text, "Careful");
    // Icon is content that the Alert template itself puts in the Body, and it comes ahead of the
    // Message added by the caller.
    EXPECT_EQ(ProbeAt(alert, "Body/Icon")->GetTransform()->SiblingIndex(), 0);
    EXPECT_TRUE(ProbeAt(alert, "Body/Message"));
    EXPECT_TRUE(ProbeAt(alert, "Footer/Ok"));
    // Content sent to a slot replaces the slot's default instead of joining it.
    EXPECT_FALSE(alert->GetTransform()->Find("Footer/Blank"));

    const auto box = InstantiateXml("<ProbeBox/>");
    EXPECT_EQ(ProbeAt(box, "Title")->text, "[Untitled]");
    EXPECT_FALSE(box->GetTransform()->Find("Note"));
    EXPECT_TRUE(ProbeAt(box, "Footer/Blank"));
}

TEST_F(AssetsTest, OwnAttributesBeatStylesWhichBeatTheTemplates) {
    // Without a style of its own, the tag has its template's "plain" and so a count of 1. "loud"
    // replaces that and fills in the caption, and in the last case the tag's own count and caption
    // win over both. The colour stays green because "loud" inherits it.
    for (const auto& [xml, count, text] : {std::tuple{"<ProbeTag/>", 1, ""},
                                           {R"(<ProbeTag style="loud"/>)", 2, "Styled"},
                                           {R"(<ProbeTag Probe.count="3" caption="Own" style="loud"/>)", 3, "Own"}}) {
        const auto probe = InstantiateXml(xml)->GetComponent<Probe>();
        EXPECT_EQ(probe->count, count) << xml;
        EXPECT_EQ(probe->text, text) << xml;
        EXPECT_EQ(probe->color, (Color{0, 1, 0, 1})) << xml;
    }
}

TEST_F(AssetsTest, ComponentsAreNotDoubledByTemplatesOrRequirements) {
    const auto replaced =
        InstantiateXml(R"(<ProbeTag caption="Kept"><FineProbe side="Right"/></ProbeTag>)")->GetComponents<Probe>();
    // A FineProbe is a Probe, so it takes the place of the template's one, and the caption already
    // set there must carry over to it.
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_TRUE(replaced[0].Is<FineProbe>());
    EXPECT_EQ(replaced[0]->text, "Kept");
    EXPECT_EQ(replaced[0]->side, eSide::Right);

    // The holder comes first in the markup, so its requirement must be met by the Probe that
    // follows. Two probes written out by hand, as on the next line, are both kept.
    EXPECT_EQ(InstantiateXml("<Object><ProbeHolder/><Probe/></Object>")->GetComponents<Probe>().size(), 1u);
    EXPECT_EQ(InstantiateXml("<Object><Probe/><Probe/></Object>")->GetComponents<Probe>().size(), 2u);
}

TEST_F(AssetsTest, ReferencesFindTheNearestObjectOrElseAnAsset) {
    WriteAsset("Parts/Row.xml", R"(<ProbeTag caption="Row"/>)");
    const auto root = InstantiateXml(R"(<Object>
        <Probe peer="B/Title" prefab="Parts/Row"/>
        <ProbeBox name="A" title="a"/>
        <ProbeBox name="B" title="b"/>
        <Instance of="Parts/Row" peer=".."/>
    </Object>)");
    // The template's peer="Title" is written once but used by two boxes, and each must find the
    // Title inside itself.
    EXPECT_TRUE(ProbeAt(root, "A")->peer == ProbeAt(root, "A/Title"));
    EXPECT_TRUE(ProbeAt(root, "B")->peer == ProbeAt(root, "B/Title"));
    const auto probe = root->GetComponent<Probe>();
    // The text is that of the B box and was already there when the root's Probe woke, although the
    // box comes later in the markup.
    EXPECT_EQ(probe->peerTextOnWaking, "[b]");
    // The instance has no name of its own and is found under its file's name, and ".." leads from
    // it to the Probe on its parent.
    EXPECT_TRUE(ProbeAt(root, "Row")->peer == probe);
    EXPECT_TRUE(probe->prefab == Assets::Load<SceneObject>("Parts/Row"));
    // A loaded object file serves as a pattern for instances, so its components are never woken.
    EXPECT_FALSE(Assets::Load<Probe>("Parts/Row")->HasAwoken());
}

TEST_F(AssetsTest, EventsCallHandlersOfTheirOwnCopy) {
    const auto first = InstantiateXml(R"xml(<Object>
        <FineProbe/>
        <ProbeTag name="Button" onPoke="FineProbe.Add; Other:Probe.Add(10); Other:SetActive(false)"/>
        <ProbeTag name="Other"/>
    </Object>)xml");
    // The handlers were bound to objects of the first tree; the copy has to call their
    // counterparts in its own.
    const auto second = Instantiate(first);

    ProbeAt(second, "Button")->onPoke.Raise(5);
    // A handler written without an argument receives the raised value, so 5 is added to 0.
    EXPECT_EQ(second->GetComponent<Probe>()->count, 5);
    // The argument in brackets replaces the raised 5, and the tag's "plain" style starts the count
    // at 1: 1 + 10 = 11.
    EXPECT_EQ(ProbeAt(second, "Other")->count, 11);
    EXPECT_FALSE(ProbeAt(second, "Other")->IsActiveAndEnabled());
    EXPECT_EQ(first->GetComponent<Probe>()->count, 0);
}

TEST_F(AssetsTest, ShorthandsAddComponentsOrLeaveTheAttributeToItsField) {
    const auto bound = InstantiateXml(R"(<Object text="@score"><Probe/><Tally a="" b=""/></Object>)");
    EXPECT_EQ(bound->GetComponent<ProbeHolder>()->bound, "score");
    // The shorthand consumed the attribute, so it must not also end up in the field of the same
    // name.
    EXPECT_EQ(bound->GetComponent<Probe>()->text, "");
    EXPECT_EQ(bound->GetComponent<Probe>()->count, 2);
    EXPECT_EQ(InstantiateXml(R"(<ProbeTag text="plain"/>)")->GetComponent<Probe>()->text, "plain");
}

TEST_F(AssetsTest, FaultsNameTheFileAndLineAndLeaveNothingBehind) {
    // Each pair holds the markup and a part of the message it must cause. An empty part matches
    // any message, so for that case just the file and line are checked.
    const std::pair<const char*, const char*> cases[] = {
        {"<Porbe/>", "'Porbe'"},
        {"<Recipe/>", "cannot be put on an object"},
        {R"(<Probe cuont="1"/>)", "no field 'cuont'"},
        {R"(<ProbeTag cuont="1"/>)", "field 'cuont'"},
        {R"(<ProbeTag Probe.cuont="1"/>)", "no field 'cuont'"},
        {R"(<ProbeTag Recipe.eggs="1"/>)", "has no Recipe"},
        {R"(<ProbeTag Porbe.count="1"/>)", "'Porbe'"},
        {R"(<ProbeTag side="Up"/>)", "side: 'Up' is not a value of"},
        {R"(<ProbeTag Probe.side="Left|Up"/>)", "side: 'Left|Up' is not a value of"},
        {R"(<Probe count="1.5"/>)", "not a whole number"},
        {R"(<Probe count="99999999999"/>)", ""},
        {R"(<Probe side="Up"/>)", "eSide"},
        {R"(<Probe offset="1 2"/>)", "not 3 numbers"},
        {R"(<Probe offset="1 x 3"/>)", "offset: 'x' is not a number"},
        {R"(<Probe color="og"/>)", "not a colour"},
        {R"(<Probe fruits="fig, egg"/>)", "unknown fruit 'egg'"},
        {R"(<Probe recipes="Food/None"/>)", "'Food/None'"},
        {R"(<Probe peer="Nobody"/>)", "'Nobody'"},
        {R"(<Probe peer="ProbeTag"/><ProbeTag/><ProbeTag/>)", "could mean"},
        {R"(<Probe onPoke="Probe.Ad"/>)", "no handler 'Ad'"},
        {R"(<Probe onPoke="ProbeHolder.Add"/>)", "found no ProbeHolder"},
        {R"(<Probe prefab="Parts/Bad"/>)", "refers to itself"},
        {R"(<ProbeTag style="lewd"/>)", "unknown style 'lewd'"},
        {R"(<ProbeBox><ProbeTag slot="header"/></ProbeBox>)", "no slot 'header'"},
        {R"(<ProbeBox><Modify path="Titel"/></ProbeBox>)", "'Titel'"},
        {R"(<Template name="Loop"><Loop/></Template><Loop/>)", "contains itself"},
        {R"(<Template name="Odd"><ProbeTag caption="$x"/></Template><Odd/>)", "no parameter 'x'"},
        {R"(<Probe count=1/>)", "attribute"},
        {R"(<Probe Count="1"><count value="2"/></Probe>)", "'count' is given twice"},
        {R"(<Probe text="a" cuont="2"/>)", "Probe has no field 'cuont'"},
        {R"(<Probe><cuont value="2"/></Probe>)", "Probe has no field 'cuont'"},
    };
    for (const auto& [line, message] : cases) {
        // The markup lands on the third line of the file, which is the line each message must
        // name.
        WriteAsset("Parts/Bad.xml", fmt::format("<Object>\n  <Object/>\n  {}\n</Object>", line));
        // Without this, the store could answer with what it read for the case before.
        Assets::UnloadUnused();
        // Require throws the fault; Load, further down, logs it and returns nothing.
        EXPECT_THAT([] { Assets::Require<SceneObject>("Parts/Bad"); },
                    testing::ThrowsMessage<AssetError>(AllOf(StartsWith("Parts/Bad.xml:3"), HasSubstr(message))))
            << line;
    }
    // Objects are built before a later part of the file fails, and none of them may remain among
    // the templates.
    EXPECT_TRUE(Scenes::Templates()->Roots().empty());
    EXPECT_FALSE(Assets::Load<SceneObject>("Parts/Bad"));
    // The single error is that of the Load above; the many failed Require calls logged none.
    EXPECT_EQ(TakeErrors("Parts/Bad.xml:3"), 1);
    EXPECT_THAT(Assets::CheckAll(), testing::Contains(StartsWith("Parts/Bad.xml:3")));
}

TEST_F(AssetsTest, FindsListsAndCachesAssetsByPath) {
    WriteAsset("Notes/v1.2.json", "{}");
    WriteAsset("Notes/Old/a.txt", "text");
    // Paths come sorted, include subfolders and lose only the last extension, so "v1.2.json" is
    // listed as "v1.2".
    EXPECT_THAT(Assets::List("Notes"), ElementsAre("Notes/Old/a", "Notes/v1.2"));
    // A folder is listed once, as a file is parsed once, until the store lets go of what it read.
    WriteAsset("Notes/New.txt", "new");
    EXPECT_THAT(Assets::List("Notes"), ElementsAre("Notes/Old/a", "Notes/v1.2"));
    Assets::UnloadUnused();
    EXPECT_THAT(Assets::List("Notes"), ElementsAre("Notes/New", "Notes/Old/a", "Notes/v1.2"));
    EXPECT_EQ(Assets::LoadText("Notes/v1.2"), "{}");
    // A path that climbs with ".." is refused, even though the file it would lead to exists.
    EXPECT_FALSE(Assets::LoadText("Notes/Old/../v1.2"));
    // A folder is no file, though a text may be named with no extension.
    EXPECT_FALSE(Assets::LoadText("Notes/Old"));
    EXPECT_FALSE(Assets::Load<TextAsset>("Notes/None"));
    // The file is there, but it is a text and not a recipe, so the typed load finds nothing.
    EXPECT_FALSE(Assets::Load<Recipe>("Notes/Old/a"));

    const Ref<TextAsset> held = Assets::Load<TextAsset>("Notes/Old/a");
    // The handle merely watches the asset, while the Ref above holds its own; the unload must tell
    // the two apart.
    const Handle<TextAsset> unused = Assets::Load<TextAsset>("Notes/v1.2");
    EXPECT_TRUE(unused);
    Assets::UnloadUnused();
    EXPECT_FALSE(unused);
    EXPECT_TRUE(held == Assets::Load<TextAsset>("Notes/Old/a"));
}

TEST_F(AssetsTest, TemporaryLoadsLetGoOfWhatNothingHoldsWhenTheyEnd) {
    WriteAsset("Food/Toast.xml", R"(<Recipe eggs="0"/>)");
    WriteAsset("Food/Omelette.xml", R"(<Recipe eggs="3" side="Food/Toast"/>)");
    WriteAsset("Food/Pancake.xml", R"(<Recipe eggs="2"/>)");
    WriteAsset("Food/Soup.xml", R"(<Recipe eggs="0"/>)");
    // Loaded outside the scopes below, so their ends must leave it in the store even though it is
    // asked for again inside.
    const Ref<Recipe> earlier = Assets::Load<Recipe>("Food/Soup");
    Handle<Recipe> omelette, toast, pancake, soup;
    Ref<Recipe> kept;
    {
        // Scopes nest: when the inner one ends, it drops what nothing holds, and what was still
        // held then passes to the outer one.
        const Assets::TemporaryLoads outer;
        {
            const Assets::TemporaryLoads inner;
            omelette = Assets::Load<Recipe>("Food/Omelette");
            toast = omelette->side;
            kept = Assets::Load<Recipe>("Food/Pancake");
            soup = Assets::Load<Recipe>("Food/Soup");
        }
        // The omelette goes, and with it the toast that only it held.
        EXPECT_FALSE(omelette);
        EXPECT_FALSE(toast);
        // The handle takes over before the Ref is cleared, so the pancake can be watched without
        // being held.
        pancake = kept;
        kept = nullptr;
        EXPECT_TRUE(pancake) << "still in the store until the outer scope ends";
    }
    EXPECT_FALSE(pancake);
    EXPECT_TRUE(soup) << "loaded before the scopes";
    EXPECT_TRUE(earlier == Assets::Load<Recipe>("Food/Soup"));
}

TEST_F(AssetsTest, SceneFilesLoadBesideEachOther) {
    WriteAsset("Scenes/Pitch.xml",
               R"(<Scene><ProbeTag name="Ball" peer="Goal"/><ProbeTag name="Goal" caption="Posts"/></Scene>)");
    WriteAsset("Scenes/Broken.xml", "<Scene>\n<ProbeTag name='Stray'/><ProbeTag cuont='1'/></Scene>");
    Scenes::Create("Menu");
    Scenes::Load("Broken");
    const auto operation = Scenes::Load("Pitch");
    ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));

    // Ball stands before Goal in the file, yet it saw Goal's caption on waking: all fields of the
    // scene are set before its objects wake.
    EXPECT_EQ(SceneObject::Find("Ball")->GetComponent<Probe>()->peerTextOnWaking, "Posts");
    EXPECT_TRUE(Scenes::IsLoaded("Menu"));
    EXPECT_FALSE(Scenes::IsLoaded("Broken"));
    // Stray is valid and comes before the fault on the same line, but a scene that fails leaves no
    // part of itself behind.
    EXPECT_FALSE(SceneObject::Find("Stray"));
    EXPECT_EQ(TakeErrors("Scenes/Broken.xml:2"), 1);
}

TEST_F(AssetsTest, AScenesFileIsLetGoOfOnlyByAnUnloadThatAsksAndItsExpansionBuildsItAgain) {
    WriteAsset("Parts/Row.xml", R"(<Object><ProbeTag name="Cell"/></Object>)");
    // Writes the scene anew with one instance of the given name, loads it and tells whether that
    // instance was built with its cell. False means that the scene came from an earlier reading,
    // not from the file just written.
    const auto load = [this](std::string_view child) {
        WriteAsset("Scenes/Pitch.xml", fmt::format(R"(<Scene><Instance name="{}" of="Parts/Row"/></Scene>)", child));
        const auto operation = Scenes::Load("Pitch");
        EXPECT_TRUE(StepUntil([&] { return operation->IsDone(); }));
        const Handle<SceneObject> built = SceneObject::Find(child);
        return built && built->GetTransform()->Find("Cell");
    };
    const auto unload = [this](eUnloadOptions options) {
        const auto operation = Scenes::Unload("Pitch", options);
        EXPECT_TRUE(StepUntil([&] { return operation->IsDone(); }));
    };
    EXPECT_TRUE(load("Ball"));
    unload(eUnloadOptions::None);
    EXPECT_TRUE(Assets::IsXmlLoaded("Scenes/Pitch"));
    EXPECT_FALSE(load("Goal")) << "built again from the file as it was first read";
    for (int round = 0; round < 2; ++round) {
        // This option lets go of the scene's parsed file along with its objects, which the plain
        // unload before the loop did not.
        unload(eUnloadOptions::UnloadEmbeddedSceneObjects);
        EXPECT_FALSE(Assets::IsXmlLoaded("Scenes/Pitch"));
        EXPECT_FALSE(SceneObject::Find("Ball"));
        EXPECT_FALSE(load("Goal")) << "built whole from what the first reading expanded to";
        // The expansion still holds the first scene, so Ball comes back with the cell from the
        // instanced file. The second round shows that building from it does not use it up.
        EXPECT_TRUE(SceneObject::Find("Ball")->GetTransform()->Find("Cell"));
        EXPECT_FALSE(Assets::IsXmlLoaded("Scenes/Pitch")) << "without reading the file again";
    }
}

TEST_F(AssetsTest, APreparedSceneIsReadAtOnceAndBuiltOnlyWhenItLoads) {
    WriteAsset("Parts/Row.xml", R"(<Object><ProbeTag name="Cell" caption="first"/></Object>)");
    WriteAsset("Scenes/Pitch.xml", R"(<Scene><Instance name="Ball" of="Parts/Row"/></Scene>)");
    Scenes::Prepare("Pitch");
    EXPECT_FALSE(SceneObject::Find("Ball")) << "nothing is built ahead";
    EXPECT_FALSE(Scenes::IsLoaded("Pitch"));
    // What the files say by the time of the load is not read again: the scene and its instance were read at once.
    WriteAsset("Parts/Row.xml", R"(<Object><ProbeTag name="Cell" caption="second"/></Object>)");
    WriteAsset("Scenes/Pitch.xml", R"(<Scene><Object name="Goal"/></Scene>)");
    const auto load = Scenes::Load("Pitch");
    ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
    EXPECT_FALSE(SceneObject::Find("Goal"));
    ASSERT_TRUE(SceneObject::Find("Ball"));
    EXPECT_EQ(ProbeAt(SceneObject::Find("Ball"), "Cell")->text, "first");

    // A scene that cannot be read says so when prepared, and its load still ends, saying so again.
    Scenes::Prepare("Nowhere");
    // Taking the errors also clears them; otherwise the count after the load below would be 2.
    EXPECT_EQ(TakeErrors("Scenes/Nowhere"), 1);
    const auto missing = Scenes::Load("Nowhere");
    ASSERT_TRUE(StepUntil([&] { return missing->IsDone(); }));
    EXPECT_FALSE(Scenes::IsLoaded("Nowhere"));
    EXPECT_EQ(TakeErrors("Scenes/Nowhere"), 1);
}

TEST_F(AssetsTest, EachInstanceOfAFileIsBuiltAsWrittenWhereverAndHoweverOftenItIsUsed) {
    WriteAsset("Parts/Row.xml", R"(<Object><ProbeTag name="Cell" caption="plain"/></Object>)");
    WriteAsset("Scenes/Pitch.xml", R"(<Scene>
        <Instance name="Changed" of="Parts/Row"><Probe count="3"/><Modify path="Cell" text="changed"/></Instance>
        <Instance name="Plain" of="Parts/Row"/>
    </Scene>)");
    // Built, unloaded with its file let go of, and built again: what one instance changes reaches neither the other
    // nor the next build.
    for (int build = 0; build < 2; ++build) {
        // The result of the first build must not colour the second, so both rounds make the same
        // checks.
        const auto load = Scenes::Load("Pitch");
        ASSERT_TRUE(StepUntil([&] { return load->IsDone(); }));
        EXPECT_EQ(ProbeAt(SceneObject::Find("Changed"), "Cell")->text, "changed");
        EXPECT_EQ(ProbeAt(SceneObject::Find("Plain"), "Cell")->text, "plain");
        // The file's root has no Probe. One is added for this instance alone, so the other must
        // still have none.
        EXPECT_EQ(SceneObject::Find("Changed")->GetComponent<Probe>()->count, 3);
        EXPECT_FALSE(SceneObject::Find("Plain")->GetComponent<Probe>());
        const auto unload = Scenes::Unload("Pitch", eUnloadOptions::UnloadEmbeddedSceneObjects);
        ASSERT_TRUE(StepUntil([&] { return unload->IsDone(); }));
    }
    // The asset the instances came from must be untouched as well.
    EXPECT_EQ(Assets::Load<SceneObject>("Parts/Row")->GetTransform()->Find("Cell")->GetComponent<Probe>()->text,
              "plain");
}

TEST_F(AssetsTest, ARestartedEngineReadsTheFilesThatTakeTheirPlaceAfterIt) {
    // Rewrites a scene and an object file under the same paths, loads both and tells for each
    // whether the named child is there. Stale content from before would make its half of the pair
    // false.
    const auto build = [this](std::string_view child) {
        WriteAsset("Scenes/Pitch.xml", fmt::format(R"(<Scene><Object name="{}"/></Scene>)", child));
        WriteAsset("Box.xml", fmt::format(R"(<Object><Object name="{}"/></Object>)", child));
        const auto operation = Scenes::Load("Pitch");
        EXPECT_TRUE(StepUntil([&] { return operation->IsDone(); }));
        const Ref<SceneObject> box = Assets::Require<SceneObject>("Box");
        return std::pair(SceneObject::Find(child) != nullptr, box->GetTransform()->Find(child) != nullptr);
    };
    EXPECT_EQ(build("Ball"), std::pair(true, true));
    // Nothing is unloaded by hand here, so the restart itself must forget the first versions of
    // both files.
    RestartEngine();
    EXPECT_EQ(build("Goal"), std::pair(true, true));
    EXPECT_FALSE(SceneObject::Find("Ball"));
}

TEST_F(AssetsTest, AnObjectBuiltAgainReadsTheSameFieldsAndFindsItsOwnReferences) {
    // A folder owned by the test stays the same through each restart, which is what allows files
    // already read to be kept.
    const TemporaryFolder shelf;
    ASSERT_TRUE(WriteFileAtomically(shelf.Path() / "Scenes/Pitch.xml", R"(<Scene>
        <Object name="Ball" position="4 5 6" Probe.count="2" peer="Goal">
            <Probe prefab="Goal" offset="1 2 3" enabled="false" side="Right" fruits="fig, plum">
                <spans><Span from="1"/><Span>3 4</Span></spans>
                <m_text>kick</m_text>
            </Probe>
        </Object>
        <Object name="Goal"><Probe text="Posts"/></Object>
    </Scene>)"));
    // Built first, then again in the same game, and then after a restart that keeps the files read, in the same
    // folders.
    for (const bool restarts : {true, false, true}) {
        if (restarts) {
            RestartEngine();
            Assets::AddFolder(shelf.Path());
        }
        // Single mode replaces the previous scene, so the search below cannot find the Ball of an
        // earlier build.
        const auto operation = Scenes::Load("Pitch", eLoadMode::Single);
        ASSERT_TRUE(StepUntil([&] { return operation->IsDone(); }));
        const Handle<Probe> probe = SceneObject::Find("Ball")->GetComponent<Probe>();
        EXPECT_EQ(probe->count, 2);
        EXPECT_EQ(probe->offset, Vector3(1, 2, 3));
        EXPECT_EQ(probe->side, eSide::Right);
        EXPECT_THAT(probe->fruits, ElementsAre("fig", "plum"));
        EXPECT_THAT(probe->spans, ElementsAre(Span{1, 9}, Span{3, 4}));
        EXPECT_EQ(probe->text, "kick");
        EXPECT_FALSE(probe->IsEnabled());
        EXPECT_EQ(probe->GetTransform()->LocalPosition(), Vector3(4, 5, 6));
        ASSERT_TRUE(probe->peer);
        // A rebuilt object must refer to its neighbour in the same build, not to one left from an
        // earlier scene.
        EXPECT_EQ(probe->peer->GetSceneObject()->GetScene(), probe->GetSceneObject()->GetScene());
        EXPECT_EQ(probe->peer->text, "Posts");
        // "Goal" names both an object for the handle and, through its Probe, the peer. The object
        // in the scene is chosen, as there is no asset of that name.
        EXPECT_EQ(probe->prefab, probe->peer->GetSceneObject());
    }
}

TEST_F(AssetsTest, AKindThatOutlastsTheResetIsReadOnceWhileTheFoldersStayTheSame) {
    const TemporaryFolder shelf;
    // ASSERT_TRUE returns from the function it stands in, so a failed write ends this lambda, not
    // the test.
    const auto write = [&](const char* file, std::string_view text) {
        ASSERT_TRUE(WriteFileAtomically(shelf.Path() / file, text));
    };
    // The folder is added again after each restart, so that the engine looks in the same folders
    // as before.
    const auto startOnShelf = [&] {
        RestartEngine();
        Assets::AddFolder(shelf.Path());
    };
    write("Chart.xml", R"(<Chart notes="3"/>)");
    write("Toast.xml", R"(<Recipe eggs="1"/>)");
    startOnShelf();
    // Handles, not Refs, are taken here, so that the test does not itself keep either asset alive.
    const Handle<Chart> chart = Assets::Require<Chart>("Chart");
    const Handle<Recipe> toast = Assets::Require<Recipe>("Toast");

    // The file changes under it, as the shipped ones never do: what was read stays, and only that.
    write("Chart.xml", R"(<Chart notes="4"/>)");
    startOnShelf();
    // A recipe's loader did not ask to outlast a reset, so it goes with the restart, though the
    // folders are the same.
    EXPECT_FALSE(toast);
    // The handle is tested first: an equality between two empty handles would prove nothing.
    EXPECT_TRUE(chart && Assets::Require<Chart>("Chart") == chart);
    EXPECT_EQ(chart->notes, 3);

    // A game that looks in other folders reads it anew.
    startOnShelf();
    // The content does not matter. Writing through the fixture brings in another folder, and that
    // changes where the engine looks.
    WriteAsset("Other.xml", R"(<Recipe eggs="2"/>)");
    EXPECT_EQ(Assets::Require<Chart>("Chart")->notes, 4);
    EXPECT_FALSE(chart);

    // So does the store once it has let go of what nothing else holds, for good.
    write("Chart.xml", R"(<Chart notes="5"/>)");
    Assets::UnloadUnused();
    Handle<Chart> passing;
    {
        // A kind that outlasts resets is still bound by a temporary scope: with nothing holding
        // the chart, it goes when the scope ends.
        const Assets::TemporaryLoads loads;
        passing = Assets::Require<Chart>("Chart");
        EXPECT_EQ(passing->notes, 5);
    }
    EXPECT_FALSE(passing);
}

TEST(Theme, PicksTheTextColourThatStandsOutOnABackground) {
    const Color ink{0.04f, 0.063f, 0.141f}, light{0.957f, 0.969f, 1};
    // Green and teal look dark by their average channel, but the eye sees them light: dark text reads better there.
    const std::pair<Color, Color> cases[] = {
        {Color::White(), ink},
        {ink, light},
        {{0, 0.75f, 0}, ink},
        {{0.078f, 0.576f, 0.651f}, ink},
        {{0.769f, 0.165f, 0.231f}, light},
        {{0, 0, 1}, light},
    };
    for (const auto& [background, legible] : cases) {
        // The two choices are passed in both orders, so a function that just favoured its first or
        // last one would fail.
        EXPECT_EQ(Theme::MoreLegibleOn(background, ink, light), legible) << background.r << " " << background.g;
        EXPECT_EQ(Theme::MoreLegibleOn(background, light, ink), legible) << background.r << " " << background.g;
    }
}

TEST(XmlNode, SettingAnAttributePutsItLastInPlaceOfAnyOfItsName) {
    // The order of attributes is the order in which fields are set and shorthands expand.
    XmlNode node{"Probe"};
    // Setting a name again removes the old entry and appends the new one. From a, b, c the order
    // becomes b, c, a after "4", stays so after "5", turns to c, a, b after "6", and d follows at
    // the end.
    node.Set("a", "1").Set("b", "2").Set("c", "3").Set("a", "4").Set("a", "5").Set("b", "6").Set("d", "7");
    std::vector<std::pair<std::string, std::string>> written;
    for (const XmlAttribute& attribute : node.attributes) written.emplace_back(attribute.name, attribute.value);
    EXPECT_THAT(written,
                ElementsAre(std::pair{"c", "3"}, std::pair{"a", "5"}, std::pair{"b", "6"}, std::pair{"d", "7"}));
}

}  // namespace
}  // namespace Tests
