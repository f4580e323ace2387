/*
 * Runs the hub: it binds which features are unlocked, follows changes in player data while it is
 * up, looks for a lesson to start, and routes its buttons to other flows. Activation adds the
 * subscriptions and starts two routines, and disabling undoes both. Flow states choose the view
 * through the ShowGameHubView action, which calls ShowView. Lessons are looked for on every focus
 * and on a return to the home view, in the order that the configuration gives.
 */
#include "game/ui/shell/hub/GameHUBScreen.h"
#include "game/ui/social/clans/ClanDisplay.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/Debug.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerController.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/app/analytics/TrainingFlowTracker.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/TutorialParams.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/inventory/MarketplaceInventoryScreenController.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/modes/stadiums/StadiumPostMatchManager.h"
#include "game/ui/modes/stadiums/StadiumPostMatchUI.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/shop/ShopScreen.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using enum eUnlockableFeature;
using Navigation::LogHubButton;
using Navigation::RequireUnlocked;

namespace {

/// Which explanations of the market the player has seen, on this device.
constexpr const char* kSeenMarketKey = "marketplace::seen_marketplace_tutorial";
constexpr const char* kSeenSellingKey = "marketplace::seen_marketplace_selling_tutorial_v2";
constexpr const char* kSeenTradingKey = "marketplace::seen_marketplace_trading_tutorial";

// Activation binds a lock state for each of these, and UnlockFeature reports any other as
// unexpected.
constexpr std::array kUnlockableFeatures{Training, Crafting, Marketplace, Events, Clan, Crates, PowerPass};
constexpr float kCrateCheckSeconds = 30;

/// Asked only while a player is signed in: after a log-out the hub may stay up until the game has restarted.
void CheckUnlockingCrate() {
    using KW::Server::GenericServerTransactionLogic;
    const auto server = KW::Server::ServerController::Instance();
    if (!server || server->GetAuthToken().empty()) return;
    Make<GenericServerTransactionLogic>("checkUnlockingCrate", GenericServerTransactionLogic::ORDER_DEPENDENT)
        ->Submit();
}

bool IsCrateUnlocking() {
    // A crate slot may be empty, hence the null test before its state is read.
    return std::ranges::any_of(PlayerData::GetStadiumsModeData()->Crates,
                               [](const auto& crate) { return crate && crate->State == "unlocking"; });
}

void Send(const std::string& event, const Ref<IFlowStateData>& payload = {}) {
    FEFlowController::Instance()->SendFlowEvent(event, payload);
}

Ref<MarketplaceStateData> InventoryPayload(InventoryScreenEnums::eTab startTab) {
    // Every opening gets a new controller and payload, so nothing carries over from the last visit
    // except through the player's data.
    return Make<MarketplaceStateData>(Make<MarketplaceInventoryScreenController>(), startTab);
}

}  // namespace

ENGINE_REGISTER(GameHUBScreen);

void GameHUBScreen::Describe(Type<GameHUBScreen>& type) {
    type.Field("m_clanCTA", &GameHUBScreen::m_clanCTA)
        .Field("m_postMatchUI", &GameHUBScreen::m_postMatchUI)
        .Field("m_homeView", &GameHUBScreen::m_homeView)
        .Handler("OnPlayNow", &GameHUBScreen::OnPlayNow)
        .Handler("OnEventsClicked", &GameHUBScreen::OnEventsClicked)
        .Handler("OnEditTeam", &GameHUBScreen::OnEditTeam)
        .Handler("OnLiveHub", &GameHUBScreen::OnLiveHub)
        .Handler("OnLeague", &GameHUBScreen::OnLeague)
        .Handler("OnClan", &GameHUBScreen::OnClan)
        .Handler("OnCrafting", &GameHUBScreen::OnCrafting)
        .Handler("OnEvents", &GameHUBScreen::OnEvents)
        .Handler("OnTraining", &GameHUBScreen::OnTraining)
        .Handler("OnQuests", &GameHUBScreen::OnQuests)
        .Handler("OnCrates", &GameHUBScreen::OnCrates)
        .Handler("OpenShop", &GameHUBScreen::OpenShop)
        .Handler("OpenInventoryScreen", &GameHUBScreen::OpenInventoryScreen)
        .Handler("OpenMarketplaceScreen", &GameHUBScreen::OpenMarketplaceScreen);
}

void GameHUBScreen::Awake() { m_dd = GetComponent<UIDataDictionary>(); }

