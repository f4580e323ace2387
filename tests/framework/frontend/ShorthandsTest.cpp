/*
 * Loads small pieces of UI markup whose attributes hold `{...}` bindings, feeds them variables and
 * checks what the built components then show or hold. The fixture is BindingTest under another
 * name, so Load, Set, Step, Shown, Find and First all come from there. A case usually runs as
 * Load, Set, Step where frames have to pass, then the assertions, and table-driven tests load
 * afresh for each row. The last test covers the other outcome, in which Load itself throws an
 * AssetError.
 */
#include "engine/assets/Theme.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/frontend/binders/DD_SetDropdown.h"
#include "framework/presentation/localisation/LocalizationInit.h"
#include "tests/framework/frontend/BindingTest.h"

using namespace Engine;
using namespace KW::Frontend;

namespace Tests {
namespace {

using ShorthandsTest = BindingTest;

TEST_F(ShorthandsTest, TextsInEveryFormat) {
    // Copied before Init runs and put back after it, so the expected strings rest on the texts in
    // place when the test began.
    const Dictionary texts = Localization::Table().Copy();
    Spawn<LocalizationInit>()->Init("en");
    Localization::Set("en", texts, true);
    // The rows fix the rounding. A clock rounds up: 75.2 becomes 76 seconds, or 1 : 16. Short cuts
    // 1.95K to 1.9K, and ordinal cuts 2.9 to 2nd. A duration shows two units and drops the rest:
    // 7500 is 2 * 3600 + 5 * 60, and 86400 + 60 loses its minute. A plain {v} looks up a text key,
    // taking a list's further items as its arguments, while :raw leaves the key alone. Choices
    // compare case, so "won" misses Won and gets the last entry.
    const struct {
        std::string text;
        Value value;
        std::string shown;
    } cases[] = {
        {"TEXT_Hello", {}, "Hello"},
        {"Plain", {}, "Plain"},
        {"{v}", "TEXT_Hello", "Hello"},
        {"{v}", {}, ""},
        {"{v}", List{"TEXT_Pair", 3, "TEXT_Hello"}, "3 of Hello"},
        {"{v:raw}", "TEXT_Hello", "TEXT_Hello"},
        {"TEXT_Role_{v}", "QB", "Quarterback"},
        {"+{v:number}!", 1234567, "+1,234,567!"},
        {"{v:short}", 1950, "1.9K"},
        {"{v:ordinal}", 112, "112th"},
        {"{v:counter}", 123456789, "123,456,789"},
        {"{v:percent}", 0.125f, "12%"},
        {"{v:clock}", 75.2f, "1 : 16"},
        {"{v:duration}", 7500, "2 h 5 m"},
        {"{v:duration}", 27 * 86400 + 15 * 3600 + 59, "27 days 15 h"},
        {"{v:duration}", 86400 + 60, "1 day 0 h"},
        {"TEXT_Ends({v:countdown})", StartUtc + 7530, "Ends in 2 h 5 m"},
        {"TEXT_Pair({v:ordinal}, {total:number})", 2.9, "2nd of 2,000"},
        {"{v} / {total}", 5, "5 / 2000"},
        {"{v ? Won: TEXT_Hello, TEXT_Role_QB}", "Won", "Hello"},
        {"{v ? Won: TEXT_Hello, TEXT_Role_QB}", "won", "Quarterback"},
    };
    for (const auto& [text, value, shown] : cases) {
        Load("<Button text='" + text + "'/>");
        Set("v", value);
        Set("total", 2000);
        Step();
        EXPECT_EQ(Shown(), shown) << text;
    }
}

// A time takes its label's colour whole: a fixed one for numbers and units alike, and a bound one as it changes, which
// colours of the time's own would hide.
TEST_F(ShorthandsTest, ATimeIsWrittenInItsLabelsColour) {
    const Dictionary texts = Localization::Table().Copy();
    Spawn<LocalizationInit>()->Init("en");
    Localization::Set("en", texts, true);
    const struct {
        std::string color;
        bool marked;
    } cases[] = {{"red", true}, {"{late ? True: red, dim}", false}};
    for (const auto& [color, marked] : cases) {
        Load("<Label text='{v:duration}' color='" + color + "'/>");
        Set("v", 7500);
        Set("late", true);
        Step();
        const std::string& text = First<Text>()->GetText();
        EXPECT_EQ(Shown(), "2 h 5 m") << color;
        // Index 0 matters: the tag opens ahead of the first digit, so numbers and units both fall
        // under it.
        EXPECT_EQ(text.find("<color="), marked ? 0 : std::string::npos) << text;
    }
}

TEST_F(ShorthandsTest, ClockShowsItsSecondsAgainAfterOtherCodeWroteItsLabel) {
    Load("<Label text='{v:clock}'/>");
    const auto label = First<Text>();
    const struct {
        float seconds;
        std::string written;  ///< By other code before the clock is set.
        std::string shown;
    } cases[] = {{75.2f, "", "1 : 16"}, {75.1f, "", "1 : 16"}, {75.05f, "Paused", "1 : 16"}, {74.9f, "", "1 : 15"}};
    for (const auto& [seconds, written, shown] : cases) {
        if (!written.empty()) label->SetText(written);
        Set("v", seconds);
        // No frame passes after Set, so the binding has to write the label during Set itself.
        EXPECT_EQ(Shown(), shown) << seconds;
    }
}

TEST_F(ShorthandsTest, VisibilityFollowsBothWays) {
    // The hiding value is set first, so the showing one is a real change in each row. Near misses
    // mark the limits: "a" does not match A, 4.9 is below 5, a list holding just 0 still counts as
    // any, and the number 0 counts as text where "" does not.
    const struct {
        std::string test;
        Value hides, shows;
    } cases[] = {
        {"v", {}, true},     {"!v", true, false},        {"v == A|B", "a", "B"}, {"v != A|B", "A", "C"},
        {"v >= 5", 4.9f, 5}, {"v:any", List(), List{0}}, {"v:none", 1, List()},  {"v:text", "", 0},
    };
    for (const auto& [test, hides, shows] : cases) {
        Load("<Panel visible='{" + test + "}'/>");
        Set("v", hides);
        EXPECT_FALSE(Find("Panel")->ActiveSelf()) << test;
        Set("v", shows);
        EXPECT_TRUE(Find("Panel")->ActiveSelf()) << test;
    }
}

TEST_F(ShorthandsTest, StatesColoursAndFills) {
    // A value that names a child picks it directly, so "Silver" shows Silver although the choice
    // lists only 1. A value that is neither listed nor a child's name, such as 9, falls to Other.
    // The alpha choice has no fallback entry and leaves alpha at 1 when v is not 1.
    Load(R"(<Box name="Rank" state="{v ? 1: Gold, Other}" alpha="{v ? 1: 0.5}">
              <Box name="Gold"/><Box name="Silver"/><Box name="Other"/></Box>
            <ProgressBar value="{fill}" color="{v ? 1: gold, sky}"/>)");
    const auto fill = Find("ProgressBar/Fill")->GetComponent<Image>();
    for (const auto& [value, state] : {std::pair<Value, std::string>{1, "Gold"}, {"Silver", "Silver"}, {9, "Other"}}) {
        Set("v", value);
        Step(2);
        for (const auto& child : Find("Rank")->GetTransform()->Children())
            EXPECT_EQ(child->GetSceneObject()->ActiveSelf(), child->GetName() == state) << state;
        EXPECT_EQ(fill->GetColor(), Theme::Get().FindColor(state == "Gold" ? "gold" : "sky"));
        EXPECT_EQ(First<CanvasGroup>()->alpha, state == "Gold" ? 0.5f : 1);
    }
    Set("fill", 0.25f);
    EXPECT_EQ(fill->FillAmount(), 0.25f);
}

TEST_F(ShorthandsTest, Controls) {
    Load(R"(<Column><Button text="Go" interactable="{!busy}"/><Slider value="{volume}"/><InputField text="{name}"/>
              <Dropdown options="TEXT_{choices}"/>
              <Tabs selected="{tab}"><Tab name="Home"/><Tab name="Away"/></Tabs></Column>)");
    Step();
    Set("busy", true);
    Set("volume", 0.5f);
    // An input field keeps its string as given, so this key must come back unresolved, unlike the
    // dropdown's options.
    Set("name", "TEXT_Hello");
    // The prefix in the markup applies to each item: "Role_QB" becomes TEXT_Role_QB and shows
    // Quarterback. The 1 is the selected index.
    Set("choices", Value::From(DD_SetDropdown::Data{List{"Hello", "Role_QB"}, 1}));
    Set("tab", "Away");
    // A name without a matching tab leaves Away selected and logs one error, which TakeErrors
    // counts below.
    Set("tab", "Nowhere");
    EXPECT_FALSE(First<Button>()->Interactable());
    EXPECT_EQ(First<Slider>()->GetValue(), 0.5f);
    EXPECT_EQ(First<InputField>()->GetText(), "TEXT_Hello");
    EXPECT_THAT(First<Dropdown>()->Options(), testing::ElementsAre("Hello", "Quarterback"));
    EXPECT_EQ(First<Dropdown>()->GetValue(), 1);
    EXPECT_EQ(First<ToggleGroup>()->ActiveToggle()->GetName(), "Away");
    EXPECT_EQ(TakeErrors("Failed to find toggle matching Nowhere"), 1);
}

TEST_F(ShorthandsTest, ListsCopyTheirChildrenAndScrollingOnesRecycle) {
    // Lets three frames pass before collecting, so the list has time to build or drop its rows
    // after a Set.
    const auto shownTexts = [this] {
        Step(3);
        std::vector<std::string> texts;
        for (const auto& text : m_root->GetComponentsInChildren<Text>()) texts.push_back(text->PlainText());
        return texts;
    };
    List rows;
    for (int i = 0; i < 500; ++i) rows.Add(Dictionary{{"n", i}});
    Load(R"(<ScrollList items="{rows}" size="400 200"><ListRow title="#{n}"><Variables n=""/></ListRow></ScrollList>)");
    Set("rows", rows);
    // Fewer than nine labels for 500 rows shows that rows are made only for the visible part and
    // reused.
    EXPECT_THAT(shownTexts(),
                testing::AllOf(testing::IsSupersetOf({"#0", "#1", "#2"}), testing::SizeIs(testing::Lt(9))));

    Load(R"(<Column items="{rows}"><Label name="Plain" text="{n}"><Variables n=""/></Label>
              <Label name="Header" text="TEXT_Hello"/></Column>)");
    // `item_type` names the child to copy. The two entries without it get the first child, and the
    // output keeps the order of the list.
    Set("rows", List{Dictionary{{"item_type", "Header"}}, Dictionary{{"n", 1}}, Dictionary{{"n", 2}}});
    EXPECT_THAT(shownTexts(), testing::ElementsAre("Hello", "1", "2"));

    Load(R"(<Row items="{stars:count}"><Label text="*"/></Row>)");
    // Going through 0 checks that old copies disappear and that the row can fill again from empty.
    for (const int count : {3, 0, 1}) {
        Set("stars", count);
        EXPECT_THAT(shownTexts(), testing::SizeIs(count));
    }
}

TEST_F(ShorthandsTest, VariablesHaveFirstValuesAddUpAndNest) {
    // The card sees `title` from the template and `power` from its use together. Setting `card`
    // supplies only the title, so power keeps its first value, 70. `{^busy}` reaches past the
    // card's own variables to the outer ones.
    Load(R"(<Template name="Card"><Box><Variables title=""/><Slot/></Box></Template>
            <Variables card="" busy="false"/>
            <Card data="{card}"><Variables power="70"/>
              <Label text="{title}: {power}"/><Spinner visible="{^busy}"/></Card>)");
    Step();
    EXPECT_FALSE(Find("Card/Spinner")->ActiveSelf());
    Set("card", Dictionary{{"title", "Rookie"}});
    EXPECT_EQ(Shown(), "Rookie: 70");
}

TEST_F(ShorthandsTest, MistakesAreLoadErrors) {
    // An element with its own <Variables> resolves even its own attributes against them, so the
    // outer v is out of reach for `visible='{v}'` there. `{^v}` fails for the opposite reason:
    // that Box sits in the outermost scope.
    const std::pair<std::string, std::string> cases[] = {
        {"<Button text='{titel}'/>", "'titel' is not among the <Variables>"},
        {"<Label text='TEXT_Pair({v}, {w})'/>", "'w' is not among"},
        {"<Box><DD_ActivateOnSet variableName='w'/></Box>", "'w' is not among"},
        {"<Box visible='{v}'><Variables inner=''/></Box>", "'v' is not among"},
        {"<Box visible='{^v}'/>", "no <Variables> outside"},
        {"<Button text='TEXT_Helo'/>", "unknown text key 'TEXT_Helo'"},
        {"<Label text='TEXT_Par({v})'/>", "unknown text key"},
        {"<Label text='{v:numbr}'/>", "is not a binding"},
        {"<Label text='{v'/>", "closing brace"},
        {"<Box visible='{v}' active='false'/>", "never wake"},
    };
    for (const auto& [content, message] : cases) {
        // Declaring v is what makes an unknown name an error here; the tests above bind names
        // without declaring them.
        EXPECT_THAT([&] { Load("<Variables v=''/>" + content); },
                    testing::ThrowsMessage<AssetError>(testing::HasSubstr(message)))
            << content;
    }
}

}  // namespace
}  // namespace Tests
