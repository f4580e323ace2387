/*
 * Shows the training slots as tiles that can be scrolled and turns their buttons into dialogs,
 * requests and flow events. The screen fills its populator with slot indices; a tile takes the
 * slot data behind its index, listens to it and publishes what it finds through its data
 * dictionary. The state data is shared: it is fetched or made when the screen is activated, and
 * tiles write slot, card and tab into it before sending it with a flow event. A tile's m_state can
 * differ from the slot's own state. After a collection it stays at Upgrading, holding back
 * redraws, until the animation reports its end.
 */
#include "game/ui/training/TrainPlayerSlotScreen.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Debug.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/app/analytics/TrainingFlowTracker.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/spending/SpendConfirmationDialog.h"
#include "game/ui/training/TrainPlayerInventoryScreen.h"
#include "game/ui/training/TrainPlayerModeHelper.h"
#include "game/ui/training/TrainPlayerScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
namespace Localization = KW::Frontend::Localization;
using eState = eTrainingSlotState;
using eFlowEvent = TrainingFlowTracker::eFlowEvent;

ENGINE_REGISTER(TrainPlayerSlotScreen);
ENGINE_REGISTER(TrainPlayerSlotWidget);
ENGINE_REGISTER(OnTrainPlayerUpgradeAnimationEnded);

namespace {

/// The highest slot id already shown to the player as unlocked.
constexpr const char* kUnlockedSlotsSeen = "training::unlocked_slots_seen";

// Dereferences without a check, so PlayerData has to exist. Update and OnScreenDisabled test
// PlayerData::Instance() before they get here.
PlayerTrainingData& Training() { return *PlayerData::GetTrainingData(); }

// Without a tracker the step is dropped silently, so callers need no check of their own.
void Track(eFlowEvent step, const Dictionary& extra = {}) {
    if (const auto tracker = TrainingFlowTracker::Instance()) tracker->TrackFlowEvent(step, extra, {});
}

}  // namespace

void TrainPlayerSlotScreen::Describe(Type<TrainPlayerSlotScreen>& type) {
    type.Field("m_populator", &TrainPlayerSlotScreen::m_populator)
        .Handler("OnTravelToLeftIndicated", &TrainPlayerSlotScreen::OnTravelToLeftIndicated)
        .Handler("OnTravelToRightIndicated", &TrainPlayerSlotScreen::OnTravelToRightIndicated);
}

void TrainPlayerSlotScreen::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

// Scrolling moves slots in and out of view, so the check runs each frame; there are only a few slots.
void TrainPlayerSlotScreen::Update() {
    if (GetComponent<FEScreen>() && PlayerData::Instance()) CheckOffScreen();
}

// Compares horizontal extents in world space. The viewport is the parent of the populator's
// transform, since the populator itself moves as the content. If several ready slots lie on one
// side, the last one visited gives the index to scroll to.
void TrainPlayerSlotScreen::CheckOffScreen() {
    bool left = false;
    bool right = false;
    PlayerTrainingData& training = Training();
    const auto viewport = m_populator ? m_populator->GetComponent<Transform>()->Parent().As<RectTransform>() : nullptr;
    if (viewport && training.HasRewardsToCollect()) {
        // Takes two opposite corners and sorts their x, so left stays below right even if the
        // rectangle is mirrored.
        const auto bounds = [](const RectTransform& rect) {
            const auto corners = rect.WorldCorners();
            return std::pair(std::min(corners[0].x, corners[2].x), std::max(corners[0].x, corners[2].x));
        };
        const auto [viewLeft, viewRight] = bounds(*viewport);
        const float viewCentre = (viewLeft + viewRight) / 2;
        for (const auto& widget : m_populator->GetComponentsInChildren<TrainPlayerSlotWidget>(false)) {
            if (training.GetTrainingSlotData(widget->Index())->m_state != eState::RewardsReady) continue;
            const auto rect = widget->GetComponent<RectTransform>();
            if (!rect) continue;
            const auto [itemLeft, itemRight] = bounds(*rect);
            // A partly visible tile counts as in view; one that merely touches the edge does not.
            // With a view from 0 to 100, a tile from -50 to 10 is skipped, while one from -50 to 0
            // goes on and gives 50 - (-25) = 75, which means left.
            if (itemRight > viewLeft && itemLeft < viewRight) continue;
            const float towardsView = viewCentre - (itemLeft + itemRight) / 2;
            // Equal centres give no side to point to. That can happen when both rectangles have no
            // width, as with view and tile both at 0 to 0, where the overlap test above does not
            // skip the tile.
            if (std::abs(towardsView) <= 0.00001f) continue;
            if (towardsView > 0) {
                m_leftIndicatorIndex = widget->Index();
                left = true;
            } else {
                m_rightIndicatorIndex = widget->Index();
                right = true;
            }
        }
    }
    // Both flags are written on each pass, so an arrow goes away once nothing ready is out of
    // view. The stored indices keep their old values meanwhile.
    m_dd->SetVariables(
        {{"completed_training_item_off_screen_left", left}, {"completed_training_item_off_screen_right", right}});
}