void GameHUBScreen::ShowView(eView view) {
    // Compared before m_view is overwritten. Showing the home again while it is already up does
    // not count as coming back, and does not look for lessons.
    const bool isBackHome = m_view != eView::Home && view == eView::Home;
    m_view = view;
    SetViewVariables();
    // On an inactive hub the view is only recorded and bound. The title and the lessons follow
    // from OnScreenActivated and OnFocus.
    if (!IsActiveAndEnabled()) return;
    ShowHomeTitle();
    if (isBackHome) ManageTutorials();
}

void GameHUBScreen::SetViewVariables() {
    // ShowView can be called by a flow action before Awake has run, so the dictionary is looked up
    // here if it is still unset.
    if (!m_dd) m_dd = GetComponent<UIDataDictionary>();
    if (m_dd) m_dd->SetVariable("hub_view", EnumName(m_view));
    if (!m_homeView) return;
    const bool isHome = m_view == eView::Home;
    // The home is hidden through its canvas group and its object stays active. Transparency alone
    // would leave it catching touches meant for the view in front, so input and raycasts are
    // switched off with it.
    m_homeView->alpha = isHome ? 1.0f : 0.0f;
    m_homeView->interactable = isHome;
    m_homeView->blocksRaycasts = isHome;
}

void GameHUBScreen::ShowHomeTitle() const {
    // The other views leave the title bar as it is.
    if (m_view != eView::Home) return;
    if (const auto bar = TitleBar::Instance()) {
        bar->SetTitle("", TitleBar::eCurrencyState::Currency, false);
        bar->SetTitleState(TitleBar::eTitleState::Profile);
    }
}

void GameHUBScreen::OnScreenActivated() {
    SetViewVariables();
    ShowHomeTitle();
    for (const eUnlockableFeature feature : kUnlockableFeatures) {
        const bool isUnlocked = PlayerData::Instance()->IsFeatureUnlockedWaitForTutorial(feature);
        // The third state, "new_unlocked", comes from UnlockFeature and lasts until the next
        // activation binds one of these two again.
        SetFeatureUnlockState(feature, isUnlocked ? "unlocked" : "locked");
    }
    m_dd->SetVariables({{"quest_unlock_state", ""},
                        {"show_crate_slots", !StadiumsModeParams::Instance()->m_globalConfig.m_hideCratesOnGameHub}});
    PlayerData::GetSeasonalProgramData()->UpdatedEvents.Add(this, &GameHUBScreen::RefreshProgramVisibility);
    FollowChanges();
    Refresh();
    CheckAndShowStadiumPostMatch();
    CheckUnlockingCrate();
    // Both routines start only if they are not running, so a repeated activation does not double
    // the requests. OnScreenDisabled stops them.
    if (!m_crateCheck.IsRunning()) m_crateCheck = StartRoutine(CheckCratesPeriodically());
    if (!m_offerEnds.IsRunning()) m_offerEnds = StartRoutine(FollowOfferEnds());
}

void GameHUBScreen::OnScreenDisabled() {
    // Stopped before the test for player data below, so that the routines end even when that data
    // is gone. The exchange leaves empty handles behind, and the next activation starts new
    // routines.
    std::exchange(m_crateCheck, {}).Stop();
    std::exchange(m_offerEnds, {}).Stop();
    // Without player data there are no events left to unsubscribe from.
    if (!PlayerData::Instance()) return;
    // A result that has been shown is dropped here. One that has not been shown stays pending, and
    // the next activation picks it up in CheckAndShowStadiumPostMatch.
    if (const auto postMatch = StadiumPostMatchManager::Instance();
        postMatch->HasPendingPostMatch() && postMatch->PostGameData().HasBeenShown)
        postMatch->ClearPostMatchData();
    PlayerData::GetSeasonalProgramData()->UpdatedEvents.Remove(this, &GameHUBScreen::RefreshProgramVisibility);
    StopFollowingChanges();
}

/// Events end, league seasons close and mail arrives by the server's clock while the hub stays on screen: its panels
/// follow, rather than count down to nothing.
void GameHUBScreen::FollowChanges() {
    // Makes the method repeatable: a second activation would otherwise add the same lambdas again,
    // and each change would refresh the panels twice.
    StopFollowingChanges();
    // The lambdas are added under this object as their owner, which is how StopFollowingChanges
    // can remove them without naming them.
    PlayerData::GetEventsData()->EventUpdatedEvents.Add(this, [this](const Ref<EventData>&) {
        RefreshMail();
        RefreshFeaturedEvents();
    });
    PlayerData::GetTieredLeagueData()->UpdatedEvents.Add(this, &GameHUBScreen::RefreshLeague);
    PlayerData::GetMailbox()->m_mailUpdated.Add(this, [this] {
        RefreshMail();
        RefreshLeague();
    });
}

