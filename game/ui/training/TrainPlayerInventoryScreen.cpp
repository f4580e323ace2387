/*
 * Lists the cards that can still be trained or minted, and turns a tap on one into layout values
 * and a step towards training. The TrainPlayerStateData object holds the filter, sort, toggles and
 * selection, which the screen, its modals and its rows share, so OnScreenActivated has to obtain
 * it before the other methods rely on it. Changes to search, filter, sort or toggles lead to
 * Populate, which rebuilds the list and drops the selection. A row hands its tap to the screen's
 * OnPlayerSelected, which stores the choice and raises m_onPlayerSelected so that the rows can
 * update their marks. The action buttons check the stored selection again before Train sends the
 * flow event.
 */
#include "game/ui/training/TrainPlayerInventoryScreen.h"

#include "game/ui/training/TrainPlayerFilterToggles.h"

#include <algorithm>
#include <functional>

#include "engine/core/Type.h"
#include "engine/ui/controls/InputField.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "game/cards/inventory/InventoryFilter.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/playerdata/training/TrainPlayerUpgradeCache.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/cards/CardWidgetInitQueue.h"
#include "game/ui/cards/HeadshotManager.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/FilterStateData.h"
#include "game/ui/shell/payloads/ScreenStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using eFlowEvent = TrainingFlowTracker::eFlowEvent;
using eLesson = PlayerTutorial::eLesson;
using Card = Ref<BrimPlayerItem>;

ENGINE_REGISTER(TrainPlayerInventoryScreen);
ENGINE_REGISTER(TrainPlayerInventoryWidget);

namespace {

// Length limit for the text that lists the active filters. Populate and FilterModalClosed both
// write that text, so they share the limit to keep it the same whichever ran last.
constexpr int kMaxFilterDescription = 45;
// Upper bound on the headshots requested when the screen opens, so that a large roster doesn't ask
// for all its textures at once.
constexpr int kPrewarmedHeadshots = 24;

// Without a tutorial manager this answers None, which the callers treat as normal play: the whole
// roster is considered and a second tap may clear the selection.
eLesson CurrentLesson() {
    const auto tutorial = TutorialManager::Instance();
    return tutorial ? tutorial->CurrentLesson() : eLesson::None;
}

// Dereferenced without a test, so player data must already hold its upgrade cache when a list is
// built, a row bound or a card selected.
TrainPlayerUpgradeCache& UpgradeCache() { return *PlayerData::GetUpgradeCache(); }

/// Whether the player holds what it takes to improve the card now.
bool CanAffordPlayer(const Card& card) {
    // Minting is tried first and is enough by itself: a mintable card with the means to mint
    // counts as affordable even when its next level is out of reach.
    if (card->Mintable() && UpgradeCache().CanAffordFuseUpgrade(card)) return true;
    // The card's level decides which single training is priced. At a rank-up level the means for
    // an ordinary level don't count, and the other way round.
    return UpgradeCache().CanAfford(card, card->IsRankUpLevel() ? eTrainingType::RankUp : eTrainingType::LevelUp);
}

// Accepts only quarterbacks of the two cheap rarities with item type nat. The level-up lesson then
// wants an untouched card, at level 0 exactly, and the rank-up lesson one waiting for a rank-up
// below kLevelsPerRank, so within its first rank.
bool IsLessonCandidate(const BrimPlayerItem& card) {
    const bool cheap = card.m_rarity == BrimItem::eRarity::common || card.m_rarity == BrimItem::eRarity::rare;
    if (card.Role != eRole::qb || !cheap || card.ItemType() != BrimItem::eItemType::nat) return false;
    switch (CurrentLesson()) {
        case eLesson::TrainingLevelUp: return card.m_level == 0;
        case eLesson::TrainingRankUp: return card.IsRankUpLevel() && card.m_level < BrimItem::kLevelsPerRank;
        default: return true;
    }
}

// Drops the event when there is no tracker, so callers needn't test for one. The defaults suit
// events that concern no particular card.
void Track(eFlowEvent event, const Dictionary& extra = {}, const Card& card = {}) {
    if (const auto tracker = TrainingFlowTracker::Instance()) tracker->TrackFlowEvent(event, extra, card);
}

}  // namespace

