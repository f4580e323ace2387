/*
 * Runs the training screen: it takes the card and the flow's state data on activation, picks a tab
 * and passes the player's input on to that tab's mode. The tab is stored in the state data, and
 * Mode() looks the mode up there each time, so handlers act on the tab shown at that moment. Modes
 * are set up the first time their tab is opened and kept until the next activation. Starting a
 * training passes through checks for points, slot, cost and important cards before the mode gets
 * to submit it. Without state data Mode() is null, and the handlers that rely on it do nothing.
 */
#include "game/ui/training/TrainPlayerScreen.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/app/GameManager.h"
#include "game/app/analytics/TrainingFlowTracker.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/config/shop/ShopParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/training/TrainPlayerSettingsFilter.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/cards/HeadshotManager.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/FilterStateData.h"
#include "game/ui/shell/spending/CantAffordDialogs.h"
#include "game/ui/training/TrainPlayerFilterToggles.h"
#include "game/ui/training/TrainPlayerItemWidget.h"
#include "game/ui/training/TrainPlayerLevelUpMode.h"
#include "game/ui/training/TrainPlayerMintMode.h"
#include "game/ui/training/TrainPlayerRankUpMode.h"
#include "game/ui/training/TrainPlayerSlotScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eFlowEvent = TrainingFlowTracker::eFlowEvent;
using eLesson = PlayerTutorial::eLesson;

ENGINE_REGISTER(TrainPlayerScreen);

namespace {

/// The filter's description, in the header and in analytics.
constexpr int kMaxFilterLabel = 45;

// Answers false when there is no tutorial manager, so the screen then follows its normal rules.
bool LessonRuns(std::initializer_list<eLesson> lessons) {
    const auto tutorial = TutorialManager::Instance();
    return tutorial && std::ranges::count(lessons, tutorial->CurrentLesson()) > 0;
}

bool TrainingLessonRuns() {
    return LessonRuns({eLesson::TrainingLevelUp, eLesson::TrainingRankUp, eLesson::TrainingMint});
}

}  // namespace

// Registers fields and handlers under string names. The compiler does not check those strings
// against whatever binds to them, so a renamed member needs its string kept or every user of it
// changed.
void TrainPlayerScreen::Describe(Type<TrainPlayerScreen>& type) {
    type.Field("m_inventoryPopulator", &TrainPlayerScreen::m_inventoryPopulator)
        .Field("m_filterToggleController", &TrainPlayerScreen::m_filterToggleController)
        .Handler("OnSetLevelUpTab", &TrainPlayerScreen::OnSetLevelUpTab)
        .Handler("OnSetRankUpTab", &TrainPlayerScreen::OnSetRankUpTab)
        .Handler("OnSetMintTab", &TrainPlayerScreen::OnSetMintTab)
        .Handler("OnStartTraining", &TrainPlayerScreen::OnStartTraining)
        .Handler("OnIncreaseLevel", &TrainPlayerScreen::OnIncreaseLevel)
        .Handler("OnDecreaseLevel", &TrainPlayerScreen::OnDecreaseLevel)
        .Handler("OnMaxLevel", &TrainPlayerScreen::OnMaxLevel)
        .Handler("OnViewSelectedItemsOnly", &TrainPlayerScreen::OnViewSelectedItemsOnly)
        .Handler("OnViewUnselectedItems", &TrainPlayerScreen::OnViewUnselectedItems)
        .Handler("OnSetXPValueMode", &TrainPlayerScreen::OnSetXPValueMode)
        .Handler("OnSetCreditsValueMode", &TrainPlayerScreen::OnSetCreditsValueMode)
        .Handler("OnOpenFilterModal", &TrainPlayerScreen::OnOpenFilterModal)
        .Handler("OnOpenPlayerListScreen", &TrainPlayerScreen::OnOpenPlayerListScreen)
        .Handler("OnViewTokensInShop", &TrainPlayerScreen::OnViewTokensInShop);
}

// The base class wakes first. The card widget is optional and is tested before use, whereas the
// data dictionary is used without a test and has to be on this object.
void TrainPlayerScreen::Awake() {
    SingletonFEScreen::Awake();
    m_dd = GetComponent<UIDataDictionary>();
    m_cardWidget = GetComponentInChildren<PlayerCardWidget>(true);
    MakeModes();
}