void GameHUBScreen::StopFollowingChanges() {
    PlayerData::GetEventsData()->EventUpdatedEvents.Remove(this);
    PlayerData::GetTieredLeagueData()->UpdatedEvents.Remove(this);
    PlayerData::GetMailbox()->m_mailUpdated.Remove(this);
}

void GameHUBScreen::OnFocus(bool isInitialFocus) {
    ShowHomeTitle();
    ManageTutorials();
    // The initial focus needs only the team power, because OnScreenActivated does the full refresh
    // and the crate check. On a later focus, as when a screen above has closed, both are done
    // here.
    if (isInitialFocus) return RefreshTeamPower();
    Refresh();
    CheckUnlockingCrate();
}

bool GameHUBScreen::OnBackButton() {
    // Only the stadiums view has somewhere to go back to inside the hub. In any other view the
    // false result leaves the button to the caller.
    if (m_view != eView::Stadiums) return false;
    // Goes through the hub's own flow stack rather than calling ShowView directly, so the flow's
    // state and the visible view stay in step.
    FEFlowController::Instance()->SendFlowEvent("ON_BACK", GetComponent<FEScreen>()->StackName());
    return true;
}

void GameHUBScreen::ManageTutorials() {
    using eLesson = PlayerTutorial::eLesson;
    // Pairs each lesson with the method that tests its conditions and starts it. The map's own
    // order has no effect. A new hub lesson needs an entry here as well as a place in the
    // configured order.
    const std::map<eLesson, bool (GameHUBScreen::*)()> tests{
        {eLesson::GuildsUnlock, &GameHUBScreen::TryStartGuildsUnlockTutorial},
        {eLesson::QuickTradeMarketplaceHighlight, &GameHUBScreen::TryStartMarketplaceTutorial},
        {eLesson::CollectRewardedPacksRepeatable, &GameHUBScreen::TryStartRewardedPackTutorial},
        {eLesson::LiveHubUnlock, &GameHUBScreen::TryStartLiveHubTutorial},
        {eLesson::Crafting, &GameHUBScreen::TryStartCraftingtutorial},
        {eLesson::TrainingCollectPack, &GameHUBScreen::TryStartTrainingTutorial},
        {eLesson::TrainingLevelUp, &GameHUBScreen::TryStartTrainingLevelUpTutorial},
        {eLesson::TrainingRankUp, &GameHUBScreen::TryStartTrainingRankUpTutorial},
        {eLesson::EventsUnlock, &GameHUBScreen::TryStartEventsTutorial},
        {eLesson::StadiumMatch, &GameHUBScreen::TryStartStadiumTutorial},
        {eLesson::SecondStadiumMatch, &GameHUBScreen::TryStartSecondStadiumTutorial},
        {eLesson::OpenCrate, &GameHUBScreen::TryStartCratesTutorial},
        {eLesson::TrainingMint, &GameHUBScreen::TryStartMintTutorial},
        {eLesson::ForceCollectFtueTask, &GameHUBScreen::TryStartForceCollectFtueTask},
    };
    // The order is a priority: the first test that returns true ends the search, and the lessons
    // after it wait for the next focus or return home. A configured lesson without an entry in the
    // map is passed over.
    for (const eLesson lesson : TutorialParams::Instance()->m_gameHubScreenTutorialPriorityOrder) {
        // All but the stadium lessons point at the home, and wait for it.
        const bool isStadiumLesson = lesson == eLesson::StadiumMatch || lesson == eLesson::SecondStadiumMatch;
        if (m_view == eView::Stadiums && !isStadiumLesson) continue;
        const auto test = tests.find(lesson);
        if (test != tests.end() && (this->*test->second)()) return;
    }
}

bool GameHUBScreen::TryStartTutorial(eUnlockableFeature feature, PlayerTutorial::eLesson lesson) {
    const auto tutorial = TutorialManager::Instance();
    // One lesson runs at a time, and the hub must have focus, so that a lesson does not start
    // beneath a dialog or another screen.
    if (!tutorial || tutorial->IsActive() || !GetComponent<FEScreen>()->HasFocus()) return false;
    if (!PlayerData::Instance()->IsFeatureUnlocked(feature) || !tutorial->CanStartContextual(lesson)) return false;
    tutorial->StartLesson(lesson, false);
    // True means that a lesson was started, which is what stops the search in ManageTutorials.
    return true;
}