void TrainPlayerInventoryScreen::Describe(Type<TrainPlayerInventoryScreen>& type) {
    // These strings are the names the layout refers to. Renaming a member is harmless while its
    // string stays the same; changing a string means changing the layout too.
    type.Field("m_populator", &TrainPlayerInventoryScreen::m_populator)
        .Field("m_inputField", &TrainPlayerInventoryScreen::m_inputField)
        .Field("m_queue", &TrainPlayerInventoryScreen::m_queue)
        .Field("m_toggleController", &TrainPlayerInventoryScreen::m_toggleController)
        .Handler("OnFilterNameUpdated", &TrainPlayerInventoryScreen::OnFilterNameUpdated)
        .Handler("OnFilterNameCommitted", &TrainPlayerInventoryScreen::OnFilterNameCommitted)
        .Handler("OnFilterNameCleared", &TrainPlayerInventoryScreen::OnFilterNameCleared)
        .Handler("OnOpenFilterModal", &TrainPlayerInventoryScreen::OnOpenFilterModal)
        .Handler("OnOpenSortModal", &TrainPlayerInventoryScreen::OnOpenSortModal)
        .Handler("OnLevelUp", &TrainPlayerInventoryScreen::OnLevelUp)
        .Handler("OnRankUp", &TrainPlayerInventoryScreen::OnRankUp)
        .Handler("OnMint", &TrainPlayerInventoryScreen::OnMint);
}

// The dictionary must sit on the same object as this component, since Populate and
// OnPlayerSelected write to it without a test.
void TrainPlayerInventoryScreen::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void TrainPlayerInventoryScreen::OnScreenActivated() {
    if (const auto bar = TitleBar::Instance())
        bar->SetTitle("TEXT_TrainPlayerSelect", TitleBar::eCurrencyState::Currency, true);
    const auto screen = GetComponent<FEScreen>();
    // State is looked up by the stack's name, so a search, filter or sort kept there is still in
    // force when the screen is activated again. With no FEScreen or no stored state, a fresh
    // object stands in, and the code below can use m_stateData without testing it.
    m_stateData =
        screen ? FEFlowController::Instance()->GetFlowStateData<TrainPlayerStateData>(screen->StackName()) : nullptr;
    if (!m_stateData) m_stateData = Make<TrainPlayerStateData>();
    SetTitleResources();
    // Must come before StartPopulate, because the rows built by that call add their card widgets
    // to this queue.
    if (m_queue) m_queue->SetMode(CardWidgetInitQueue::eMode::QueueInitial);
    m_stateData->InventorySorter->CreateOptionsList(true);
    // Puts the kept search text back into the field. The list is built once, by the StartPopulate
    // call further down, after the toggles have been set up.
    if (m_inputField) m_inputField->SetTextWithoutNotify(m_stateData->InventoryFilter->m_currentSearchedName);
    m_dd->SetVariable("search_active", !m_stateData->InventoryFilter->m_currentSearchedName.empty());
    if (m_toggleController) {
        m_toggleController->Init(m_stateData->InventoryToggles());
        // Activation can happen more than once for the same component. Removing the handler first
        // keeps a single subscription, where otherwise one toggle change could rebuild the list
        // several times.
        m_toggleController->m_onUpdated.Remove(this, &TrainPlayerInventoryScreen::StartPopulate);
        m_toggleController->m_onUpdated.Add(this, &TrainPlayerInventoryScreen::StartPopulate);
    }
    StartPopulate();

    const auto headshots = HeadshotManager::Instance();
    int kept = 0;
    // Walks the roster in its own order, not the filtered and sorted one. Cards of other types are
    // skipped without using up the allowance: with 10 others followed by 30 of type le or nat, the
    // first 24 of those 30 are requested.
    for (const Card& card : PlayerData::GetRoster()->Items()) {
        if (!headshots || kept == kPrewarmedHeadshots) break;
        if (card->ItemType() != BrimItem::eItemType::le && card->ItemType() != BrimItem::eItemType::nat) continue;
        headshots->KeepTextureLoaded(HeadshotTexture(card->GetHeadshotId()), false);
        ++kept;
    }
}

void TrainPlayerInventoryScreen::OnScreenDisabled() {
    if (const auto tracker = TrainingFlowTracker::Instance()) tracker->ClearTrackedItem();
}