void TrainPlayerSlotScreen::OnTravelToLeftIndicated() {
    // The index is -1 until a ready slot has first been found on this side; scrolling waits for a
    // real one.
    if (m_leftIndicatorIndex >= 0) m_dd->SetVariable("scroll_index", m_leftIndicatorIndex);
}

void TrainPlayerSlotScreen::OnTravelToRightIndicated() {
    if (m_rightIndicatorIndex >= 0) m_dd->SetVariable("scroll_index", m_rightIndicatorIndex);
}

void TrainPlayerSlotScreen::TryStartMintLesson() {
    const auto tutorial = TutorialManager::Instance();
    const auto lesson = PlayerTutorial::eLesson::TrainingMint;
    // Another running lesson takes precedence, and CanStartContextual has the say on whether this
    // one may start at all.
    if (!tutorial || tutorial->IsActive() || !tutorial->CanStartContextual(lesson)) return;
    const auto& resources = *PlayerData::GetResources();
    // One token of one kind is enough; the lesson stays back while every count is zero.
    if (std::ranges::none_of(PlayerResources::MINTING_TOKENS,
                             [&](eResourceType token) { return resources.GetResource(token) > 0; }))
        return;
    tutorial->StartLesson(lesson, false);
}

void TrainPlayerSlotScreen::OnScreenActivated() {
    TryStartMintLesson();
    if (const auto bar = TitleBar::Instance()) {
        bar->SetTitle("TEXT_TrainingGround", TitleBar::eCurrencyState::Currency, true);
        PlayerTrainingData& training = Training();
        // TrainingSlotIndex is the index of the last unlocked slot, so the next one up is the slot
        // for sale. With index 2, slots 0 to 2 are open and slot 3 is offered.
        const int next = training.TrainingSlotIndex() + 1;
        const auto& slots = TrainingParams::Instance()->m_trainingSlots;
        // The title bar shows the currency of the next slot's price, taken from the first cost
        // item. The checks run in this order because the index has to be inside the configured
        // slots before its data and price are read.
        if (!training.AllSlotsUnlocked() && next < std::ssize(slots) &&
            training.GetTrainingSlotData(next)->m_state == eState::Locked && !slots.at(next).m_cost.m_items.empty())
            bar->SetMultipleCurrencies({slots.at(next).m_cost.m_items.front().m_resourceType}, 4);
    }
    m_stateData =
        FEFlowController::Instance()->GetFlowStateData<TrainPlayerStateData>(GetComponent<FEScreen>()->StackName());
    // The flow may hold no state data for this stack. Tiles use StateData() without a null check,
    // so an object has to be in place before they can be pressed.
    if (!m_stateData) m_stateData = Make<TrainPlayerStateData>();
    // State data that comes from the flow may carry the filter and sorting of an earlier visit;
    // these start afresh, while the chosen card and picks are left alone.
    m_stateData->ResetInventoryScreenUtilities();
    Refresh();
    m_dd->SetVariable("scroll_index", 0);
    Training().m_onTrainingSlotDataSet.Add(this, &TrainPlayerSlotScreen::OnTrainingSlotDataSet);
}

void TrainPlayerSlotScreen::OnScreenDisabled() {
    // The screen can be disabled after PlayerData is gone, and then there is nothing left to
    // unsubscribe from.
    if (!PlayerData::Instance()) return;
    Training().m_onTrainingSlotDataSet.Remove(this, &TrainPlayerSlotScreen::OnTrainingSlotDataSet);
}

// Updates just what spans several slots, the header and the arrows. The tiles listen to their own
// slot's m_onSerialised and redraw themselves.
void TrainPlayerSlotScreen::OnTrainingSlotDataSet() {
    UpdateHeaderState();
    CheckOffScreen();
}

