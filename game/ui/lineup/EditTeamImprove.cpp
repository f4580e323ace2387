// How the lineup editor helps to strengthen a lineup: the best fill of a section, clearing one, and the marketplace's
// listings that would improve it.

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/cards/PlayerCardRenderManager.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/inventory/MarketplaceInventoryScreenController.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/inventory/purchase/MarketplacePurchaseDialog.h"
#include "game/ui/lineup/EditTeamScreen.h"
#include "game/ui/lineup/RecommendedPlayerWidget.h"
#include "game/ui/lineup/TeamWidgets.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"

namespace Brim {

using namespace Engine;
using KW::CoreAnalytics;
using KW::Frontend::FEScreen;
using KW::Frontend::UIDataDictionary;
using eLesson = PlayerTutorial::eLesson;

namespace {

bool IsMarketplaceUnlocked() { return PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Marketplace); }

}  // namespace

ENGINE_REGISTER(RecommendedPlayerWidget);

// The button's way in, guarded by AllowActions. AutoSetTeam itself has no such check, so a direct
// call works even while the player's actions are blocked.
void EditTeamScreen::OnAutoSetClicked() {
    if (AllowActions) AutoSetTeam(false);
}

// The best players go into the working lineup first, and Refresh then rebuilds the entries and
// slots from it.
void EditTeamScreen::AutoSetTeam(bool allSections) {
    const auto lineup = Working();
    // With true the calculation fills the section; SetBestPowersVariables and
    // GetPowerDeltaOfSection pass false to learn the figure without touching the lineup.
    lineup->CalculateBestTeamSectionPower(m_currentSection, true);
    m_dd->SetVariable("changes_made", WereChangesMade());
    Refresh(true);
    SetBestPowersVariables();
    Dictionary fields{{"total_power", lineup->m_teamPower}, {"roster_team_id", m_stateData->LineupId()}};
    if (!allSections) {
        fields.Set("tab", EnumName(m_currentSection));
        // This is the figure last stored by RefreshTeamPower, so it is read after the refresh and
        // not before the fill.
        fields.Set("tab_power", m_sectionPowers[static_cast<int>(m_currentSection)]);
    }
    CoreAnalytics::Log("roster_auto_assign", fields);
}

// Empties the open section and leaves the others alone. The roster entry, the slot and the working
// lineup each record who plays where, so the three are cleared together. As the entries are
// corrected in place, refreshing the list is enough and no full Refresh is needed.
void EditTeamScreen::ResetTeam() {
    for (const auto& slot : m_slots) {
        const auto entry = slot->Player();
        if (slot->TeamSection() != m_currentSection || !entry) continue;
        // WriteSlotsToLineup goes by the entry's filled role and index, so an entry left as it was
        // could put the player back into the lineup on unfocus.
        entry->FilledRole = eRole::None;
        entry->FilledRoleIndex = -1;
        slot->SetPlayer(nullptr, IsSelectedRole(slot->Role()));
        // An empty id clears the position in the lineup, and SetLineupPosition brings the team
        // power up to date with it.
        SetLineupPosition(slot->Role(), slot->RoleIndex(), std::nullopt);
    }
    m_dd->SetVariable("changes_made", WereChangesMade());
    RefreshPlayerList(false);
    SetBestPowersVariables();
    CoreAnalytics::Log("roster_reset", {{"roster_team_id", m_stateData->LineupId()}});
}

// How much the best fill would add over the players now in the slots. A best of 320 against 300
// gives 20; a best of 280 gives 0 rather than a negative number. Without a working lineup, and for
// Special or beyond, it is 0.
int EditTeamScreen::GetPowerDeltaOfSection(eTeamSection section) const {
    const auto lineup = Working();
    if (!lineup || section >= eTeamSection::Special) return 0;
    return std::max(0, lineup->CalculateBestTeamSectionPower(section, false) - SectionPower(section));
}