// Null when the list is empty, so a lesson has to cope with having no card to point at. Otherwise
// it depends on the order Populate last produced.
Card TrainPlayerInventoryScreen::TutorialPlayer() const {
    return m_filteredInventory.empty() ? nullptr : m_filteredInventory.front();
}

// Gathers the cards before any check of training state, toggles or filters. Only the level-up and
// rank-up lessons narrow the roster here; in other cases everything except base_card items is
// returned.
std::vector<Card> TrainPlayerInventoryScreen::GetInventory() const {
    std::vector<Card> cards;
    const eLesson lesson = CurrentLesson();
    const bool forLesson = lesson == eLesson::TrainingLevelUp || lesson == eLesson::TrainingRankUp;
    for (const Card& card : PlayerData::GetRoster()->Items()) {
        if (card->ItemType() == BrimItem::eItemType::base_card) continue;
        if (forLesson && !IsLessonCandidate(*card)) continue;
        cards.push_back(card);
    }
    if (!forLesson) return cards;
    // A lesson prefers the cards of the player's own club.
    const auto club = PlayerData::GetTeamData()->PlayerTeam;
    std::vector<Card> ofClub;
    std::ranges::copy_if(cards, std::back_inserter(ofClub), [&](const Card& card) { return card->m_team == club; });
    // The club is a preference, not a condition. With five candidates of which two are from the
    // club, those two are returned; with none from the club, all five are, so this step can't
    // empty the list.
    return ofClub.empty() ? cards : ofClub;
}

void TrainPlayerInventoryScreen::StartPopulate() { Populate(); }

// Rebuilds the list in a fixed order: drop what can't be trained, apply toggles, filter, sort, and
// only then group by affordability. Needs m_stateData and m_dd to be set.
void TrainPlayerInventoryScreen::Populate() {
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    const std::vector<std::string> inTraining = training.PlayersInTraining();
    const std::vector<std::string> ingredients = training.IngredientPlayers();
    // A card already being trained, or being used up as an ingredient, can't be picked. The two id
    // lists are copied once before the loop, so every card is judged against the same state.
    const auto isBusy = [&](const Card& card) {
        return std::ranges::count(inTraining, card->m_id) > 0 || std::ranges::count(ingredients, card->m_id) > 0;
    };

    const TrainPlayerFilterCollection& toggles = *m_stateData->InventoryToggles();
    // The toggles may compare a card with the current selection, so it is read here, before the
    // end of this method clears it.
    const Card& selected = m_stateData->PlayerItem();
    std::vector<Card> cards;
    std::map<std::string, bool> affordable;
    for (const Card& card : GetInventory()) {
        // A card at its maximum level stays only if it can still be minted, as there is no other
        // improvement left for it.
        if (isBusy(card) || (card->IsMaxLevel() && !card->Mintable())) continue;
        if (!toggles.Test(*card, selected.Get())) continue;
        // Worked out once per card and kept by id, so the answer can still be found after the
        // filter and sort have changed the cards' positions.
        affordable[card->m_id] = CanAffordPlayer(card);
        cards.push_back(card);
    }
    cards = m_stateData->InventoryFilter->ApplyFilters(cards);
    InventorySorter::SortPlayersBy(m_stateData->SortFunction, cards);
    m_dd->SetVariables({{"current_sort", m_stateData->SortFunction}, {"sort_applied", true}});

    // The cards that can be improved now come first, or alone when the others are hidden.
    const auto canAfford = [&](const Card& card) { return affordable[card->m_id]; };
    switch (toggles.m_availableToggle.State()) {
        case ShowHideToggle::eFilterState::Hide: std::erase_if(cards, std::not_fn(canAfford)); break;
        // The partition has to be stable and has to follow the sort. If A, B, C, D are in sorted
        // order and only B and D are affordable, the result is B, D, A, C, with the chosen sort
        // intact inside both groups. Hide would leave B, D, and Disabled keeps A, B, C, D.
        case ShowHideToggle::eFilterState::Show: std::ranges::stable_partition(cards, canAfford); break;
        case ShowHideToggle::eFilterState::Disabled: break;
    }
    // Stored before SetHeaderState and the has_display value below, which both read it, and also
    // used by TutorialPlayer.
    m_filteredInventory = cards;
    if (m_populator) {
        std::vector<Value> data(cards.begin(), cards.end());
        m_populator->Populate(data, [](const Value&) -> std::string { return "PlayerItem"; });
    }

    const InventoryFilter& filter = *m_stateData->InventoryFilter;
    m_dd->SetVariables({{"has_display", !m_filteredInventory.empty()},
                        {"toggle_show_list", toggles.ShownList()},
                        {"active_filters_list", filter.GetActiveFiltersStringShort(kMaxFilterDescription)},
                        {"filter_applied", !filter.GetSelectedFilters().empty()},
                        {"player_index", 0}});
    SetHeaderState();
    // A rebuilt list starts with nothing selected, even if the earlier card is still in it. The
    // call that follows resets the button values, tells the rows through the event and refreshes
    // the currencies in the title bar.
    m_stateData->SelectPlayer(nullptr);
    OnPlayerSelected(nullptr);
}