// Replaces all modes with new ones that have not been through Init. Activation relies on this:
// SetTab then sets each up with the current state data rather than that of an earlier card.
void TrainPlayerScreen::MakeModes() {
    m_modes = {{eTrainingType::LevelUp, Make<TrainPlayerLevelUpMode>()},
               {eTrainingType::RankUp, Make<TrainPlayerRankUpMode>()},
               {eTrainingType::Mint, Make<TrainPlayerMintMode>()}};
}

// Null is a normal answer, before activation, after a failed one and for a tab that has no mode,
// such as None. Callers have to test it.
ITrainPlayerMode* TrainPlayerScreen::Mode() const {
    if (!m_stateData) return nullptr;
    const auto found = m_modes.find(m_stateData->Tab());
    return found == m_modes.end() ? nullptr : found->second.Get();
}

double TrainPlayerScreen::TrainingTime() const {
    const ITrainPlayerMode* mode = Mode();
    if (!mode || LessonRuns({eLesson::TrainingLevelUp})) return 0;
    return mode->TrainingTime();
}

void TrainPlayerScreen::TrackStep(eFlowEvent step, const Dictionary& extra) const {
    const auto tracker = TrainingFlowTracker::Instance();
    if (tracker && m_stateData) tracker->TrackFlowEvent(step, extra, m_stateData->PlayerItem());
}

// The mint event is optional: the filter calls pass none, so nothing is tracked for them on the
// mint tab.
void TrainPlayerScreen::TrackByTab(eFlowEvent levelUp, eFlowEvent rankUp, const Dictionary& extra,
                                   std::optional<eFlowEvent> mint) const {
    if (!m_stateData) return;
    switch (m_stateData->Tab()) {
        case eTrainingType::LevelUp: return TrackStep(levelUp, extra);
        case eTrainingType::RankUp: return TrackStep(rankUp, extra);
        case eTrainingType::Mint:
            if (mint) TrackStep(*mint, extra);
            return;
        default: return;
    }
}

// The order matters here. New modes come before the tab is chosen, the selecter exists before
// SetTab clears it, and the tab is set before Mode() is asked for a refresh.
void TrainPlayerScreen::OnScreenActivated() {
    TrainPlayerSlotScreen::TryStartMintLesson();
    MakeModes();
    if (const auto bar = TitleBar::Instance()) {
        bar->SetTitle("TEXT_TrainingGround", TitleBar::eCurrencyState::MultipleCurrencies, true);
        bar->SetMultipleCurrencies({eResourceType::cash}, 4);
    }
    // The state data is looked up by the name of the stack this screen runs on, so the flow has to
    // have stored it under that name.
    m_stateData =
        FEFlowController::Instance()->GetFlowStateData<TrainPlayerStateData>(GetComponent<FEScreen>()->StackName());
    if (!m_stateData || !m_stateData->PlayerItem()) {
        // Dropped even if only the card is missing. That makes the handlers idle and keeps
        // OnScreenDisabled from unhooking a selecter that was never hooked up here.
        m_stateData = nullptr;
        return KW::Debug::LogError("The training screen was opened without a card to train");
    }
    PlayerData::GetMarketplaceData()->PreFetchOffers();
    m_stateData->CreateSelecter();
    // Each Add here has its Remove in OnScreenDisabled; a new subscription needs both.
    m_stateData->InventorySelecter->m_onSelectionUpdated.Add(this, &TrainPlayerScreen::OnSelectionCountUpdated);
    m_stateData->InventorySelecter->m_onSelectionIncreased.Add(this, &TrainPlayerScreen::OnSelectionCountIncreased);

    const BrimPlayerItem& card = *m_stateData->PlayerItem();
    m_dd->SetVariables({{"filter_applied", !m_stateData->TrainPlayerFilter->GetSelectedFilters().empty()},
                        {"is_nft", card.ItemType() != BrimItem::eItemType::base_card}});
    SetTabs();
    SetDefaultTab();
    OnSetXPValueMode();
    m_dd->SetVariable("view_minted", true);

    // Keeps the card's headshot texture loaded while the screen is up; OnScreenDisabled resets the
    // keep list.
    if (const auto headshots = HeadshotManager::Instance())
        headshots->KeepTextureLoaded(HeadshotTexture(card.GetHeadshotId()), true);
    if (m_cardWidget) m_cardWidget->Init(m_stateData->PlayerItem(), false, false);
    if (ITrainPlayerMode* mode = Mode()) {
        mode->Refresh();
        // The tokens are chosen for the player when the screen opens on a mint.
        if (m_stateData->Tab() == eTrainingType::Mint) mode->OnIncreaseLevel();
    }
    TrackByTab(eFlowEvent::train_player_view, eFlowEvent::rank_up_player_view, {}, eFlowEvent::train_player_mint_view);
}

