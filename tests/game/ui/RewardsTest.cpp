/*
 * Checks how rewards are drawn by the binding widgets and by the full rewards screen. The binder
 * tests build a small canvas from XML, put a reward or a cost into its `prize` variable and read
 * back the texts, activity or positions that follow. The screen tests open the rewards screen as
 * an overlay, hand it a bundle and watch the reveal through the widget's `state` and
 * `rewards_remaining`. Where a change needs frames to show, the test steps them by hand before it
 * checks.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/dialogs/RewardAnimationWidget.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"
#include "game/ui/shell/widgets/ResourceWidgets.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using testing::HasSubstr;
using testing::Not;
using eType = RewardsDefinition::Item::eType;

// Tests refer to these entries by place and amount: index 0 is the cash shown as 1,500, index 1
// the 42 XP, then the pack of 3 and the 77 points. The amounts differ so that a number found in
// the text tells which reward is on view; changing one breaks the expected strings.
const RewardsDefinition Bundle{.m_items = {{eType::resource, eResourceType::cash, 1500},
                                           {eType::xp, eResourceType::NUM, 42},
                                           {eType::pack, eResourceType::NUM, 3, "pro_pack"},
                                           {eType::program_points, eResourceType::NUM, 77}}};

struct Rewards : Tests::ClientTest {
    // Ends each text with a bar, so an amount followed by its label reads `42|XP`. This lets a
    // check tie the two together, and a tree without texts gives an empty string.
    static std::string Shown(const Handle<Component>& root) {
        std::string shown;
        for (const Handle<Text>& text : root->GetComponentsInChildren<Text>()) shown += text->PlainText() + "|";
        return shown;
    }
    static Handle<UIDataDictionary> Holder(const std::string& element) {
        return Tests::InstantiateXml("<Canvas><Variables prize=''/>" + element + "</Canvas>")
            ->GetComponent<UIDataDictionary>();
    }
};

TEST_F(Rewards, BindersPickATemplateForEachKindAndKeepItWhenThereIsNothingToShow) {
    const auto single = Holder("<Reward variable='prize' index='1'/>");
    single->SetVariable("prize", Value::From(Bundle));
    Step();
    EXPECT_THAT(Shown(single), HasSubstr("42|XP"));
    // Index 1 does not exist in a bundle of one, so the binder keeps the XP it drew before instead
    // of going blank.
    single->SetVariable("prize", Value::From(RewardsDefinition{.m_items = {Bundle.m_items[0]}}));
    EXPECT_THAT(Shown(single), HasSubstr("42|XP"));
    single->SetVariable("prize", Value::From(Bundle.m_items[0]));
    EXPECT_THAT(Shown(single), AllOf(HasSubstr("1,500|Cash"), Not(HasSubstr("XP"))));
    single->SetVariable("prize", Value::From(RewardsDefinition::Item{eType::squad_points, eResourceType::NUM, 9}));
    Step();
    EXPECT_THAT(Shown(single), AllOf(HasSubstr("9|Squad Points"), Not(HasSubstr("Not scoring")))) << "Outside a clan";
    // A stadium names the crate that a win brings as a pack after itself; it shows as the crate it is.
    const std::string stadium = StadiumsModeParams::Instance()->m_stadiums.at(0).m_id;
    for (const std::string& crate : {stadium + "_silver", std::string("crate_silver")}) {
        single->SetVariable("prize", Value::From(RewardsDefinition::Item{eType::pack, eResourceType::NUM, 1, crate}));
        Step();
        EXPECT_THAT(Shown(single), AllOf(HasSubstr("Crate"), Not(HasSubstr("x1")))) << crate;
    }

    // Three of the four rewards fit under maxCount, so the 77 points at the end are left out; a
    // null value then empties the list.
    const auto list = Holder("<RewardList variable='prize' maxCount='3'/>");
    list->SetVariable("prize", Value::From(Bundle));
    EXPECT_THAT(Shown(list), AllOf(HasSubstr("1,500"), HasSubstr("x3"), Not(HasSubstr("77"))));
    list->SetVariable("prize", nullptr);
    EXPECT_EQ(Shown(list), "");

    // A price of 0 gems can be met with whatever is held, while the cash price is set one above
    // the balance. The expected pair follows the order in which the resources were added, gems
    // first.
    ResourceCollection cost;
    cost.SetResource(eResourceType::gems, 0);
    cost.SetResource(eResourceType::cash, PlayerData::GetResources()->GetResource(eResourceType::cash) + 1);
    const auto pair = Holder("<RewardPair variable='prize'/>");
    pair->SetVariable("prize", Value::From(cost));
    std::vector<bool> affordable;
    for (const auto& widget : pair->GetComponentsInChildren<SingleResourceWidget>())
        affordable.push_back(widget->GetComponent<UIDataDictionary>()->GetVariable("can_afford").ToBool());
    EXPECT_THAT(affordable, testing::ElementsAre(true, false));
}

/// Among small rewards a card is an icon of its kind with its stars, which a definition of the game data gives too.
TEST_F(Rewards, ACardAmongSmallRewardsShowsItsKindAndStars) {
    const auto list = Holder("<RewardList variable='prize' container='HorizontalItems'/>");
    // Takes the first dictionary under the list that has `num_stars` as the card's icon. With no
    // such icon it returns an empty type and 0 stars, so the comparison fails rather than the
    // lookup.
    const auto iconOf = [&](const std::string& id) {
        list->SetVariable("prize",
                          Value::From(RewardsDefinition{.m_items = {{eType::player, eResourceType::NUM, 1, id}}}));
        Step();
        for (const auto& dd : list->GetComponentsInChildren<UIDataDictionary>())
            if (dd->HasData("num_stars")) return std::pair{dd->GetString("type"), dd->GetInt("num_stars")};
        return std::pair{std::string(), 0};
    };
    EXPECT_EQ(iconOf("embers_star_rare_nat"), std::pair(std::string("nat"), 2));
    EXPECT_EQ(iconOf("anchors_star_epic_nat"), std::pair(std::string("nat"), 3));
}

TEST_F(Rewards, TheScreenWaitsForItsBundleThenATapEndsOneRewardAndSkipEndsThemAll) {
    RewardsScreen::InitScreen();
    Screens().SetScreenStack({"RewardsScreen"}, "overlay");
    SettleScreens();
    const auto widget = RewardsScreen::Instance()->GetComponentInChildren<RewardAnimationWidget>();
    const auto variables = widget->GetComponent<UIDataDictionary>();
    EXPECT_EQ(variables->GetVariable("state"), "Busy");

    RewardsScreen::ShowRewards(Bundle);
    Step(5);
    EXPECT_THAT(Shown(widget), HasSubstr("+1,500"));
    QueueTap({100, 100});
    Step(5);
    EXPECT_THAT(Shown(widget), AllOf(HasSubstr("+42"), Not(HasSubstr("+1,500"))));
    // The count leaves out the reward on view: with the XP up two are still to come, and 1 means
    // that the pack has its turn. No second tap is queued, so the reveal moves on by itself.
    EXPECT_TRUE(StepUntil([&] { return variables->GetVariable("rewards_remaining") == 1; }));

    widget->SkipReveal();
    Step(3);
    EXPECT_EQ(variables->GetVariable("state"), "Overview");
    EXPECT_THAT(Shown(widget), AllOf(HasSubstr("77|"), Not(HasSubstr("+77"))));
}

TEST_F(Rewards, AFloatingMarkerShowsItsRewardAndStaysOnItsTargetUntilGivenNone) {
    const auto holder =
        Holder("<Box name='Spot' anchor='top-left' size='1' at='200 -100'/>"
               "<Row name='Pins' ignoreLayout='true' items='{prize:all}'><Row name='Pin' anchor='center' width='auto'>"
               "<OffscreenRewardWidget/><Variables reward='' row=''/><DD_OffscreenIndicators "
               "variableName='row'/></Row></Row>");
    const Handle<Transform> spot = holder->GetTransform()->Find("Spot");
    holder->SetVariable("prize", List{Dictionary{{"reward", Value::From(Bundle)}, {"target_transform", spot}}});
    Step(2);
    const Handle<Transform> pin = holder->GetTransform()->Find("Pins")->GetChild(0);
    EXPECT_THAT(Shown(pin->GetSceneObject()->GetTransform()), HasSubstr("1,500"));
    // The pin's variable must hold the definition itself and not the dictionary that carried it
    // in; the null check guards the read of its items below.
    const auto* reward =
        pin->GetComponent<KW::Frontend::UIDataDictionary>()->GetVariable("reward").Unbox<RewardsDefinition>();
    ASSERT_NE(reward, nullptr) << "The reward alone";
    EXPECT_EQ(reward->m_items.size(), Bundle.m_items.size());
    EXPECT_EQ(pin->Position(), spot->Position());
    spot->SetPosition(spot->Position() + Vector3(40, 30, 0));
    Step();
    EXPECT_EQ(pin->Position(), spot->Position());

    const Vector3 left = pin->Position();
    // The new entry has no target. The spot then moves by another 40 and 30, so a pin that still
    // clung to the old target would leave `left`.
    holder->SetVariable("prize", List{Dictionary{{"reward", Value::From(Bundle.m_items[1])}}});
    spot->SetPosition(spot->Position() + Vector3(40, 30, 0));
    Step();
    EXPECT_THAT(Shown(pin->GetSceneObject()->GetTransform()), HasSubstr("42"));
    EXPECT_NE(pin->Position(), spot->Position()) << "Without a target it follows nothing";
    EXPECT_EQ(pin->Position(), left);
}

TEST_F(Rewards, APieceShowsByWhetherACostHoldsItsResourceOrTheOpposite) {
    ResourceCollection gems, cash;
    gems.SetResource(eResourceType::cash, 10);
    gems.SetResource(eResourceType::gems, 5);
    cash.SetResource(eResourceType::cash, 10);
    // The piece is active when `holds != invert`: a cost with gems shows it if invert is false and
    // hides it if invert is true, and a cost of cash alone does the reverse.
    for (const bool invert : {false, true}) {
        const auto holder = Holder(std::string("<Box name='Note'><DD_ActivateIfCollectionContainsResource "
                                               "variableName='prize' resourceType='gems' invert='") +
                                   (invert ? "true" : "false") + "'/></Box>");
        const Handle<SceneObject> note = holder->GetTransform()->Find("Note")->GetSceneObject();
        for (const auto& [cost, holds] : {std::pair{gems, true}, std::pair{cash, false}}) {
            holder->SetVariable("prize", Value::From(cost));
            EXPECT_EQ(note->ActiveSelf(), holds != invert) << invert << holds;
        }
        // Cash was set first, so entry 1 is the gems. The list form holds the resource and also
        // sets the state that the bad value below must leave alone.
        holder->SetVariable("prize", List{Value::From(gems.m_items[1])});
        EXPECT_EQ(note->ActiveSelf(), !invert) << "A list of entries";
        holder->SetVariable("prize", 12);
        EXPECT_EQ(note->ActiveSelf(), !invert) << "Left as it was";
        EXPECT_EQ(TakeErrors("DD_ActivateIfCollectionContainsResource updated with invalid data 12"), 1);
    }
}

TEST_F(Rewards, TheScreenLeavesOutARewardWhoseKindCouldNotBeRead) {
    RewardsScreen::InitScreen();
    Screens().SetScreenStack({"RewardsScreen"}, "overlay");
    SettleScreens();
    const auto widget = RewardsScreen::Instance()->GetComponentInChildren<RewardAnimationWidget>();
    const auto variables = widget->GetComponent<UIDataDictionary>();

    // The unreadable entry stands first, so the reveal must pass over it to reach the cash; with
    // that reward on view 0 remain, as the invalid one is not counted.
    RewardsScreen::ShowRewards({.m_items = {{eType::invalid, eResourceType::NUM, 5}, Bundle.m_items[0]}});
    Step(5);
    EXPECT_THAT(Shown(widget), HasSubstr("+1,500"));
    EXPECT_EQ(variables->GetVariable("rewards_remaining"), 0);
    widget->SkipReveal();
    Step(3);
    EXPECT_EQ(variables->GetVariable("state"), "Overview");
}

}  // namespace
}  // namespace Brim