bool GameHUBScreen::TryStartGuildsUnlockTutorial() {
    return TryStartTutorial(eUnlockableFeature::Clan, PlayerTutorial::eLesson::GuildsUnlock);
}

bool GameHUBScreen::TryStartLiveHubTutorial() {
    return TryStartTutorial(eUnlockableFeature::PowerPass, PlayerTutorial::eLesson::LiveHubUnlock);
}

bool GameHUBScreen::TryStartCraftingtutorial() {
    return TryStartTutorial(eUnlockableFeature::Crafting, PlayerTutorial::eLesson::Crafting);
}

bool GameHUBScreen::TryStartTrainingTutorial() {
    return TryStartTutorial(eUnlockableFeature::Training, PlayerTutorial::eLesson::TrainingCollectPack);
}

bool GameHUBScreen::TryStartEventsTutorial() {
    return TryStartTutorial(eUnlockableFeature::Events, PlayerTutorial::eLesson::EventsUnlock);
}

namespace {

/// The training lessons teach on a card that trains cheaply and far: a common or rare quarterback copied from an
/// athlete.
bool IsTrainingLessonCard(const BrimPlayerItem& card) {
    return card.Role == eRole::qb &&
           (card.m_rarity == BrimItem::eRarity::common || card.m_rarity == BrimItem::eRarity::rare) &&
           card.ItemType() == BrimItem::eItemType::nat;
}

bool HasTrainingLessonCard(const std::function<bool(const BrimPlayerItem&)>& also) {
    const auto& roster = PlayerData::GetTeamData()->Roster()->Items();
    // Both conditions must hold for the same card. The extra one is asked only of cards that
    // already suit the lesson.
    return std::ranges::any_of(roster, [&](const auto& card) { return IsTrainingLessonCard(*card) && also(*card); });
}

bool IsLessonDone(PlayerTutorial::eLesson lesson) {
    const auto tutorial = TutorialManager::Instance();
    // With no tutorial manager a lesson counts as not done. That cannot start anything, since the
    // methods that start lessons check the manager themselves.
    return tutorial && tutorial->IsLessonDone(lesson);
}

}  // namespace

bool GameHUBScreen::TryStartTrainingLevelUpTutorial() {
    using eLesson = PlayerTutorial::eLesson;
    // The training lessons build on one another: collecting the pack, then levelling up, then
    // ranking up.
    if (!IsLessonDone(eLesson::TrainingCollectPack)) return false;
    if (!HasTrainingLessonCard([](const BrimPlayerItem& card) { return card.m_level == 0; })) return false;
    // The lesson works with the first training slot, so it waits until nothing is training or
    // waiting for collection there.
    if (PlayerData::GetTrainingData()->GetTrainingSlotData(0)->m_state != eTrainingSlotState::None) return false;
    return TryStartTutorial(eUnlockableFeature::Training, eLesson::TrainingLevelUp);
}

bool GameHUBScreen::TryStartTrainingRankUpTutorial() {
    using eLesson = PlayerTutorial::eLesson;
    if (!IsLessonDone(eLesson::TrainingLevelUp)) return false;
    // Two situations lead on to the rank-up. Either the first slot holds a finished level-up whose
    // target level leaves a remainder of 3, or the slot is empty and a lesson card stands at its
    // first rank-up. With four levels to a rank, targets 3 and 7 would pass and 4 would not. A
    // slot that is still training fails both.
    const auto slot = PlayerData::GetTrainingData()->GetTrainingSlotData(0);
    // A first level-up that ends a level short of a rank goes on to the rank-up once it is collected.
    const bool goesOn =
        slot->m_trainingType == eTrainingType::LevelUp && slot->m_state == eTrainingSlotState::RewardsReady
            ? slot->m_targetLevel % BrimItem::kLevelsPerRank == 3
            : slot->m_state == eTrainingSlotState::None && HasTrainingLessonCard([](const BrimPlayerItem& card) {
                  // The level limit keeps this to the first rank: a card at a later rank-up level
                  // does not qualify.
                  return card.IsRankUpLevel() && card.m_level < BrimItem::kLevelsPerRank;
              });
    return goesOn && TryStartTutorial(eUnlockableFeature::Training, eLesson::TrainingRankUp);
}