// Also runs after an activation that failed, so the selecter is touched only if there is state
// data. The tracker and the headshot list are reset in either case.
void TrainPlayerScreen::OnScreenDisabled() {
    if (const auto tracker = TrainingFlowTracker::Instance()) tracker->ClearTrackedItem();
    if (m_stateData) {
        m_stateData->InventorySelecter->m_onSelectionUpdated.Remove(this, &TrainPlayerScreen::OnSelectionCountUpdated);
        m_stateData->InventorySelecter->m_onSelectionIncreased.Remove(this,
                                                                      &TrainPlayerScreen::OnSelectionCountIncreased);
    }
    if (const auto headshots = HeadshotManager::Instance()) headshots->ResetTextureKeepList();
}

// On a later focus, such as the return from another screen, the tiles may show old data and are
// redrawn. The first focus needs none of this.
void TrainPlayerScreen::OnFocus(bool isInitialFocus) {
    if (isInitialFocus) return;
    for (const auto& tile : GetComponentsInChildren<TrainPlayerItemWidget>(true)) tile->Refresh();
}

// A rank-up level comes before everything else: such a card can rank up but not level up, and a
// card at its maximum level cannot level up either. Minting does not depend on the level, only on
// the card being a nat with a limited edition to turn into, so it can be open beside another tab.
void TrainPlayerScreen::SetTabs() {
    const BrimPlayerItem& card = *m_stateData->PlayerItem();
    const bool rankUp = card.IsRankUpLevel();
    const bool max = card.IsMaxLevel();
    const bool mintable = card.ItemType() == BrimItem::eItemType::nat && !card.m_defIdForMintableLE.empty();
    m_dd->SetVariables({{"enable_rank_up", rankUp}, {"enable_level_up", !rankUp && !max}, {"enable_mint", mintable}});

    // The toggles follow the card rather than the tab shown.
    if (m_filterToggleController) {
        m_filterToggleController->Init(rankUp ? m_stateData->RankUpToggles()
                                       : max  ? m_stateData->MintToggles()
                                              : m_stateData->LevelUpToggles());
        // Removed before it is added, so that running SetTabs again leaves one subscription and
        // not two.
        m_filterToggleController->m_onUpdated.Remove(this, &TrainPlayerScreen::OnFilterTogglesUpdated);
        m_filterToggleController->m_onUpdated.Add(this, &TrainPlayerScreen::OnFilterTogglesUpdated);
    }
}

void TrainPlayerScreen::OnFilterTogglesUpdated() {
    if (ITrainPlayerMode* mode = Mode()) mode->OnFilterTogglesUpdated();
}

// The dialog gets two callbacks. Applying goes to the mode shown at that time, while closing
// updates the header and analytics, whether or not anything was applied.
void TrainPlayerScreen::OnOpenFilterModal() {
    if (!m_stateData) return;
    // The mode is looked up when the callback runs, not captured now, since the modes can be
    // replaced in the meantime.
    const auto onApply = Callback<>(this, [this] {
        if (ITrainPlayerMode* mode = Mode()) mode->OnUpdateFilters();
    });
    const auto payload = Make<FilterStateData>(m_stateData->TrainPlayerFilter, "", std::nullopt, onApply,
                                               Callback<bool>(this, &TrainPlayerScreen::OnFilterModalClosed));
    FEFlowController::Instance()->SendFlowEvent("ON_FILTER", GetComponent<FEScreen>()->StackName(), payload);
}

void TrainPlayerScreen::OnOpenPlayerListScreen() {
    if (m_stateData)
        FEFlowController::Instance()->SendFlowEvent("ON_PLAYER_LIST", GetComponent<FEScreen>()->StackName());
}

/// The shop opens on the training screen's own stack, so that leaving it comes back here.
void TrainPlayerScreen::OnViewTokensInShop() {
    const auto flows = FEFlowController::Instance();
    flows->PushFlowFsm("Shop", "ON_SHOP", GetComponent<FEScreen>()->StackName(), nullptr, {flows, [](auto...) {}});
}

void TrainPlayerScreen::OnFilterModalClosed(bool /*applied*/) {
    if (!m_stateData) return;
    const TrainPlayerSettingsFilter& filter = *m_stateData->TrainPlayerFilter;
    m_dd->SetVariable("filter_applied", !filter.GetSelectedFilters().empty());
    SetFilterLabel();
    TrackByTab(eFlowEvent::train_player_filter, eFlowEvent::rank_up_filter,
               {{"filter", filter.GetActiveFiltersStringShort(kMaxFilterLabel)}});
}