// The first match wins: a filter outranks a sort, and a sort outranks an empty list. A filter that
// matches no card therefore gives FilteredPlayers, and None appears only with no filter selected
// and the default sort.
void TrainPlayerInventoryScreen::SetHeaderState() {
    eHeaderState state = eHeaderState::AllPlayers;
    if (!m_stateData->InventoryFilter->GetSelectedFilters().empty()) {
        state = eHeaderState::FilteredPlayers;
    } else if (m_stateData->SortFunction != TrainPlayerStateData::DefaultSort) {
        state = eHeaderState::SortedPlayers;
    } else if (m_filteredInventory.empty()) {
        state = eHeaderState::None;
    }
    m_dd->SetVariable("header_state", state);
}

/// Cash, wildcard points while he has any, rank-up tokens, and the mint token that matters.
void TrainPlayerInventoryScreen::SetTitleResources() const {
    const auto bar = TitleBar::Instance();
    // Does nothing until the screen has its state, because the mint token depends on the selected
    // card.
    if (!bar || !m_stateData) return;
    const PlayerResources& resources = *PlayerData::GetResources();
    std::vector<eResourceType> shown{eResourceType::cash};
    if (resources.GetResource(eResourceType::training_wild) > 0) shown.push_back(eResourceType::training_wild);
    shown.push_back(eResourceType::rank_up_token);

    const auto& tokens = PlayerResources::MINTING_TOKENS;
    const auto held = [&](eResourceType token) { return resources.GetResource(token) >= 1; };
    // Fallback for when no card is selected and no mint token is held: the last token of the list
    // is shown, with its count of zero.
    eResourceType token = tokens.back();
    if (const Card& card = m_stateData->PlayerItem()) {
        // MINTING_TOKENS is indexed by rarity, so the order of the tokens must match the values of
        // the rarity enum. The search starts at the card's own token and goes upwards. For a card
        // at index 1 with only the token at index 2 in hand, index 2 is shown; with nothing held
        // from index 1 on, index 1 is shown, even if the token at index 0 is held.
        const auto own = tokens.begin() + static_cast<std::ptrdiff_t>(card->m_rarity);
        const auto found = std::find_if(own, tokens.end(), held);
        token = found != tokens.end() ? *found : *own;
    } else if (const auto highest = std::find_if(tokens.rbegin(), tokens.rend(), held); highest != tokens.rend()) {
        token = *highest;
    }
    shown.push_back(token);
    bar->SetMultipleCurrencies(shown, 4);
}