void TrainPlayerSlotScreen::Refresh() {
    Training().ValidateSlots();
    if (m_populator) {
        std::vector<Value> slots;
        // Each element is nothing but the slot's index, which OnInitItem reads back with ToInt.
        // Slots not yet unlocked get a tile too.
        for (int index = 0; index < std::ssize(TrainingParams::Instance()->m_trainingSlots); ++index)
            slots.emplace_back(index);
        m_populator->Populate(slots, [](const Value&) -> std::string { return "Slot"; });
    }
    UpdateHeaderState();
    m_dd->SetVariable("can_collect", Training().HasRewardsToCollect());
}

// Picks one message by priority: slots that can train again, then rewards to collect, then free
// slots. With two to train again and one to collect, the header speaks of the two.
void TrainPlayerSlotScreen::UpdateHeaderState() {
    PlayerTrainingData& training = Training();
    const int free = training.GetFreeSlotCount();
    std::string header;
    if (const int again = training.CanTrainAgainCount(); again > 0) {
        header = Localization::Format(
            again == 1 ? "TEXT_TrainingReadyToTrainAgain" : "TEXT_TrainingReadyToTrainAgainPlural", again);
    } else if (const int ready = training.RewardsToCollectCount(); ready > 0) {
        header = Localization::Format(ready == 1 ? "TEXT_TrainingReadyToCollect" : "TEXT_TrainingReadyToCollectPlural",
                                      ready);
    } else {
        // The last unlocked index plus one is the number of open slots: with index 2 and one slot
        // free, the text receives 1 and 3.
        header = Localization::Format("TEXT_TrainingSlotsAvaiable", free, training.TrainingSlotIndex() + 1);
    }
    m_dd->SetVariables({{"available_training_slots", free}, {"header_state", header}});
}

// The layout binds to these strings, so changing one here needs the same change there.
void TrainPlayerSlotWidget::Describe(Type<TrainPlayerSlotWidget>& type) {
    type.Handler("OnTrain", &TrainPlayerSlotWidget::OnTrain)
        .Handler("OnTrainAgain", &TrainPlayerSlotWidget::OnTrainAgain)
        .Handler("OnBuyTrainingSlot", &TrainPlayerSlotWidget::OnBuyTrainingSlot)
        .Handler("OnCollect", &TrainPlayerSlotWidget::OnCollect)
        .Handler("OnClear", &TrainPlayerSlotWidget::OnClear)
        .Handler("OnQuickTrain", &TrainPlayerSlotWidget::OnQuickTrain);
}

// Quick training is switched off for the whole game until the server offers a request for it; the slot then only
// shows as done, as the upgrade dialog's quick training does.
void TrainPlayerSlotWidget::OnQuickTrain() {
    if (!m_trainingSlotData) return;
    if (!TrainingParams::Instance()->QuickTrainEnabled)
        return MessageDialog::Show("TEXT_QuickTrainDisabled", "TEXT_OK");
    const ResourceCollection cost = m_trainingSlotData->m_quickTrainCost;
    if (!PlayerData::GetResources()->CanAfford(cost))
        return MessageDialog::Show("TEXT_CantAffordQuickTrain", "TEXT_OK");
    // The dialog answers later, so the slot data is tested again inside the callback.
    SpendConfirmationDialog::Show("TEXT_QuickTrain", cost, {this, [this](bool confirmed) {
                                                                if (!confirmed || !m_trainingSlotData) return;
                                                                m_trainingSlotData->m_state = eState::RewardsReady;
                                                                Refresh();
                                                            }});
}

Handle<TrainPlayerSlotScreen> TrainPlayerSlotWidget::Screen() const {
    return GetComponentInParent<TrainPlayerSlotScreen>(true);
}

void TrainPlayerSlotWidget::OnInitItem(int /*index*/, const Value& data) {
    m_dd = GetComponent<UIDataDictionary>();
    // A tile can be given another element, so it first stops listening to the slot it showed
    // before. Otherwise updates of the old slot would keep redrawing it.
    if (m_trainingSlotData) m_trainingSlotData->m_onSerialised.Remove(this, &TrainPlayerSlotWidget::OnTrainingUpdated);
    m_index = data.ToInt();
    TutorialMaskTarget::NameUnder(*this, std::to_string(m_index));
    m_trainingSlotData = Training().GetTrainingSlotData(m_index);
    Refresh();
    m_trainingSlotData->m_onSerialised.Add(this, &TrainPlayerSlotWidget::OnTrainingUpdated);
}