// A tab that is already set in the state data is kept; only None is resolved from the card. The
// rank-up level is asked about before the maximum level, the same precedence as in SetTabs.
void TrainPlayerScreen::SetDefaultTab() {
    eTrainingType tab = m_stateData->Tab();
    if (tab == eTrainingType::None) {
        const BrimPlayerItem& card = *m_stateData->PlayerItem();
        const auto type = card.ItemType();
        if (card.IsMaxLevel() && type != BrimItem::eItemType::le && type != BrimItem::eItemType::blueprint)
            return KW::Debug::LogError("Train Player Should not be opening in None State");
        tab = card.IsRankUpLevel() ? eTrainingType::RankUp
              : card.IsMaxLevel()  ? eTrainingType::Mint
                                   : eTrainingType::LevelUp;
    }
    SetTab(tab);
}

void TrainPlayerScreen::SetTab(eTrainingType tab) {
    if (!m_stateData) return;
    m_dd->SetVariable("tab", tab);
    // Has to come before Mode(), which finds the mode by the tab stored here.
    m_stateData->SetTab(tab);
    ITrainPlayerMode* mode = Mode();
    // Read before Init, which changes the answer. The first visit to a tab goes through Init and
    // Refresh, a later one only shows the inventory it already has.
    const bool wasInitialised = mode && mode->IsInitialised();
    if (mode && !wasInitialised) {
        mode->SetShowOnlySelectedPlayers(false);
        mode->Init(m_stateData->TrainPlayerFilter, m_inventoryPopulator, m_dd, m_stateData);
        // Each tab has its own variable for whether its training can be afforded. It is asked
        // after Init, which gives the mode the state data to work with.
        m_dd->SetVariable(tab == eTrainingType::RankUp ? "cta_rank_up"
                          : tab == eTrainingType::Mint ? "cta_mint"
                                                       : "cta_level_up",
                          mode->CanAfford());
        mode->Refresh();
    }
    // The tiles' picks refresh the tab on show, not the one that was set up last.
    if (mode)
        m_stateData->m_onRefresh = {this, [this] {
                                        if (ITrainPlayerMode* shown = Mode()) shown->Refresh();
                                    }};
    // Picks do not carry over between tabs. Both the tiles' own marks and the selecter's list have
    // to be cleared, or the two would disagree.
    for (const auto& tile : GetComponentsInChildren<TrainPlayerItemWidget>(true)) tile->OnSelectClear();
    m_stateData->InventorySelecter->OnClear();
    // This can only be true if there is a mode, so the pointer needs no second test.
    if (wasInitialised) mode->ShowInventory();
    SetFilterLabel();
}

void TrainPlayerScreen::SetFilterLabel() {
    if (ITrainPlayerMode* mode = Mode()) mode->UpdateHeaderInfo();
}

// The mode is brought up to date first, so that listeners of the event that follows find the new
// figures.
void TrainPlayerScreen::OnSelectionCountUpdated() {
    if (ITrainPlayerMode* mode = Mode()) mode->OnSelectionCountUpdated();
    m_onIngredientSelected.Raise();
}

void TrainPlayerScreen::OnSelectionCountIncreased() { m_onIngredientCountIncreased.Raise(); }

// Each check that fails ends the attempt with its own message, and the cheapest come first. The
// click is tracked only after points and slot are in order, but before the cost is looked at, so
// clicks that fail on cost are counted.
void TrainPlayerScreen::OnStartTraining() {
    ITrainPlayerMode* mode = Mode();
    if (!mode) return;
    if (!mode->CanStartTraining()) return MessageDialog::Show("TEXT_MoreResourcesRequiredToTrain", "TEXT_Ok");
    // A training needs a slot, which the flow chose on the way here; the server refuses one without.
    if (m_stateData->m_index < 0) return MessageDialog::Show("TEXT_NoFreeTrainingSlot", "TEXT_Ok");
    TrackByTab(eFlowEvent::train_player_level_up_click, eFlowEvent::rank_up_button_click, {},
               eFlowEvent::train_player_mint_button_click);
    const ResourceCollection cost = mode->GetCost();
    // During a training lesson the cost does not hold the player back.
    if (PlayerData::GetResources()->CanAfford(cost) || TrainingLessonRuns()) return CheckForImportantPlayers();
    CantAffordFlow(cost, {this, [this](bool affordable) {
                              if (affordable) CheckForImportantPlayers();
                          }});
}