bool GameHUBScreen::TryStartMintTutorial() {
    const auto lesson = PlayerTutorial::eLesson::TrainingMint;
    if (IsLessonDone(lesson)) return false;
    const auto& resources = *PlayerData::GetResources();
    // One token of any minting kind is enough.
    const bool hasToken = std::ranges::any_of(PlayerResources::MINTING_TOKENS,
                                              [&](eResourceType token) { return resources.GetResource(token) > 0; });
    return hasToken && TryStartTutorial(eUnlockableFeature::Training, lesson);
}

/// Both start without the feature gate and the focus of the others.
bool GameHUBScreen::TryStartStadiumTutorial() {
    if (PlayerData::Instance()->HasCompletedSeason2Ftue()) return false;
    return TryStartDirectly(PlayerTutorial::eLesson::StadiumMatch);
}

bool GameHUBScreen::TryStartSecondStadiumTutorial() {
    return TryStartDirectly(PlayerTutorial::eLesson::SecondStadiumMatch);
}

bool GameHUBScreen::TryStartDirectly(PlayerTutorial::eLesson lesson) {
    const auto tutorial = TutorialManager::Instance();
    // CanStartContextual still decides whether the lesson is due, so calling this on every focus
    // does not by itself repeat a lesson.
    if (!tutorial || tutorial->IsActive() || !tutorial->CanStartContextual(lesson)) return false;
    tutorial->StartLesson(lesson, false);
    return true;
}

/// Once a stadium match has brought a crate, and only where the hub shows the crate slots.
bool GameHUBScreen::TryStartCratesTutorial() {
    if (StadiumsModeParams::Instance()->m_globalConfig.m_hideCratesOnGameHub) return false;
    const auto& crates = PlayerData::GetStadiumsModeData()->Crates;
    // A slot can be null or hold a crate without an id, and both count as empty.
    if (std::ranges::none_of(crates, [](const auto& crate) { return crate && !crate->Id.empty(); })) return false;
    return TryStartDirectly(PlayerTutorial::eLesson::OpenCrate);
}

bool GameHUBScreen::TryStartQuickTradeTutorial() {
    const auto lesson = PlayerTutorial::eLesson::QuickTradeMarketplaceHighlight;
    // Needs quick trading switched on in the market's parameters as well as the market unlocked
    // for the player. It is also run as the callback of the market messages, so every condition is
    // tested again at that moment, including the hub's focus.
    return MarketplaceParams::Instance()->GetQuickTradeUnlocked() &&
           TryStartTutorial(eUnlockableFeature::Marketplace, lesson);
}