void TrainPlayerInventoryScreen::OnPlayerSelected(const Card& chosen) {
    Card player = chosen;
    const Card& current = m_stateData->PlayerItem();
    // A second tap on the selected card turns into a deselection. During a lesson it keeps the
    // card selected, so that a repeated tap can't undo the step.
    if (player && current && player->m_id == current->m_id && CurrentLesson() == eLesson::None) player = nullptr;
    // The choice is stored before anything is announced, because SetTitleResources and the button
    // handlers read it from the shared state, not from the event.
    m_stateData->SelectPlayer(player);

    if (player) {
        TrainPlayerUpgradeCache& cache = UpgradeCache();
        const bool rankUpLevel = player->IsRankUpLevel();
        const bool maxLevel = player->IsMaxLevel();
        // IsRankUpLevel splits the two trainings, so canLevelUp and canRankUp are never both true
        // for one card.
        const bool canLevelUp = !rankUpLevel && cache.CanAfford(player, eTrainingType::LevelUp) && !maxLevel;
        const bool canRankUp = rankUpLevel && cache.CanAfford(player, eTrainingType::RankUp);
        const bool canAffordMint = cache.CanAffordFuseUpgrade(player);
        const bool mintable = player->Mintable();
        // Picks which improvement the info button describes: first one that can be had now, then
        // the one the card is waiting for. A mintable card at a rank-up level that lacks the means
        // for the rank-up gives "Mint" if the mint is affordable, else "RankUp". A mintable card
        // at maximum level, not at a rank-up level, gives "Mint" even when the mint is out of
        // reach.
        std::string info = "LevelUp";
        if (canLevelUp) {
            info = "LevelUp";
        } else if (canRankUp) {
            info = "RankUp";
        } else if (mintable && canAffordMint) {
            info = "Mint";
        } else if (rankUpLevel) {
            info = "RankUp";
        } else if (maxLevel) {
            info = mintable ? "Mint" : "LevelUp";
        }
        // Here can_mint says only that the card is mintable, with affordability kept apart in
        // can_afford_mint. The value of the same name on a row combines the two.
        m_dd->SetVariables({{"can_mint", mintable},
                            {"can_afford_mint", canAffordMint},
                            {"minted", player->ItemType() == BrimItem::eItemType::le},
                            {"is_rank_up_level", rankUpLevel},
                            {"can_level_up", canLevelUp},
                            {"can_rank_up", canRankUp},
                            {"has_max_level", maxLevel},
                            {"has_selection", true},
                            {"info_button_state", info}});
        m_onPlayerSelected.Raise(player->m_id);
    } else {
        // Writes the same set of names as the branch above, so nothing of the previous card is
        // left in the layout. Note that has_max_level is true with no selection.
        m_dd->SetVariables({{"can_mint", false},
                            {"can_afford_mint", false},
                            {"minted", false},
                            {"is_rank_up_level", false},
                            {"can_level_up", false},
                            {"can_rank_up", false},
                            {"has_max_level", true},
                            {"has_selection", false},
                            {"info_button_state", "LevelUp"}});
        // Empty text stands for no selection, and makes the row that was marked drop its mark.
        m_onPlayerSelected.Raise(std::string());
    }
    SetTitleResources();
}

// Empty when the object has no FEScreen.
std::string TrainPlayerInventoryScreen::StackName() const {
    const auto screen = GetComponent<FEScreen>();
    return screen ? screen->StackName() : std::string();
}

void TrainPlayerInventoryScreen::PushCantAfford(const std::string& stackName, const std::string& event,
                                                const Ref<IFlowStateData>& payload) {
    FEFlowController& flows = *FEFlowController::Instance();
    // The callback handed over is empty, so this screen does nothing of its own when it is called.
    flows.PushFlowFsm("CantAffordFlow", event, stackName, payload,
                      {&flows, [](const Handle<FEFlowFsm>&, const std::string&) {}});
}

void TrainPlayerInventoryScreen::PushCantAfford(const std::string& event, const Ref<IFlowStateData>& payload) const {
    PushCantAfford(StackName(), event, payload);
}

// Static and given its stack by name, so it can be used without an instance of this screen. It
// pushes the flow itself when it answers true, so a caller only has to stop.
bool TrainPlayerInventoryScreen::CantAffordPoints(const Card& card, const std::string& stackName) {
    if (card->IsRankUpLevel()) {
        int missingRXP = 0;
        // The call fills missingRXP before the second test reads it. A refusal with nothing
        // missing counts as affordable, so the player isn't sent to a flow asking for zero tokens.
        if (UpgradeCache().CanAffordRXPUpgrade(card, missingRXP) || missingRXP < 1) return false;
        // The tokens he would need to hold, not only those he lacks.
        const int missing = TrainingParams::Instance()->ConvertXPToResourceCount(
            eResourceType::rank_up_token, missingRXP, eTrainingType::RankUp, false);
        ResourceCollection tokens;
        tokens.AddResource(eResourceType::rank_up_token,
                           missing + PlayerData::GetResources()->GetResource(eResourceType::rank_up_token));
        PushCantAfford(stackName, "ON_CANT_AFFORD", Make<CantAffordStateData>("", tokens));
        return true;
    }
    std::array<int, 2> details{};
    if (UpgradeCache().CanAffordCXPUpgrade(card, details)) return false;
    PushCantAfford(stackName, "ON_CANT_AFFORD_CXP", Make<CantAffordCXPStateData>("", details[0], details[1]));
    return true;
}