// Chooses what the side panel offers. An entry lineup gets the inventory while the marketplace is
// locked, and the marketplace once it is unlocked if the state data wants improvements shown. An
// ordinary lineup gets recommendations, provided they are enabled, unlocked and not empty.
// Everything else ends as None.
void EditTeamScreen::ChooseFindPlayersState() {
    m_findPlayersState = eFindPlayersState::None;
    // During this lesson the player is kept on the screen: selecting positions, leaving and
    // finding players are switched off. Clearing AllowFindPlayers also makes the block below a
    // no-op, so the state stays None.
    if (TutorialManager::Instance() && TutorialManager::Instance()->CurrentLesson() == eLesson::AddPackToRoster) {
        m_dd->SetVariable("enable_side_bar", false);
        AllowPositionSelect = AllowExit = AllowFindPlayers = false;
    }
    if (AllowFindPlayers) {
        if (IsEntryTeam()) {
            m_findPlayersState = !IsMarketplaceUnlocked()         ? eFindPlayersState::Inventory
                                 : m_stateData->ShowImproveTeam() ? eFindPlayersState::Marketplace
                                                                  : eFindPlayersState::None;
        } else if (MarketplaceParams::Instance()->m_enableMarketplaceRecommendations && IsMarketplaceUnlocked() &&
                   PlayerData::GetMarketplaceData()->HasRecommendations()) {
            // Has to be set before the next call, because RefreshMarketplace returns at once in
            // any other state.
            m_findPlayersState = eFindPlayersState::Recommendations;
            RefreshMarketplace(true);
        }
    }
    m_dd->SetVariable("find_players_state", m_findPlayersState);
}

// Publishes the current recommendations and reports them to the tracker. ChooseFindPlayersState
// passes true, which also reports entering the roster; OnRosterChanged passes false, so a changed
// roster does not count as another visit. The top suggestion is published as a list of none or
// one, the same type as the full list.
void EditTeamScreen::RefreshMarketplace(bool justActivated) {
    if (m_findPlayersState != eFindPlayersState::Recommendations) return;
    const auto listings = PlayerData::GetMarketplaceData()->GetUnfilteredRecommendations(3);
    // The strongest suggestion stays in sight beside the tools while the panel is closed.
    const auto top = listings.empty() ? decltype(listings){} : decltype(listings){listings.front()};
    m_dd->SetVariables(
        {{"card_recommendations", listings}, {"has_recommendations", !listings.empty()}, {"top_recommendation", top}});
    if (const auto tracker = InGameMarketplaceTracker::Instance()) {
        tracker->OnRecommendationsUpdated(listings);
        if (justActivated) tracker->OnEnterRoster();
    }
}

// Refresh calls this each time, and CanStartContextual decides whether the lesson may still begin.
// The state test works on the first refresh because OnScreenActivated runs ChooseFindPlayersState
// before it.
void EditTeamScreen::StartMarketplaceLesson() {
    const auto tutorial = TutorialManager::Instance();
    if (tutorial && tutorial->CanStartContextual(eLesson::MarketplaceIntroduction) &&
        m_findPlayersState == eFindPlayersState::Recommendations && IsMarketplaceUnlocked() &&
        PlayerData::GetMarketplaceData()->HasRecommendations())
        tutorial->StartLesson(eLesson::MarketplaceIntroduction, false);
}

// The button toggles the panel. A press that closes it returns before the tracker, so just the
// openings are reported.
void EditTeamScreen::OnImproveMyLineup() {
    if (m_recommendationState == eRecommendationState::Show) return CloseImproveMyLineup();
    if (const auto tracker = InGameMarketplaceTracker::Instance())
        tracker->OnImproveClicked(InGameMarketplaceTracker::ePageName::improved_lineup_page);
    OpenImproveMyLineup();
}

void EditTeamScreen::OpenImproveMyLineup() {
    m_recommendationState = eRecommendationState::Show;
    m_dd->SetVariables({{"recommendation_state", m_recommendationState}, {"enable_side_bar", false}});
}