/// Introduces the market once, by its lesson, then says once what its selling and trading do, and then teaches its
/// quick trade.
bool GameHUBScreen::TryStartMarketplaceTutorial() {
    using eLesson = PlayerTutorial::eLesson;
    const auto tutorial = TutorialManager::Instance();
    if (!tutorial || tutorial->IsActive() ||
        !PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Marketplace))
        return false;
    // Read before the lesson below is started, so that starting it cannot change which message
    // this call chooses.
    const bool seen = KW::PerPlayerPrefs::HasKey(kSeenMarketKey) || tutorial->IsLessonDone(eLesson::GameHubMarketplace);
    // Starting the lesson does not end the method, and the messages below are still considered in
    // the same call.
    if (tutorial->CanStartContextual(eLesson::GameHubMarketplace))
        tutorial->StartLesson(eLesson::GameHubMarketplace, false);

    const auto params = MarketplaceParams::Instance();
    const bool canSell = params->GetQuickSellUnlocked();
    const bool canTrade = params->GetQuickTradeUnlocked();
    // Passed to the messages that mention trading, so the quick trade lesson is tried only after
    // the player has answered them. Its result is not needed by then.
    const Callback<> thenTrade{this, [this] { TryStartQuickTradeTutorial(); }};
    // Shows one message and returns true, so that "return tell(...)" also ends the search in
    // ManageTutorials.
    const auto tell = [](const char* message, Callback<> then = {}) {
        MessageDialog::Show(message, "TEXT_OK", std::move(then));
        return true;
    };
    // The first explanation covers the market together with whatever is open at the time. The keys
    // are set for just those parts. If only selling is open, the trading key stays unset, and a
    // later call can explain trading by itself.
    if (!seen && params->m_enableListingsTutorial) {
        if (canSell) KW::PerPlayerPrefs::SetInt(kSeenSellingKey, 1);
        if (canTrade) KW::PerPlayerPrefs::SetInt(kSeenTradingKey, 1);
        if (canSell && canTrade) return tell("TEXT_MarketplaceWithQuickSellAndQuickTradeTutorialPopupText", thenTrade);
        if (canTrade) return tell("TEXT_MarketplaceWithQuickTradeTutorialPopupText", thenTrade);
        if (canSell) return tell("TEXT_MarketplaceWithQuickSellTutorialPopupText");
        return tell("TEXT_MarketplaceTutorialPopupText");
    }
    // Reached when the market is already known or its listings tutorial is switched off. Selling
    // that opened since then is explained once, together with trading if that is open too.
    if (canSell && !KW::PerPlayerPrefs::HasKey(kSeenSellingKey)) {
        KW::PerPlayerPrefs::SetInt(kSeenSellingKey, 1);
        if (!canTrade) return tell("TEXT_MarketplaceSellingTutorialPopupTextV2");
        // Set because the combined message explains trading as well. Otherwise the next branch
        // would explain it again on a later focus.
        KW::PerPlayerPrefs::SetInt(kSeenTradingKey, 1);
        return tell("TEXT_MarketplaceSellingAndTradingTutorialPopupTextV2", thenTrade);
    }
    // Reached with trading unexplained when selling is closed or was explained earlier.
    if (canTrade && !KW::PerPlayerPrefs::HasKey(kSeenTradingKey)) {
        KW::PerPlayerPrefs::SetInt(kSeenTradingKey, 1);
        return tell("TEXT_MarketplaceTradingTutorialPopupText", thenTrade);
    }
    // With nothing left to explain, the quick trade lesson is tried directly.
    return TryStartQuickTradeTutorial();
}

/// Until the player has collected a rookie task, a finished one is pointed out.
bool GameHUBScreen::TryStartForceCollectFtueTask() {
    const auto tutorial = TutorialManager::Instance();
    const auto lesson = PlayerTutorial::eLesson::ForceCollectFtueTask;
    if (!tutorial || !PlayerData::Instance()->IsFeatureUnlockedWaitForTutorial(eUnlockableFeature::PowerPass))
        return false;
    const auto& tasks = PlayerData::GetAccountStats()->m_ftueTasks->Tasks();
    // Two finished tasks with none collected start the lesson. Once a single task has been
    // collected it no longer starts, however many others are waiting.
    const bool anyWaiting = std::ranges::any_of(tasks, [](const auto& task) { return task->CanCollect(); });
    const bool anyCollected = std::ranges::any_of(tasks, [](const auto& task) { return task->IsCollected(); });
    if (!anyWaiting || anyCollected || !tutorial->CanStartContextual(lesson)) return false;
    tutorial->StartLesson(lesson, false);
    return true;
}

void GameHUBScreen::MarkMarketExplained() {
    // With all three keys set, TryStartMarketplaceTutorial takes the market as seen and has no
    // message left to show. The quick trade lesson does not depend on these keys and can still
    // start.
    for (const char* key : {kSeenMarketKey, kSeenSellingKey, kSeenTradingKey}) KW::PerPlayerPrefs::SetInt(key, 1);
    // A start that follows at once finds them too, whether or not a level was loaded in between.
    KW::PerPlayerPrefs::Save();
}

bool GameHUBScreen::TryStartRewardedPackTutorial() {
    const auto tutorial = TutorialManager::Instance();
    // A lesson that the player's record counts as done is not taught; this one never becomes done by itself.
    const auto lesson = PlayerTutorial::eLesson::CollectRewardedPacksRepeatable;
    // Because this lesson stays open, it can start again on any later focus for as long as a
    // suitable pack is found.
    if (!tutorial || tutorial->IsActive() || tutorial->IsLessonDone(lesson)) return false;
    const Ref<RewardedPackData> pack = PlayerData::GetPacksData()->GetSuitableRewardTutorialPack();
    if (!pack) return false;
    // Set before the lesson starts, so that its first step already finds the pack it is about.
    tutorial->TriggeringRewardedPack = pack;
    tutorial->StartLesson(lesson, false);
    return true;
}