void TrainPlayerSlotWidget::OnDisable() {
    if (m_trainingSlotData) m_trainingSlotData->m_onSerialised.Remove(this, &TrainPlayerSlotWidget::OnTrainingUpdated);
}

void TrainPlayerSlotWidget::OnTrainingUpdated() {
    // While the collection is being shown, updates are ignored here; OnUpgradeAnimationFinished
    // makes up for them with its own Refresh.
    if (m_state != "Upgrading") Refresh();
}

// The order of the tests decides. With slot 2 as the last unlocked, tile 3 is Purchase whatever
// its data says, and tile 1 is Available if its state is None. Other cases show the name of the
// slot's state, unless a finished card is at its top level or the time has run out. Reads
// m_player, so Refresh sets that first.
std::string TrainPlayerSlotWidget::GetState() const {
    const TrainingSlotData& slot = *m_trainingSlotData;
    const int unlocked = Training().TrainingSlotIndex();
    if (m_index == unlocked + 1) return "Purchase";
    if (m_index <= unlocked && slot.m_state == eState::None) return "Available";
    if (slot.m_state == eState::Succeeded && m_player && m_player->IsMaxLevel()) return "MaxLevel";
    // The countdown is over but the slot data still says InProgress; Busy covers the gap until the
    // data changes.
    if (slot.m_state == eState::InProgress && slot.m_finishTs <= KW::SyncedTime::GetCurrentTimeInSeconds())
        return "Busy";
    return std::string(EnumName(slot.m_state));
}

void TrainPlayerSlotWidget::Update() {
    // Catches the moment the countdown ends, which no event announces to the tile. Refresh then
    // sets m_state to Busy, so this does not fire again each frame.
    if (m_trainingSlotData && m_state == "InProgress" && GetState() == "Busy") Refresh();
}

void TrainPlayerSlotWidget::Refresh() {
    if (!m_trainingSlotData || !m_dd) return;
    TrainingSlotData& slot = *m_trainingSlotData;
    // Keeps the card already held if the slot has none to give, so the tile can go on showing it.
    if (const auto card = slot.GetPlayerItem()) m_player = card;
    const int unlocked = Training().TrainingSlotIndex();
    const auto& configs = TrainingParams::Instance()->m_trainingSlots;
    if (m_index < std::ssize(configs) && configs.at(m_index).m_cost.HasAnyAmount())
        m_dd->SetVariable("unlock_costs", Value::From(configs.at(m_index).m_cost));
    // Has to come before GetState, which would otherwise still see the collected mint as Succeeded
    // rather than as a free slot.
    if (slot.m_state == eState::Succeeded && slot.m_trainingType == eTrainingType::Mint) {
        // A collected mint leaves the slot free: its card has become another.
        slot.ClearStateToNone();
        m_player = nullptr;
    }
    m_state = GetState();
    // The slot for sale counts as locked as well; slot_state is what sets it apart from those
    // further on.
    m_dd->SetVariables({{"is_locked", m_index > unlocked},
                        {"slot_state", m_state},
                        {"finish_ts", slot.m_finishTs},
                        {"upgrade_type", slot.m_trainingType},
                        {"index", m_index},
                        {"number", m_index + 1}});

    // The default of -1 makes slot id 0 count as new on the first visit.
    const int seen = KW::PerPlayerPrefs::GetInt(kUnlockedSlotsSeen, -1);
    bool wasUnlocked = false;
    // Fires once per slot. If 2 is stored and slot id 3 opens, 3 is stored and was_unlocked is
    // true; the next Refresh finds 3 > 3 false and clears it. A new slot that is already in use is
    // recorded without being announced.
    if (m_index <= unlocked && slot.m_slotId > seen) {
        KW::PerPlayerPrefs::SetInt(kUnlockedSlotsSeen, slot.m_slotId);
        wasUnlocked = slot.m_state == eState::None;
    }
    m_dd->SetVariable("was_unlocked", wasUnlocked);

    using enum eState;
    if (slot.m_state != InProgress && slot.m_state != RewardsReady && slot.m_state != Succeeded &&
        slot.m_state != Failed)
        return;
    // Without a card there is nothing to show, so the slot is freed. OnClear calls Refresh again,
    // and that second pass ends at the state check above because the state is then None.
    if (!m_player) return OnClear();
    m_dd->SetVariable("player", m_player);
    if (slot.m_state == InProgress) {
        // The roster's card is preferred for the comparison; the tile's own m_player stands in
        // when the roster no longer has it.
        const auto roster = PlayerData::GetRoster()->FindItem(slot.m_itemId);
        const BrimPlayerItem& card = roster ? *roster : *m_player;
        SetUpgradeStats(card, slot);
        m_dd->SetVariable("can_quick_train", slot.CanQuickTrain());
    }
    if (slot.m_state == Succeeded) {
        // With the next rank-up at level 10, next_level_rank is true for a card at level 9 and
        // false at level 8.
        m_dd->SetVariables(
            {{"next_level_rank", m_player->GetNextRankUpLevel() == m_player->m_level + 1}, {"was_upgraded", false}});
    }
}