// Reached only after a button's checks have passed. The tab goes into the shared state before
// ON_TRAIN is sent, so that whatever handles the event finds the right kind of training already
// set.
void TrainPlayerInventoryScreen::Train(eTrainingType type, eFlowEvent event) {
    Track(event, {}, m_stateData->PlayerItem());
    m_stateData->SetTab(type);
    if (const auto screen = GetComponent<FEScreen>()) screen->SendFlowEvent("ON_TRAIN");
}

// The tests run from the card to the player's means: no card, wrong kind of level, maximum level,
// missing points, and last the resource cost. The first that fails decides what the player is
// told, and nothing later runs.
void TrainPlayerInventoryScreen::OnLevelUp() {
    const Card card = m_stateData->PlayerItem();
    if (!card) return MessageDialog::Show("TEXT_NoPlayerSelected", "TEXT_Ok");
    if (card->IsRankUpLevel()) return MessageDialog::Show("TEXT_PlayerNotAtLevelUpLevel", "TEXT_Ok");
    if (card->IsMaxLevel()) return MessageDialog::Show("TEXT_CannotTrainMaxLevel", "TEXT_Ok");
    if (CantAffordPoints(card, StackName())) return;
    // Prices a single step: a card at level 4 is charged for going from 4 to 5.
    const ResourceCollection cost =
        TrainingParams::Instance()->GetTraininingCost(card->m_level, card->m_level + 1, card->m_rarity);
    if (!PlayerData::GetResources()->CanAfford(cost))
        return PushCantAfford("ON_CANT_AFFORD", Make<CantAffordStateData>("TEXT_CantAffordTraining", cost));
    Train(eTrainingType::LevelUp, eFlowEvent::player_training_level_up_button_click);
}

// Mirrors OnLevelUp for a card waiting at a rank-up level. CantAffordPoints makes the same level
// test, so here it looks at the rank-up points.
void TrainPlayerInventoryScreen::OnRankUp() {
    const Card card = m_stateData->PlayerItem();
    if (!card) return MessageDialog::Show("TEXT_NoPlayerSelected", "TEXT_Ok");
    if (!card->IsRankUpLevel()) return MessageDialog::Show("TEXT_PlayerNotAtLevelUpLevel", "TEXT_Ok");
    if (CantAffordPoints(card, StackName())) return;
    const ResourceCollection cost =
        TrainingParams::Instance()->GetTraininingCost(card->m_level, card->m_level + 1, card->m_rarity);
    if (!PlayerData::GetResources()->CanAfford(cost))
        return PushCantAfford("ON_CANT_AFFORD", Make<CantAffordStateData>("TEXT_CantAffordTraining", cost));
    Train(eTrainingType::RankUp, eFlowEvent::player_training_level_up_button_click);
}

void TrainPlayerInventoryScreen::OnMint() {
    const Card card = m_stateData->PlayerItem();
    if (!card) return MessageDialog::Show("TEXT_NoPlayerSelected", "TEXT_Ok");
    // An le card has already been minted and gets its own message; other cards that aren't
    // mintable get the general one.
    if (!card->Mintable())
        return MessageDialog::Show(
            card->ItemType() == BrimItem::eItemType::le ? "TEXT_PlayerAlreadyMinted" : "TEXT_PlayerCannotBeMinted",
            "TEXT_Ok");
    PlayerResources& resources = *PlayerData::GetResources();
    if (!UpgradeCache().CanAffordFuseUpgrade(card)) {
        // Uses the token at the card's own rarity. An index outside the list would throw from at()
        // instead of reading past the end.
        const eResourceType token = PlayerResources::MINTING_TOKENS.at(static_cast<std::size_t>(card->m_rarity));
        ResourceCollection tokens;
        // The amount is a total to hold, not a shortfall: with 0 tokens in hand it is 1.
        tokens.AddResource(token, resources.GetResource(token) + 1);
        return PushCantAfford("ON_CANT_AFFORD", Make<CantAffordStateData>("", tokens));
    }
    const ResourceCollection& cost = TrainingParams::Instance()->m_mintingCost;
    // The token check above doesn't cover this cost, so both have to pass before minting can
    // begin.
    if (!resources.CanAfford(cost))
        return PushCantAfford("ON_CANT_AFFORD", Make<CantAffordStateData>("TEXT_CantAffordTraining", cost));
    Train(eTrainingType::Mint, eFlowEvent::player_training_mint_button_clicked);
}