Routine GameHUBScreen::CheckCratesPeriodically() {
    while (IsActiveAndEnabled()) {
        // Waits before the first check, because OnScreenActivated has just sent one.
        co_await WaitSeconds(kCrateCheckSeconds);
        // The player data can disappear during the wait, so it is tested again each time. The
        // server is asked only while a crate is unlocking, so a hub with none sends no periodic
        // requests.
        if (PlayerData::Instance() && IsCrateUnlocking()) CheckUnlockingCrate();
    }
}

void GameHUBScreen::CheckAndShowStadiumPostMatch() {
    const auto postMatch = StadiumPostMatchManager::Instance();
    if (!postMatch->HasPendingPostMatch()) return;
    if (m_postMatchUI) {
        // The panel receives a pointer to the manager's own record, not a copy. The record
        // therefore has to stay as it is while the panel shows it, and OnScreenDisabled clears it
        // only once it is marked as shown.
        m_postMatchUI->ShowPostMatchRewards(&postMatch->PostGameData());
    } else {
        // Without a panel the result is only logged, and it stays pending.
        postMatch->PostGameData().LogDebugInfo();
    }
}

void GameHUBScreen::DebugTestPostMatchUI() { ShowTestPostMatch(true); }

void GameHUBScreen::DebugTestPostMatchUINoCrate() { ShowTestPostMatch(false); }

void GameHUBScreen::ShowTestPostMatch(bool withCrate) {
    const auto& stadiums = StadiumsModeParams::Instance()->m_stadiums;
    StadiumMatchPostGameData& record = StadiumPostMatchManager::Instance()->PostGameData();
    // Resets the shared record first, so that no crate from an earlier result is left in the
    // variant without one.
    record.Clear();
    record.HasPendingPostMatch = true;
    // Uses the second configured stadium. The fixed id stands in when fewer than two are
    // configured.
    record.StadiumId = stadiums.size() > 1 ? stadiums[1].m_id : "stadium_2";
    record.Won = true;
    record.CashWon = 400;
    record.PlayerScore = 21;
    record.OpponentScore = 14;
    record.TrophyChange = 10;
    if (withCrate) {
        record.HasCrateReward = true;
        // For "stadium_2" this gives "stadium_2_silver".
        record.CrateId = record.StadiumId + "_silver";
        record.CrateIndex = 0;
        record.LogDebugInfo();
    }
    if (!m_postMatchUI)
        return KW::Debug::LogError("[GameHubScreen] StadiumPostMatchUI component not set! Cannot show test UI.");
    // The rewards play over the stadiums, which the hub shows for them if it shows its home.
    if (m_view != eView::Stadiums && IsActiveAndEnabled())
        FEFlowController::Instance()->SendFlowEvent("ON_STADIUMS_HUB", GetComponent<FEScreen>()->StackName());
    m_postMatchUI->ShowPostMatchRewards(&record);
}

void GameHUBScreen::UnlockFeature(eUnlockableFeature feature) {
    // An unexpected feature is reported but still handled like the others below.
    if (std::ranges::find(kUnlockableFeatures, feature) == kUnlockableFeatures.end())
        KW::Debug::LogError("Trying to unlock unexpected feature " + EnumName(feature));
    // Shows the unlocking on the hub now, and then records that the player has seen it.
    SetFeatureUnlockState(feature, "new_unlocked");
    PlayerData::SetHasSeenFeatureUnlocked(feature);
}

void GameHUBScreen::SetFeatureUnlockState(eUnlockableFeature feature, const std::string& state) {
    // Builds the variable's name from the enum's: Training becomes "training_unlock_state" and
    // PowerPass "powerpass_unlock_state". Renaming an enumerator therefore changes the name that
    // the screen has to bind.
    m_dd->SetVariable(ToLower(EnumName(feature)) + "_unlock_state", state);
}

void GameHUBScreen::OnPlayNow() {
    LogHubButton("play_button");
    Send("ON_MODE_SELECT");
}

void GameHUBScreen::OnEditTeam() {
    LogHubButton("my_team");
    Send("ON_EDIT_TEAM", Make<DefaultEditTeamScreenStateData>());
}

void GameHUBScreen::OpenShop() {
    LogHubButton("shop");
    ShopScreen::InitScreen("");
    // The shop is pushed as a flow of its own onto the topmost stack, so it opens over whatever is
    // showing there. The league, by contrast, is pushed onto the hub's own stack.
    FEFlowController::Instance()->PushFlowFsm("Shop", "ON_SHOP", Navigation::TopStackName(), nullptr,
                                              {this, [](auto...) {}});
}