void TrainPlayerSlotWidget::SetUpgradeStats(const BrimPlayerItem& card, const TrainingSlotData& slot) {
    using namespace TrainPlayerModeHelper;
    switch (slot.m_trainingType) {
        case eTrainingType::LevelUp:
            // The helper for levels takes a difference, the one for ranks the target itself: from
            // level 9 to target 12 it is given 3.
            return m_dd->SetVariable("upgrade_stats", GetLevelUpUpgradeStats(card, slot.m_targetLevel - card.m_level));
        case eTrainingType::RankUp:
            return m_dd->SetVariable("upgrade_stats", GetRankUpUpgradeStats(card, slot.m_targetLevel));
        case eTrainingType::Mint: return m_dd->SetVariable("upgrade_stats", GetMintUpgradeStats(card));
        default:
            return KW::Debug::LogError(
                Engine::Format("{0} mode is not supported", std::string(EnumName(slot.m_trainingType))));
    }
}

/// A free slot: on to the picker of the card to train in it.
void TrainPlayerSlotWidget::OnTrain() {
    if (m_trainingSlotData->m_state == eState::InProgress)
        return MessageDialog::Show("TEXT_SlotNotReadyToCollect", "TEXT_Ok");
    const auto screen = Screen();
    if (!screen) return;
    Track(eFlowEvent::viewed_player_training);
    const Ref<TrainPlayerStateData> payload = screen->StateData();
    payload->SelectSlot(m_index);
    // No kind of training is chosen yet. SetTab also switches the collection filter off here, as
    // it does for any tab but LevelUp.
    payload->SetTab(eTrainingType::None);
    FEFlowController::Instance()->SendFlowEvent("ON_TRAIN", payload);
}

void TrainPlayerSlotWidget::OnTrainAgain() {
    const auto screen = Screen();
    // Looks the card up by its id, so training goes on with the roster's current entry; a card no
    // longer there ends the attempt silently.
    const auto card = m_player ? PlayerData::GetRoster()->FindItem(m_player->ID()) : nullptr;
    if (!screen || !card) return;
    const Ref<TrainPlayerStateData> payload = screen->StateData();
    payload->SelectSlot(m_index);
    payload->SelectPlayer(card);
    // Without the points for the next step he hears what he lacks, rather than find nothing to train on.
    if (TrainPlayerInventoryScreen::CantAffordPoints(card, screen->GetComponent<FEScreen>()->StackName())) return;
    payload->SetTab(card->IsRankUpLevel() ? eTrainingType::RankUp : eTrainingType::LevelUp);
    // The price of a single step: a card at level 7 is checked against the cost from 7 to 8.
    const ResourceCollection cost =
        TrainingParams::Instance()->GetTraininingCost(card->m_level, card->m_level + 1, card->m_rarity);
    // The callback does nothing, so training does not start by itself after the player's answer;
    // the button has to be pressed again.
    if (!PlayerData::GetResources()->CanAfford(cost))
        return TrainPlayerScreen::CantAffordFlow(cost, Callback<bool>::Unowned([](bool) {}));
    FEFlowController::Instance()->SendFlowEvent("ON_TRAIN_AGAIN", payload);
}