void TrainPlayerInventoryScreen::OnFilterNameCommitted(const std::string& name) {
    // Typing and committing both end here, so committing a text that is already applied must not
    // rebuild the list, lose the selection or track the search twice.
    if (!m_stateData || name == m_stateData->InventoryFilter->m_currentSearchedName) return;
    m_stateData->InventoryFilter->m_currentSearchedName = name;
    StartPopulate();
    m_dd->SetVariable("search_active", !name.empty());
    Track(eFlowEvent::player_training_search);
}

// Runs the blank search first, then empties the field without raising its change handler.
void TrainPlayerInventoryScreen::OnFilterNameCleared() {
    OnFilterNameCommitted("");
    if (m_inputField) m_inputField->SetTextWithoutNotify("");
}

void TrainPlayerInventoryScreen::OnOpenFilterModal() {
    if (!m_stateData) return;
    // The modal receives the screen's own filter object and two callbacks: applying rebuilds the
    // list, and closing refreshes the labels.
    const auto payload = Make<FilterStateData>(m_stateData->InventoryFilter, "", std::nullopt,
                                               Callback<>(this, &TrainPlayerInventoryScreen::OnFilterModalApply),
                                               Callback<bool>(this, &TrainPlayerInventoryScreen::FilterModalClosed));
    if (const auto screen = GetComponent<FEScreen>())
        FEFlowController::Instance()->SendFlowEvent("ON_FILTER", screen->StackName(), payload);
}

// The argument is ignored: labels and tracking are updated however the modal was closed. The list
// isn't rebuilt here, as that belongs to OnFilterModalApply.
void TrainPlayerInventoryScreen::FilterModalClosed(bool /*apply*/) {
    const InventoryFilter& filter = *m_stateData->InventoryFilter;
    const std::string description = filter.GetActiveFiltersStringShort(kMaxFilterDescription);
    m_dd->SetVariables({{"filter_applied", filter.IsOptionSelected()}, {"active_filters_list", description}});
    Track(eFlowEvent::player_training_filter_change, {{"filter", description}});
}

void TrainPlayerInventoryScreen::OnOpenSortModal() {
    if (!m_stateData) return;
    const auto payload = Make<SortStateData>(
        m_stateData->InventorySorter, m_stateData->SortFunction,
        Callback<>(this, &TrainPlayerInventoryScreen::OnSortModalClosed),
        Callback<>(this, &TrainPlayerInventoryScreen::OnSortCleared),
        Callback<InventorySorter::eSortFunction>(this, &TrainPlayerInventoryScreen::SetSortFunction));
    if (const auto screen = GetComponent<FEScreen>())
        FEFlowController::Instance()->SendFlowEvent("ON_SORT", screen->StackName(), payload);
}

// Rebuilds at once, unlike SetSortFunction.
void TrainPlayerInventoryScreen::OnSortCleared() {
    m_stateData->SortFunction = TrainPlayerStateData::DefaultSort;
    StartPopulate();
}

// Only records the choice. The list keeps its old order until OnSortModalClosed repopulates it.
void TrainPlayerInventoryScreen::SetSortFunction(InventorySorter::eSortFunction function) {
    m_stateData->SortFunction = function;
    Track(eFlowEvent::player_training_filter_change, {{"sort", EnumName(function)}});
}

void TrainPlayerInventoryWidget::Describe(Type<TrainPlayerInventoryWidget>& type) {
    type.Field("m_playerCardWidget", &TrainPlayerInventoryWidget::m_playerCardWidget)
        .Handler("OnTrainPlayer", &TrainPlayerInventoryWidget::OnTrainPlayer);
}