// Also called on a section change and when the screen is disabled, so it turns the side bar on
// even if the panel was closed already. Code that wants the side bar off must therefore run after
// such a call, as the lesson check in ChooseFindPlayersState does.
void EditTeamScreen::CloseImproveMyLineup() {
    m_recommendationState = eRecommendationState::None;
    m_dd->SetVariables({{"recommendation_state", m_recommendationState}, {"enable_side_bar", true}});
}

void EditTeamScreen::OpenCollection(InventoryScreenEnums::eTab tab) {
    if (!AllowActions) return;
    if (const auto tracker = InGameMarketplaceTracker::Instance())
        tracker->OnMarketplaceOpened("roster_page", InGameMarketplaceTracker::eFlowType::inventory);
    // The target tab travels in the state data together with a new controller, and the event is
    // sent for this screen's own stack.
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent(
        "ON_INVENTORY", GetComponent<FEScreen>()->StackName(),
        Make<MarketplaceStateData>(Make<MarketplaceInventoryScreenController>(), tab));
}

void EditTeamScreen::OnOpenMarketplacePurchaseWidget(const RecommendedPlayerWidget& widget) {
    if (widget.PlayerListing) MarketplacePurchaseDialog::Show(*this, widget.PlayerListing, false);
}

// The listing is checked first, so a widget without one does not close the panel for nothing. Room
// for the dialog's card has to be made before Show.
void EditTeamScreen::OnOpenMarketplacePurchaseWidgetImproveMyLineup(const RecommendedPlayerWidget& widget) {
    if (!widget.PlayerListing) return;
    // The dialog draws a card of its own, so the panel's make room for it when every renderer is taken.
    const auto renderers = PlayerCardRenderManager::Instance();
    if (renderers && !renderers->HasFreeRenderer()) CloseImproveMyLineup();
    MarketplacePurchaseDialog::Show(*this, widget.PlayerListing, true);
}

// The handler and field are registered under literal strings. Renaming the member leaves the
// string as it is, and whatever refers to it by name depends on that spelling.
void RecommendedPlayerWidget::Describe(Type<RecommendedPlayerWidget>& type) {
    type.Field("m_inImprovePanel", &RecommendedPlayerWidget::m_inImprovePanel)
        .Handler("OnOpenPurchase", &RecommendedPlayerWidget::OnOpenPurchase);
}

void RecommendedPlayerWidget::OnOpenPurchase() {
    const auto screen = GetComponentInParent<EditTeamScreen>(true);
    if (!screen) return;
    if (m_inImprovePanel) return screen->OnOpenMarketplacePurchaseWidgetImproveMyLineup(*this);
    screen->OnOpenMarketplacePurchaseWidget(*this);
}

// Fills the widget from one item of the recommendation list. An item of another type is logged and
// rejected before the widget's own fields are touched.
void RecommendedPlayerWidget::OnInitItem(int, const Value& item) {
    const auto listing = item.AsRef<MarketplaceItemData>();
    if (!listing)
        return KW::Debug::LogError("RecommendedPlayerWidget populated with invalid object " + item.ToString());
    PlayerListing = listing;
    MatchingCard = PlayerMarketplaceData::GetMatchingCard(*listing);
    // The gain is measured against the matching card, or against 0 if there is none. A listing of
    // 820 against 790 shows "+30", with no match "+820", an equal one "0", and a weaker one by 15
    // "-15", where the minus comes from the number itself.
    const int gain = listing->m_item->TotalPower - (MatchingCard ? MatchingCard->TotalPower : 0);
    // The price shown is the amount of the first cost item, or 0 for an empty cost.
    const auto cost = listing->m_cost.m_items.empty() ? 0 : listing->m_cost.m_items.front().m_amount;
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"stat_increase", Format("{0}{1}", gain >= 1 ? "+" : "", gain)},
         {"costs", cost},
         {"purchase_in_process", listing->m_state == MarketplaceItemData::eState::PURCHASING}});
    if (const auto card = GetComponentInChildren<PlayerCardWidget>(true)) card->Init(listing->m_item, false, false);
}

}  // namespace Brim