// The last step before the mode takes over. One important card among the picks is enough to ask,
// except in a training lesson, where the question would interrupt the guided steps.
void TrainPlayerScreen::CheckForImportantPlayers() {
    ITrainPlayerMode* mode = Mode();
    if (!mode) return;
    const bool anyImportant =
        std::ranges::any_of(m_stateData->InventorySelecter->CurrentlySelected(), [](const TrainingPick& pick) {
            // IsImportant writes its reason here; only the yes or no counts for this question.
            std::string reason;
            return pick.entry->IsImportant(reason);
        });
    if (TrainingLessonRuns() || !anyImportant) return mode->OnStartTraining();
    ConfirmationDialog::Show("TEXT_TrainingImportantPlayersFound", "TEXT_Confirm", "TEXT_Cancel",
                             {this, [this](bool confirmed) {
                                  // The mode is fetched again, because it may have been replaced
                                  // while the dialog was open. Cancelling leaves the picks as they
                                  // are.
                                  if (ITrainPlayerMode* chosen = Mode(); confirmed && chosen) chosen->OnStartTraining();
                              }});
}

// Sends the player to the shop only if that can cover the whole shortage, and otherwise just shows
// the message. The callback gets false either way: at once beside the shop dialog, or when the
// plain message is closed.
void TrainPlayerScreen::CantAffordFlow(const ResourceCollection& cost, const Callback<bool>& callback,
                                       const std::string& message) {
    const auto& resources = *PlayerData::GetResources();
    // Each resource is judged on its own. For a cost of 500 cash and 3 tokens, a player with 800
    // cash and 1 token passes on cash, and the tokens alone decide whether the shop can help. One
    // resource that it cannot supply rules the shop out.
    const bool solvable = std::ranges::all_of(cost.m_items, [&](const auto& item) {
        ResourceCollection one;
        one.AddResource(item.m_resourceType, item.m_amount);
        return resources.CanAfford(one) || GameManager::CanBeSolvedInShop(one);
    });
    if (solvable && ShopParams::Instance()->m_enableIAPs) {
        CantAffordGotoShopDialog::Show(message, cost);
        callback(false);
        return;
    }
    // Captures a copy of the callback, because the reference parameter may be gone by the time the
    // message is closed.
    MessageDialog::Show(message, "TEXT_Ok", Callback<>::Unowned([callback] { callback(false); }));
}

// Shared by both level buttons, which differ only in the direction and the tracked action. The
// click is tracked before the mode acts, so it counts even if no pick changes.
void TrainPlayerScreen::StepLevel(bool up) {
    ITrainPlayerMode* mode = Mode();
    if (!mode) return;
    TrackByTab(eFlowEvent::train_player_autoselect_click, eFlowEvent::rank_up_autoselect_click,
               {{"action", up ? "increase_level" : "decrease_level"}}, eFlowEvent::train_player_mint_autoselect_click);
    up ? mode->OnIncreaseLevel() : mode->OnDecreaseLevel();
}

// One event serves all tabs here. On the rank-up and mint tabs this does the same as an increase,
// since those trainings have a single step.
void TrainPlayerScreen::OnMaxLevel() {
    ITrainPlayerMode* mode = Mode();
    if (!mode) return;
    TrackStep(eFlowEvent::train_player_max_click);
    mode->OnMaxLevel();
}

// All modes get the flag, so that one set up earlier has the same view when its tab is shown
// again.
void TrainPlayerScreen::SetViewSelectedOnly(bool only) {
    for (const auto& [tab, mode] : m_modes) mode->SetShowOnlySelectedPlayers(only);
    m_dd->SetVariable("view_selected_only", only);
    ITrainPlayerMode* mode = Mode();
    // A mode has no grid, filter or state data before Init, so there is nothing to rebuild yet.
    if (!mode || !mode->IsInitialised()) return;
    mode->RebuildInventory();
    TrackByTab(eFlowEvent::train_player_filter, eFlowEvent::rank_up_filter, {{"view_selected_only", only}});
}

// Also called on activation, so the screen starts with xp values whatever was chosen the last
// time.
void TrainPlayerScreen::OnSetXPValueMode() {
    m_valueMode = eValueMode::xp;
    m_dd->SetVariable("value_type", m_valueMode);
}

void TrainPlayerScreen::OnSetCreditsValueMode() {
    m_valueMode = eValueMode::credits;
    m_dd->SetVariable("value_type", m_valueMode);
}

}  // namespace Brim