void TrainPlayerInventoryWidget::Awake() {
    m_dd = GetComponent<UIDataDictionary>();
    m_screen = GetComponentInParent<TrainPlayerInventoryScreen>(true);
    // Rows learn of a selection only through this event, so a row with no screen above it never
    // changes its mark.
    if (m_screen) m_screen->m_onPlayerSelected.Add(this, &TrainPlayerInventoryWidget::OnPlayerSelected);
}

void TrainPlayerInventoryWidget::OnDestroy() {
    // Pairs with the subscription in Awake; without it the screen's event would keep a handler to
    // a destroyed row.
    if (m_screen) m_screen->m_onPlayerSelected.Remove(this, &TrainPlayerInventoryWidget::OnPlayerSelected);
}

void TrainPlayerInventoryWidget::OnInitItem(int index, const Value& data) {
    // Stored before the early return, so a row given no card holds null, and its tap and selection
    // handlers then do nothing.
    m_player = data.AsRef<BrimPlayerItem>();
    m_index = index;
    TutorialMaskTarget::NameUnder(*this, std::to_string(index));
    if (!m_player || !m_dd || !m_screen) return;
    const auto queue = m_screen->GetComponentInChildren<CardWidgetInitQueue>(true);
    if (m_playerCardWidget && queue) {
        // With a queue, the card widget's set-up is left to it; without one, the widget is
        // initialised at once.
        queue->Add(m_playerCardWidget, m_player);
    } else if (m_playerCardWidget) {
        m_playerCardWidget->Init(m_player, false, false);
    }
    const Card& selected = m_screen->StateData() ? m_screen->StateData()->PlayerItem() : nullptr;
    // Taken from the shared state because this row may be bound after the selection event was
    // raised.
    m_selectedId = selected ? selected->m_id : std::string();

    TrainPlayerUpgradeCache& cache = UpgradeCache();
    const bool rankUpLevel = m_player->IsRankUpLevel();
    const bool levelUp = cache.CanAfford(m_player, eTrainingType::LevelUp);
    const bool rankUp = cache.CanAfford(m_player, eTrainingType::RankUp);
    // Mintable and affordable together, so a mintable card without the means for it shows can_mint
    // as false on its row.
    const bool mint = m_player->Mintable() && cache.CanAffordFuseUpgrade(m_player);
    const TrainPlayerWidgetData::Uses flags = TrainPlayerWidgetData::UsesOf(m_player);
    m_dd->SetVariables({{"level", m_player->m_level},
                        {"max_level", m_player->MaxLevel()},
                        {"is_selected", m_player->m_id == m_selectedId},
                        {"is_nat", m_player->ItemType() == BrimItem::eItemType::nat},
                        {"can_level_up", !rankUpLevel && levelUp && !m_player->IsMaxLevel()},
                        {"can_rank_up", rankUpLevel && rankUp},
                        {"can_upgrade", (levelUp && !rankUpLevel) || (rankUp && rankUpLevel) || mint},
                        {"can_mint", mint},
                        {"index", index},
                        {"locked_by_player", m_player->LockedByPlayer()},
                        {"in_lineup", flags.inLineup},
                        {"applies_event_bonus", flags.appliesEventBonus},
                        {"contributes_synergy", flags.contributesSynergy},
                        {"has_synergy", flags.hasSynergy}});
}

void TrainPlayerInventoryWidget::OnTrainPlayer() {
    // The row doesn't mark itself. The screen may turn the tap into a deselection, and the event
    // it raises brings back the result.
    if (m_screen && m_player) m_screen->OnPlayerSelected(m_player);
}

void TrainPlayerInventoryWidget::OnPlayerSelected(const std::string& playerId) {
    if (!m_player || !m_dd) return;
    const bool isSelected = m_player->m_id == m_selectedId;
    // Only the row losing the mark and the row gaining it go on. When the selection moves from A
    // to B, A's row sees its own id in m_selectedId and clears its mark, and B's row matches
    // playerId and sets it. C's row returns and keeps an outdated m_selectedId, which does no
    // harm, as it is only ever compared with C's id.
    if (!isSelected && m_player->m_id != playerId) return;
    m_selectedId = playerId;
    m_dd->SetVariable("is_selected", m_player->m_id == playerId);
}

}  // namespace Brim
