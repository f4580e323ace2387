/*
 * Checks the "training_panel_flow" entries that the training screens log: which step is named,
 * which card it carries and what is said of a price the player cannot pay. Steps reach the tracker
 * by a direct call, by a tap on the real screen or by a button component set up in XML. TakeLogged
 * hands over the entries logged so far and forgets them, so every check covers the steps since the
 * one before. The card last viewed is state kept in the tracker between calls, which makes the
 * order of steps matter.
 */
#include "game/app/analytics/TrainingFlowTracker.h"

#include <algorithm>
#include <array>

#include "engine/ui/events/EventHandlers.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/TrainingParams.h"
#include "game/ui/training/TrainPlayerStateData.h"
#include "tests/support/client/ClientTest.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {
namespace {

using namespace Brim;
using namespace Engine;
using enum TrainingFlowTracker::eFlowEvent;

class TrainingFlow : public ClientTest {
protected:
    // Drops the steps logged while the client started, which would otherwise count in the first
    // check.
    TrainingFlow() { TakeLogged("training_panel_flow"); }

    static TrainingFlowTracker& Tracker() { return *TrainingFlowTracker::Instance(); }
    // Expects exactly one step since the last take. An ASSERT cannot stand in a function that
    // returns a value, so a missing step gives an empty Dictionary instead of a call to front() on
    // an empty list.
    Dictionary Logged() {
        std::vector<Dictionary> logged = TakeLogged("training_panel_flow");
        EXPECT_EQ(logged.size(), 1u);
        return logged.empty() ? Dictionary() : logged.front();
    }
};

TEST_F(TrainingFlow, AStepCarriesTheLastCardUntilTheTrainingGroundIsEnteredAfresh) {
    Tracker().OnEvent(training_slot_purchase_modal, {{"action", "confirm"}});
    const Dictionary first = Logged();
    EXPECT_EQ(first.At("flow_event").AsText(), "training_slot_purchase_modal");
    EXPECT_EQ(first.At("action").AsText(), "confirm");
    EXPECT_FALSE(first.Has("item_id") || first.Has("def_id"));

    const Ref<BrimPlayerItem> card = PlayerData::GetRoster()->Items().at(0);
    // The caller's own "flow_event", "item_id" and "def_id" must lose to those of the tracker and
    // the card.
    Tracker().TrackFlowEvent(player_card_tab_view, {{"flow_event", "x"}, {"item_id", "y"}, {"def_id", "z"}}, card);
    const Dictionary viewed = Logged();
    EXPECT_EQ(viewed.At("flow_event").AsText(), "player_card_tab_view");
    EXPECT_EQ(viewed.At("item_id").AsText(), card->ID());
    EXPECT_EQ(viewed.At("def_id").AsText(), card->m_defId);
    // No card is given here, so the id can only come from the step before.
    Tracker().OnEvent(train_player_max_click);
    EXPECT_EQ(Logged().At("item_id").AsText(), card->ID());

    TrainingFlowTracker::TrackEnteredTraining();
    const Dictionary entered = Logged();
    EXPECT_EQ(entered.At("flow_event").AsText(), "entered_training_panel");
    EXPECT_FALSE(entered.Has("item_id"));
}

TEST_F(TrainingFlow, ASlotThePlayerCannotAffordLogsTheShortageRatherThanAnAnswerToThePrice) {
    // Holds a zero balance for each resource that any slot asks for; later it also tells which
    // currencies count as missing.
    const Dictionary broke;
    for (const TrainingParams::TrainingSlot& slot : TrainingParams::Instance()->m_trainingSlots)
        for (const auto& item : slot.m_cost.m_items) broke.Set(EnumName(item.m_resourceType), 0);
    // Each price starts with a resource that the player has plenty of: the shortage is told by what he lacks.
    const std::array candidates{eResourceType::credits, eResourceType::gems, eResourceType::cash};
    // Finds the first candidate that no slot asks for. The ASSERT after it keeps end() from being
    // dereferenced.
    const auto plenty =
        std::ranges::find_if(candidates, [&](eResourceType type) { return !broke.Has(EnumName(type)); });
    ASSERT_NE(plenty, candidates.end());
    // Each price now begins with 1 of a resource of which the player gets 1000, so a tracker that
    // simply named the first item of the price would fail.
    for (TrainingParams::TrainingSlot& slot : TrainingParams::Instance()->m_trainingSlots)
        slot.m_cost.m_items.insert(slot.m_cost.m_items.begin(), {*plenty, 1});
    // A copy, so that the plentiful resource does not enter broke, against which "currency_type"
    // is checked.
    const Dictionary balances = broke.Copy();
    balances.Set(EnumName(*plenty), 1000);
    Push("setPlayerResources", ServerDocument("resources", balances));
    Flow().SendFlowEvent("ON_TRAINING_CAMP", Make<TrainPlayerStateData>());
    SettleScreens();
    ASSERT_EQ(TopScreen(), "TrainPlayerSlotScreen");
    TakeLogged("training_panel_flow");

    TapObject("BuySlot");
    SettleScreens();
    // Backs out of whatever the tap opened until the slot screen or the hub is on top; this
    // dismissal is what logs "cancel".
    while (TopScreen() != "TrainPlayerSlotScreen" && TopScreen() != "GameHUBScreen") {
        PressBack();
        SettleScreens();
    }
    std::vector<Dictionary> steps = TakeLogged("training_panel_flow");
    // Just the click and the shortage: an answer to the price itself would make a third step.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].At("flow_event").AsText(), "training_slot_purchase_button_click");
    EXPECT_EQ(steps[1].At("flow_event").AsText(), "training_slot_cannot_afford_modal");
    EXPECT_EQ(steps[1].At("action").AsText(), "cancel");
    EXPECT_TRUE(broke.Has(steps[1].At("currency_type").AsText()));
    EXPECT_GT(steps[1].At("amount").ToInt(), 0);
}

TEST_F(TrainingFlow, AButtonSendsItsFixedStepWhenClicked) {
    const Handle<SceneObject> button = InstantiateXml(
        R"(<Object><SendTrainingFlowEvent event="train_player_buy_mint_tokens_button_click"/></Object>)");
    PointerEventData click;
    button->GetComponent<IPointerClickHandler>()->OnPointerClick(click);
    EXPECT_EQ(Logged().At("flow_event").AsText(), "train_player_buy_mint_tokens_button_click");
}

}  // namespace
}  // namespace Tests