void GameHUBScreen::OnEventsClicked() {
    LogHubButton("events");
    Send("ON_EVENTS");
}

void GameHUBScreen::OnLiveHub() {
    // The gate comes before the log, so a press on the locked button is not recorded as a visit.
    // OnTraining does the same, while the clan, crafting, events, quests, crates and marketplace
    // buttons log the press first and count locked ones too.
    if (!RequireUnlocked(PowerPass, "TEXT_TrophiesXTooLowForProgram")) return;
    LogHubButton("pass");
    Send("ON_LIVEHUB", Make<LiveHubStateData>(eLiveHubTab::None));
}

void GameHUBScreen::OnLeague() {
    LogHubButton("leagues");
    FEFlowController::Instance()->PushFlowFsm("TieredLeague_Child", "ON_DIALOG", GetComponent<FEScreen>()->StackName());
}

void GameHUBScreen::OnClan() {
    LogHubButton("squads");
    // The text key is for the locked case. No event is sent then, and the player stays on the hub.
    if (RequireUnlocked(Clan, "TEXT_ClanLockedNeedXTrophies")) Send("ON_CLAN");
}

void GameHUBScreen::OnCrafting() {
    LogHubButton("crafting");
    if (RequireUnlocked(Crafting, "TEXT_CraftingLockedNeedXTrophies")) Send("ON_CRAFTING", Make<CraftingStateData>());
}

void GameHUBScreen::OnEvents() {
    LogHubButton("events");
    if (RequireUnlocked(Events, "TEXT_EventsLockedNeedXTrophies")) Send("ON_EVENT_SELECT", Make<EventsStateData>());
}

void GameHUBScreen::OnTraining() {
    if (!RequireUnlocked(Training, "TEXT_TrainingLockedNeedXTrophies", true)) return;
    LogHubButton("training");
    // Tracked only after the gate, so the training flow begins with players who really go in.
    TrainingFlowTracker::TrackEnteredTraining();
    Send("ON_TRAINING_CAMP", Make<TrainPlayerStateData>());
}

void GameHUBScreen::OnQuests() {
    LogHubButton("quests");
    if (RequireUnlocked(PowerPass, "TEXT_PowerPassLockedNeedXTrophies")) Send("ON_LIVEHUBFTUE");
}

void GameHUBScreen::OnCrates() {
    LogHubButton("chest_slots");
    if (RequireUnlocked(Crates, "TEXT_CratesLockedGoToStadium")) Send("ON_STADIUM_CRATES");
}

void GameHUBScreen::OpenInventoryScreen() {
    LogHubButton("marketplace_inventory");
    // The inventory and the market open through the same event and differ only in the tab they
    // start on. The event goes to the hub's own stack.
    FEFlowController::Instance()->SendFlowEvent("ON_INVENTORY_MARKETPLACE", GetComponent<FEScreen>()->StackName(),
                                                InventoryPayload(InventoryScreenEnums::eTab::Inventory));
}

void GameHUBScreen::OpenMarketplaceScreen() {
    LogHubButton("marketplace");
    // Unlike the inventory, the market is gated, and the gate comes before the tracker so that
    // only real openings are reported.
    if (!RequireUnlocked(Marketplace, "TEXT_MarketplaceLockedNeedXTrophies")) return;
    if (const auto tracker = InGameMarketplaceTracker::Instance())
        tracker->OnMarketplaceOpened("game_hub_page", InGameMarketplaceTracker::eFlowType::marketplace);
    FEFlowController::Instance()->SendFlowEvent("ON_INVENTORY_MARKETPLACE", GetComponent<FEScreen>()->StackName(),
                                                InventoryPayload(InventoryScreenEnums::eTab::Listings));
}

/// Fills the hub with one of its views, for the flow state that shows it.
class ShowGameHubView final : public GraphAction {
public:
    static void Describe(Type<ShowGameHubView>& type) { type.Field("m_view", &ShowGameHubView::m_view); }

private:
    void OnEnter() override {
        // The hub may not be on screen when the flow enters this state, and then there is no view
        // to change.
        if (const auto hub = FEScreenManager::Instance()->GetComponentOnScreen<GameHUBScreen>("GameHUBScreen", false))
            hub->ShowView(m_view);
        // Finishes in either case, so that a missing hub does not hold up the flow state.
        Finish();
    }

    GameHUBScreen::eView m_view = GameHUBScreen::eView::Home;
};
ENGINE_REGISTER(ShowGameHubView);

}  // namespace Brim