void TrainPlayerSlotWidget::OnBuyTrainingSlot() {
    Track(eFlowEvent::training_slot_purchase_button_click);
    const auto& configs = TrainingParams::Instance()->m_trainingSlots;
    if (m_index >= std::ssize(configs)) return;
    const ResourceCollection& cost = configs.at(m_index).m_cost;
    // Used by both routes below, so the answer is tracked and the slot requested in the same way
    // whether or not the player was short at first.
    const Callback<bool> confirm{this, [](bool confirmed) {
                                     Track(eFlowEvent::training_slot_purchase_modal,
                                           {{"action", confirmed ? "confirm" : "cancel"}});
                                     if (!confirmed) return;
                                     // Until the slot is answered, its button would offer the same slot again.
                                     BusyDialog::Show("TEXT_Busy", true);
                                     Training().UnlockTrainingSlot();
                                 }};
    if (PlayerData::GetResources()->CanAfford(cost))
        return SpendConfirmationDialog::Show("TEXT_PurchaseTrainingSlot", cost, confirm);
    // An empty price leaves no item to name, and lacking would have nothing to point to below.
    if (cost.m_items.empty()) return;
    // The shortage is told by the first resource of the price that the player lacks.
    const auto& resources = *PlayerData::GetResources();
    // Each item is judged alone. With a price of 500 and 10 against holdings of 600 and 4, the
    // second item is reported, with its full amount of 10 rather than the 6 missing.
    auto lacking = std::ranges::find_if(cost.m_items, [&](const auto& item) { return !resources.CanAfford(item); });
    // The whole price can be refused although each item passes alone, as when two items draw on
    // the same resource; the first item is then named.
    if (lacking == cost.m_items.end()) lacking = cost.m_items.begin();
    TrainPlayerScreen::CantAffordFlow(
        cost,
        {this,
         [cost, confirm, type = std::string(EnumName(lacking->m_resourceType)),
          amount = lacking->m_amount](bool affordable) {
             Track(eFlowEvent::training_slot_cannot_afford_modal,
                   {{"action", affordable ? "purchase" : "cancel"}, {"currency_type", type}, {"amount", amount}});
             // Going on does not buy the slot yet: the player still confirms the price. Cost and
             // confirm are held by copy because this runs after the method has returned.
             if (affordable) SpendConfirmationDialog::Show("TEXT_PurchaseTrainingSlot", cost, confirm);
         }},
        "TEXT_CantAffordTrainingSlot");
}

void TrainPlayerSlotWidget::OnCollect() {
    if (m_trainingSlotData->m_trainingType == eTrainingType::Mint) {
        // The result has a screen of its own; the slot is free again once collected.
        if (const auto screen = Screen(); screen && m_player) {
            // Copied before the slot is marked as succeeded, since Refresh lets go of m_player for
            // a collected mint. The result screen reads the card from the shared state data.
            screen->StateData()->MintingPlayerItem = m_player->Clone().As<BrimPlayerItem>();
            FEFlowController::Instance()->SendFlowEvent("ON_MINT", screen->StateData());
        }
        m_trainingSlotData->SetStateToSucceeded();
        Training().CollectTrainingRewards(m_index);
        return;
    }
    // The server's answer waits until the animation has shown the collection.
    m_state = "Upgrading";
    m_dd->SetVariable("slot_state", m_state);
    // Upgrading is set before this line, so updates set off by the collection cannot redraw the
    // tile ahead of the animation.
    m_trainingSlotData->SetStateToSucceeded();
    Training().CollectTrainingRewards(m_index);
    FEFlowController::Instance()->SendFlowEvent("ON_COLLECTED");
}

void TrainPlayerSlotWidget::OnUpgradeAnimationFinished() {
    // The animation also plays when a slot is first laid out, out of sight, with nothing collected.
    if (m_state != "Upgrading") return;
    // Refresh comes first for two reasons: it resets was_upgraded to false for a succeeded slot,
    // which would undo the line below, and it moves m_state off Upgrading, so a repeated call
    // returns early.
    Refresh();
    if (m_dd) m_dd->SetVariable("was_upgraded", true);
    m_onUpgradeAnimationFinished.Raise(Handle<TrainPlayerSlotWidget>(this));
}

void OnTrainPlayerUpgradeAnimationEnded::Describe(Type<OnTrainPlayerUpgradeAnimationEnded>& type) {
    type.Handler("OnAnimationFinished", &OnTrainPlayerUpgradeAnimationEnded::OnAnimationFinished);
}

void OnTrainPlayerUpgradeAnimationEnded::OnAnimationFinished() const {
    if (const auto slot = GetComponentInParent<TrainPlayerSlotWidget>(true)) slot->OnUpgradeAnimationFinished();
}

// Serves the layout's button and also Refresh, when a slot has no card. The card is dropped before
// the redraw, and the header is updated because the number of free slots has changed.
void TrainPlayerSlotWidget::OnClear() {
    m_trainingSlotData->ClearStateToNone();
    m_player = nullptr;
    Refresh();
    if (const auto screen = Screen()) screen->UpdateHeaderState();
}

}  // namespace Brim
