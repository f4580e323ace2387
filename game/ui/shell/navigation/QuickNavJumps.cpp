// Where each button of the quick navigation leads.

#include "engine/core/Time.h"
#include "framework/core/Breadcrumbs.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/TradeTrackers.h"
#include "game/app/analytics/TrainingFlowTracker.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/TutorialParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/programs/RewardCalender.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/ui/inventory/MarketplaceInventoryScreenController.h"
#include "game/ui/inventory/MarketplaceStateData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/hub/MessageOfTheDay.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shell/payloads/ScreenStateData.h"
#include "game/ui/shell/settings/SettingsScreen.h"
#include "game/ui/shell/widgets/PlayerResourceWidget.h"
#include "game/ui/shop/ShopScreen.h"
#include "game/ui/shop/programs/ProgramScreen.h"
#include "game/ui/training/TrainPlayerStateData.h"

namespace Brim {

using namespace Engine;

namespace {

// Turns each click in the quick navigation into a pushed flow. Plain buttons go through JumpTo,
// which notes the current stack, wraps the push in a Jump and gives it to ExecuteFlow; that logs
// the click, asks the pre-checks and then runs the jump or hands it to a waiting handler. Buttons
// that must explain a refusal test their condition inside the jump or bring their own check.
// Because a handler may hold a jump back, jumps capture the stack and arguments by value.
// m_shopTab, m_programTab and m_mostRecentlyPlayedEvent carry choices made elsewhere into the
// jumps.
bool IsUnlocked(eUnlockableFeature feature) { return PlayerData::Instance()->IsFeatureUnlocked(feature); }

/// Says what crafting needs, and answers false. The crafting buttons ask nothing else, so a locked one is not dropped
/// without a word.
bool SayCraftingLocked() {
    // The crafting checks call this behind HasUnlockedCrafting() ||, so it runs only while
    // crafting is locked.
    return Navigation::RequireUnlocked(eUnlockableFeature::Crafting, "TEXT_CraftingLockedNeedXTrophies");
}

bool HasCompletedFtue() { return !PlayerData::GetFtueTaskData()->ShowFtuePass(); }

// Once the first pass is completed, the answer is Tasks if its tasks and reward road are done and
// the season has new tasks, and None otherwise. During the first pass, finished tasks lead to
// FtueRewards, or to None when the road is done as well. While tasks remain, an uncollected reward
// goes before them.
eLiveHubTab MostUrgentPassTab() {
    using enum eLiveHubTab;
    const auto firstPass = PlayerData::GetFtueTaskData();
    const bool tasksDone = PlayerData::GetAccountStats()->m_ftueTasks->AllTasksComplete();
    // The last reward stands for the whole road: with 10 rewards, index 9 is asked.
    const bool roadDone = firstPass->IsCollectedReward(TutorialParams::Instance()->m_ftueRewardRoad.Count() - 1);
    if (HasCompletedFtue())
        return tasksDone && roadDone && PlayerData::GetSeasonalProgramData()->HasNewTasks() ? Tasks : None;
    if (tasksDone) return roadDone ? None : FtueRewards;
    return !roadDone && firstPass->HasUncollectedReward() ? FtueRewards : FtueTasks;
}

/// The event of the mode being played, when that mode is an event: a mode opened over an event plays with its own
/// lineup.
Ref<LeagueEventStateData> ModeEvent() {
    // Gives null when the mode's data is not that of a league event, so the result needs a test
    // before use.
    return KW::Frontend::FEFlowController::Instance()
        ->FindFlowStateData<GameModeStateData>()
        .As<LeagueEventStateData>();
}

}  // namespace

// The click is logged before the checks are asked, so refused clicks appear in the logs too. The
// checks run at once, within this call, but the jump may outlive it if a handler keeps it.
void QuickNav::ExecuteFlow(const std::string& logEvent, const PreChecks& preExecutables, const Jump& postExecute) {
    KW::Breadcrumbs::Add({logEvent, "quicknav", eLogLevel::Info});
    if (ClientTweakParams::Instance()->m_loggingTweaks.m_logQuicknav) {
        const auto timeSinceOpen = static_cast<float>(Time::RealtimeSinceStartup() - m_openTime);
        KW::CoreAnalytics::Log("quicknav", {{"nav_event", logEvent}, {"time_since_open", timeSinceOpen}},
                               KW::CoreAnalytics::ELASTICSEARCH);
    }
    Navigation::Log("quicknav", "quicknav", logEvent);
    bool isAllowed = true;
    // Each is asked, whatever the others answer: the first closes the panel.
    for (const PreCheck& check : preExecutables) isAllowed = check() && isAllowed;
    if (!isAllowed) return;
    // Taken first, since the screen that the jump opens may install its own.
    if (const Callback<Jump> handler = std::exchange(m_executeEventBeforeQuickNav, {})) {
        // The handler receives the jump in place of its being run, and so decides whether and when
        // it happens. It serves one allowed click; a refused click returns earlier and leaves it
        // installed.
        handler(postExecute);
    } else {
        postExecute();
    }
}

// Close comes first, so the panel is told to close even if a later check refuses the jump. The
// answer of Close counts as well: false stops the jump like any other refusal.
QuickNav::PreChecks QuickNav::GetDefaultPreExecutables() {
    return {[this] { return Close(); }, [this] { return IsQuickNavActive(); }};
}

// The button's own checks go after the defaults. The events button, for example, asks Close,
// IsQuickNavActive and then HasUnlockedEvents.
QuickNav::PreChecks QuickNav::DefaultsThen(std::initializer_list<PreCheck> checks) {
    PreChecks all = GetDefaultPreExecutables();
    all.insert(all.end(), checks);
    return all;
}

bool QuickNav::HasUnlockedEvents() const { return IsUnlocked(eUnlockableFeature::Events); }

bool QuickNav::HasUnlockedCrafting() const { return IsUnlocked(eUnlockableFeature::Crafting); }

bool QuickNav::HasUnlockedLiveHub() const { return IsUnlocked(eUnlockableFeature::PowerPass); }

// Has its own query in PlayerData, unlike the features above, which are looked up by their
// eUnlockableFeature value.
bool QuickNav::HasUnlockedProgram() const { return PlayerData::Instance()->IsProgramFeatureUnlocked(); }

// Counts a screen as being left while it is in transition or still on either of the manager's
// stacks, so it turns false only when all three questions do.
bool QuickNav::IsTransitioningFrom(const std::string& screenName) {
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    return screens->IsTransitioning(screenName) || screens->IsScreenOnDirtyStack(screenName) ||
           screens->IsScreenOnStack(screenName, false);
}

// The stack is passed in rather than read here, so that callers can fix it at the time of the
// click.
void QuickNav::Push(const std::string& flow, const std::string& enterEvent, const std::string& stack,
                    const Payload& payload) {
    // The flow underneath is not to take the feature's exit for an event of its own.
    KW::Frontend::FEFlowController::Instance()->PushFlowFsm(flow, enterEvent, stack, payload, {this, [](auto...) {}});
}

// The first argument is only the name for the logs; the flow and its enter event decide where the
// click leads. The checks are copied into a list of their own and used before this call returns,
// so a temporary list is enough.
void QuickNav::JumpTo(const std::string& logEvent, const std::string& flow, const std::string& enterEvent,
                      const PayloadFactory& payload, std::initializer_list<PreCheck> checks) {
    // Read before ExecuteFlow, because closing the panel or a waiting handler may change which
    // stack is on top.
    const std::string stack = Navigation::TopStackName();
    // The payload is built when the jump runs, not at the click, so it reflects the player's data
    // at that moment and is never built for a refused jump. Without a factory the flow gets null.
    ExecuteFlow(logEvent, DefaultsThen(checks),
                {this, [=, this] { Push(flow, enterEvent, stack, payload ? payload() : nullptr); }});
}

void QuickNav::OnHomeClicked() { JumpTo("Home", "Frontend", "ON_HOME"); }

// Chooses the lineup to edit, with an event before the program and the default last. OnTeamClicked
// relies on the conditions behind each name when it builds the payload, so the two must change
// together.
std::string QuickNav::GetTeamState() const {
    const auto flow = KW::Frontend::FEFlowController::Instance();
    if (const auto event = ModeEvent(); event && event->CanBeEdited()) {
        const auto league = PlayerData::GetEventsData()->GetLeagueData(event->EventID());
        // An event whose matches have all been played falls through to the next choices. One
        // without league data still counts as an event.
        if (!league || league->GetFuelState() != EventFuel::eFuelState::AllMatchesPlayed) return "Event";
    }
    const auto program = flow->FindFlowStateData<ProgramStateData>();
    const auto seasonal = PlayerData::GetSeasonalProgramData();
    // The saga map may be null, so it is tested before its node is asked.
    if (program && program->m_programId == seasonal->ProgramId() && seasonal->SagaMap() &&
        seasonal->SagaMap()->IsActiveTeamSectionNodeComplete())
        return "Program";
    return "Default";
}

// False while a team editor is already on the top stack, which keeps the team button from opening
// a second one over it.
bool QuickNav::ShouldShowTeam() const {
    const auto flow = KW::Frontend::FEFlowController::Instance();
    return !flow->FindFlowStateDataOnStack<EditTeamScreenStateData>(Navigation::TopStackName());
}

void QuickNav::OnTeamClicked() {
    const Jump jump{this, [this] {
                        Ref<EditTeamScreenStateData> payload;
                        // Determined inside the jump, so it describes the flow at the time of the
                        // push rather than at the click.
                        const std::string state = GetTeamState();
                        const auto flow = KW::Frontend::FEFlowController::Instance();
                        if (state == "Event") {
                            // ModeEvent can be used without a test here, since GetTeamState
                            // answers "Event" only when it found one. The same holds for the
                            // program's data in the next branch.
                            payload = Make<EventEditTeamScreenStateData>(ModeEvent()->EventID());
                        } else if (state == "Program") {
                            payload = Make<ProgramSagaMapEditTeamScreenStateData>(
                                flow->FindFlowStateData<ProgramStateData>()->m_programId);
                        } else {
                            payload = Make<DefaultEditTeamScreenStateData>();
                        }
                        // An entry lineup goes back to its mode's screens once edited.
                        flow->PushFlowFsm(state == "Default" ? "EditTeam" : "LeagueEventEditTeam", "ON_ENTER",
                                          Navigation::TopStackName(), payload);
                    }};
    ExecuteFlow("Team", DefaultsThen({[this] { return ShouldShowTeam(); }}), jump);
}

void QuickNav::OnModeSelectClicked() { JumpTo("ModeSelect", "ModeSelect", "ON_ENTER"); }

void QuickNav::OnQuickPlayClicked() {
    JumpTo("Event", "QuickMatch", "ON_ENTER", [] { return Make<QuickMatchStateData>(); });
}

// Takes the campaign's current arena, not the one in the last played record.
void QuickNav::OnCampaignClicked() {
    JumpTo("Campaign", "Campaign", "ON_RESUME",
           [] { return Make<CampaignStateData>(PlayerData::GetCampaignData()->ArenaId()); });
}

void QuickNav::OnProgramArenaClicked() {
    const auto payload = [] {
        return Make<CampaignStateData>(PlayerData::GetCampaignData()->ProgramArena().ArenaId());
    };
    JumpTo("Event", "ProgramArena", "ON_PROGRAM_ARENA", payload, {[this] { return HasUnlockedProgram(); }});
}

// Two unlocks are needed, the program's and the saga's. Either one refuses without a message,
// after the panel has been told to close.
void QuickNav::OnProgramSagaClicked() {
    const auto payload = [] { return Make<ProgramStateData>(PlayerData::GetSeasonalProgramData()->ProgramId()); };
    JumpTo("ProgramActivity", "ProgramActivity", "ON_ENTER_PROGRAM_SAGA", payload,
           {[this] { return HasUnlockedProgram(); }, [] { return PlayerData::Instance()->IsProgramSagaUnlocked(); }});
}

void QuickNav::OnLeagueClicked() { JumpTo("League", "TieredLeague_Child", "ON_DIALOG"); }

void QuickNav::OnEventClicked() {
    // Leaves before ExecuteFlow, so without an event the click is neither logged nor closes the
    // panel.
    if (!m_mostRecentlyPlayedEvent) return;
    // The jump holds its own reference, so a later change of m_mostRecentlyPlayedEvent does not
    // redirect it.
    const auto payload = [event = m_mostRecentlyPlayedEvent] { return Make<LeagueEventStateData>(event); };
    JumpTo("Event", "LeagueEvent", "ON_ENTER", payload, {[this] { return HasUnlockedEvents(); }});
}

// The lock is tested inside the jump instead of among the checks. A locked feature is thus
// reported through RequireUnlocked after the panel has been told to close, and only if the default
// checks allowed the click.
void QuickNav::OnEventsClicked() {
    const auto jump = [this, stack = Navigation::TopStackName()] {
        if (Navigation::RequireUnlocked(eUnlockableFeature::Events, "TEXT_EventsLockedNeedXTrophies"))
            Push("EventsSelect", "ON_ENTER", stack, Make<EventsStateData>());
    };
    ExecuteFlow("Event", GetDefaultPreExecutables(), {this, jump});
}

void QuickNav::OnTrainingGroundClicked() {
    const auto jump = [this, stack = Navigation::TopStackName()] {
        if (!Navigation::RequireUnlocked(eUnlockableFeature::Training, "TEXT_TrainingLockedNeedXTrophies", true))
            return;
        // Comes after the lock test, so that a locked click is not counted as entered training.
        TrainingFlowTracker::TrackEnteredTraining();
        Push("TrainPlayer", "ON_ENTER", stack, Make<TrainPlayerStateData>());
    };
    ExecuteFlow("TrainingGround", GetDefaultPreExecutables(), {this, jump});
}

void QuickNav::OnAchievementsClicked() { JumpTo("Achievements", "Achievements", "ON_ENTER"); }

void QuickNav::OnProfileClicked() {
    Navigation::Log("button", Navigation::IsGameHubActive() ? "game_hub" : "quicknav", "account");
    // The tab has to be chosen before the jump, because the Settings flow is pushed without a
    // payload that could name it.
    SettingsScreen::InitScreen(SettingsScreen::eTabs::Profile);
    JumpTo("Profile", "Settings", "ON_ENTER");
}

// Opens the same Profile tab as OnProfileClicked; the two differ only in what they log.
void QuickNav::OnXPRoadClicked() {
    Navigation::Log("button", Navigation::IsGameHubActive() ? "game_hub" : "quicknav", "XPRoad");
    SettingsScreen::InitScreen(SettingsScreen::eTabs::Profile);
    JumpTo("XPRoad", "Settings", "ON_ENTER");
}

void QuickNav::OnInboxClicked() { JumpTo("Inbox", "Inbox", "ON_ENTER"); }

void QuickNav::OnClansClicked() { JumpTo("Clan", "Clan", "ON_ENTER"); }

void QuickNav::OnStadiumCrateSlotsClicked() { JumpTo("TrainingGround", "StadiumCratesSlot", "ON_ENTER"); }

// Takes no tab of its own: a caller that wants one leaves it in m_shopTab first, and JumpToShop
// picks it up when the jump runs.
void QuickNav::OnShopClicked() {
    const std::string stack = Navigation::TopStackName();
    ExecuteFlow("Shop", GetDefaultPreExecutables(), {this, [this, stack] { JumpToShop(stack); }});
}

void QuickNav::JumpToShop(const std::string& stack) {
    // Takes the tab and clears it in one step, so that a later plain click on the shop does not
    // reopen this one.
    const std::string tab = std::exchange(m_shopTab, {});
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    // A shop that is already on screen and settled only changes its tab, without a second Shop
    // flow. During a transition the code takes the push below instead.
    if (screens->IsAtScreen("ShopScreen") && !screens->IsTransitioning()) {
        ShopScreen& shop = *ShopScreen::Instance();
        shop.OnTabClicked(tab.empty() ? shop.GetTabOrDefault(nullptr) : tab);
        return;
    }
    // Has to precede the push, which carries no payload and so cannot pass the tab itself.
    ShopScreen::InitScreen(tab);
    Push("Shop", "ON_SHOP", stack, nullptr);
}

void QuickNav::OnExchangeStoreClicked() { JumpTo("ExchangeStore", "ExchangeStore", "ON_ENTER"); }

void QuickNav::OnShopCoins() { OnShopForResource("cash", "coins"); }

void QuickNav::OnShopGems() { OnShopForResource("gems", "gems"); }

void QuickNav::OnShopCredits() { OnShopForResource("credits", ""); }

// A widget that no longer exists is ignored. Otherwise the name of its resource type serves as the
// shop tab, so the names of that enum and the tabs must agree.
void QuickNav::OnShopForPlayerResourceWidget(const Handle<PlayerResourceWidget>& widget) {
    if (widget) OnShopForResource(EnumName(widget->ResourceType()), "");
}

// The tab must be stored before OnShopClicked, as the jump may run within that call. The hub
// button is logged only when the click came from the game hub and a destination was given.
void QuickNav::OnShopForResource(const std::string& tab, const std::string& logDestination) {
    m_shopTab = tab;
    if (!logDestination.empty() && Navigation::IsGameHubActive()) Navigation::LogHubButton(logDestination);
    OnShopClicked();
}

void QuickNav::OnChainedOfferClicked() {
    if (Navigation::IsGameHubActive()) Navigation::LogHubButton("chest_offer");
    JumpTo("ChainedOffers", "ChainedOffers", "ON_ENTER");
}

void QuickNav::OnCalendarClicked() {
    const auto jump = [this, stack = Navigation::TopStackName()] {
        // Asked within the jump, so the dialog appears after the panel has been told to close,
        // instead of the click being dropped in silence.
        if (!PlayerData::GetRewardCalender()->IsEnabled())
            return MessageDialog::Show("TEXT_NoCalenderActive", "TEXT_Ok");
        Push("RewardCalendar", "ON_ENTER", stack, nullptr);
    };
    ExecuteFlow("Calendar", GetDefaultPreExecutables(), {this, jump});
}

// Passes no checks at all, so the panel stays open until the jump closes it after the push. With
// no messages to show, the dialog appears and the panel is left as it is.
void QuickNav::OnMessageOfTheDayClicked() {
    const auto jump = [this, stack = Navigation::TopStackName()] {
        MessageOfTheDayScreen::Messages messages = PlayerData::GetPlayerMessageOfTheDayData()->GetAllMessages();
        if (messages.empty()) return MessageDialog::Show("TEXT_NoMessagesToShow", "TEXT_Ok");
        // Moves the messages into the screen's setup ahead of the push; the local list must not be
        // read after this.
        MessageOfTheDayScreen::InitScreen(std::move(messages));
        Push("MessageOfTheDay", "ON_ENTER", stack, nullptr);
        Close();
    };
    ExecuteFlow("MOTD", {}, {this, jump});
}

// Leaves out the default checks, so a locked click or one without events shows its message and
// leaves the panel open. Only a jump that really pushes the flow closes it, as its last step.
void QuickNav::JumpToCrafting(const std::string& enterEvent, const std::string& craftingEventId) {
    const auto jump = [=, this, stack = Navigation::TopStackName()] {
        if (!PlayerData::GetCraftingData()->HasEvents())
            return MessageDialog::Show("TEXT_NoCraftingEventsActive", "TEXT_Ok");
        Push("Crafting", enterEvent, stack, Make<CraftingStateData>(craftingEventId));
        Close();
    };
    ExecuteFlow("Crafting", {[this] { return HasUnlockedCrafting() || SayCraftingLocked(); }}, {this, jump});
}

void QuickNav::OnCraftingClicked() { JumpToCrafting("ON_ENTER", ""); }

void QuickNav::OnCraftingRecipeClicked() {
    // The event comes from the badge check and may be null, in which case the click does nothing.
    // Its id is copied into the jump, so a later badge update does not change the target.
    if (m_badges.m_craftingEvent) JumpToCrafting("ON_VIEW_RECIPE", m_badges.m_craftingEvent->Id);
}

// None asks for the most urgent tab, worked out when the jump runs. MostUrgentPassTab may itself
// answer None, which is then passed on to the hub as it is.
void QuickNav::OnSeasonProgramClicked(eLiveHubTab tab) {
    const auto payload = [tab] { return Make<LiveHubStateData>(tab == eLiveHubTab::None ? MostUrgentPassTab() : tab); };
    JumpTo("Program", "LiveHub", "ON_ENTER", payload, {[this] { return HasUnlockedLiveHub(); }});
}

void QuickNav::OnSeasonProgramCraftingClicked() {
    // As the crafting button, into the season's own screen of recipes. The tab is handed over only by a jump that
    // runs, so that a cancelled one leaves no tab for a later opening.
    const auto jump = [this, stack = Navigation::TopStackName()] {
        if (!PlayerData::GetCraftingData()->HasEvents())
            return MessageDialog::Show("TEXT_NoCraftingEventsActive", "TEXT_Ok");
        ProgramScreen::g_overrideOpeningTab = m_programTab;
        Push("ProgramHub", "ON_ENTER", stack, nullptr);
        Close();
    };
    ExecuteFlow("Crafting", {[this] { return HasUnlockedCrafting() || SayCraftingLocked(); }}, {this, jump});
}

// Names the tab outright, so the urgency rules are not consulted even if a reward is waiting.
void QuickNav::OnTaskClicked() {
    OnSeasonProgramClicked(HasCompletedFtue() ? eLiveHubTab::Tasks : eLiveHubTab::FtueTasks);
}

void QuickNav::OnPowerPassRewards() {
    using enum eLiveHubTab;
    // With the tweak on, None is passed and MostUrgentPassTab decides. A first pass with tasks
    // left and no reward waiting then opens FtueTasks, where the tweak off would open FtueRewards.
    const bool leavesChoice = ClientTweakParams::Instance()->m_quickNavTweaks.m_useOldPowerPassLogic;
    const eLiveHubTab rewards = HasCompletedFtue() ? SeasonRewards : FtueRewards;
    OnSeasonProgramClicked(leavesChoice ? None : rewards);
}

// Shares the InventoryMarketplace flow with the marketplace button; the tab in the payload is what
// tells them apart.
void QuickNav::OnInventoryClicked() {
    JumpTo("Inventory", "InventoryMarketplace", "ON_ENTER", [] {
        return Make<MarketplaceStateData>(Make<MarketplaceInventoryScreenController>(),
                                          InventoryScreenEnums::eTab::Inventory);
    });
}

void QuickNav::OnMarketplaceClicked() {
    // Told at the click itself, ahead of the checks and the lock test, so it also hears of clicks
    // that open nothing. The tracker may be absent.
    if (const auto tracker = InGameMarketplaceTracker::Instance())
        tracker->OnMarketplaceOpened("quicknav", InGameMarketplaceTracker::eFlowType::marketplace);
    const auto jump = [this, stack = Navigation::TopStackName()] {
        // Tested in the jump, as for events and training, so that a locked marketplace is answered
        // through RequireUnlocked and nothing is pushed.
        if (!Navigation::RequireUnlocked(eUnlockableFeature::Marketplace, "TEXT_MarketplaceLockedNeedXTrophies"))
            return;
        Push("InventoryMarketplace", "ON_ENTER", stack,
             Make<MarketplaceStateData>(Make<MarketplaceInventoryScreenController>(),
                                        InventoryScreenEnums::eTab::Listings));
    };
    ExecuteFlow("Marketplace", GetDefaultPreExecutables(), {this, jump});
}

}  // namespace Brim
