// The screen of one event league: its tabs (play, leaderboard, rewards, win bonuses, information), the player's
// standing and fuel, the five opponents to pick from while it runs, and its prize once it is over.

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/Assert.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/GameManager.h"
#include "game/app/analytics/match/PvpMatchTracker.h"
#include "game/app/live/PhotonManager.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/events/EventDefinition.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/EventFuelData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/mail/MailRequests.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/modes/LastPlayedMode.h"
#include "game/ui/modes/events/EventPages.h"
#include "game/ui/modes/events/EventRewardProgressWidget.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/EditTeamStateData.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using KW::Server::GenericServerTransactionLogic;
using RosterWinBonus = EventParams::EventDefinition::RosterWinBonus;

// The screen's own states. They differ from EventData's in splitting ACTIVE into three by fuel:
// READY, WAITING_FOR_FUEL and PLAYED_ALL_MATCHES. ScreenState does the mapping.
ENGINE_ENUM(eState, LEAD_UP, PLAYED_ALL_MATCHES, WAITING_FOR_FUEL, READY, PROCESSING, FINISHED, REWARDS);

// A full serving of opponents. The picker asks the server for new ones whenever the league holds
// any other number.
constexpr int kNumOpponents = 5;
// Thirty days in seconds, 2,592,000: how long the fuel count that ScreenState stores is kept.
constexpr double kFuelPrefSeconds = 30 * 24 * 3600;

// Each event has a lineup under its own team id, apart from the player's other teams. Asking for
// it may create it, so this is not a pure lookup.
Ref<TeamLineup> EventLineup(const EventData& event) {
    return PlayerData::GetTeamData()->FindOrCreateLineup(event.TeamId());
}

bool IsEventTeamValid(const EventData& event) {
    const auto lineup = EventLineup(event);
    return lineup && lineup->IsLineupValid();
}

/// Roster-bonus id to the number of the lineup's cards that earn it, up to the bonus's most.
Dictionary ActiveBonuses(const EventData& event) {
    const auto cards = EventLineup(event)->GetAllPlayerItems();
    Dictionary bonuses;
    for (const RosterWinBonus& bonus : event.Definition().m_rosterBonuses)
        bonuses.Set(bonus.m_id,
                    std::min(static_cast<int>(bonus.GetActiveBonusPlayers(cards).size()), bonus.m_maxPlayers));
    return bonuses;
}

/// What the play button of an event can do for this lineup and profile.
std::string PlayState(const EventData& event, bool isReady) {
    if (!IsEventTeamValid(event) || !event.SatisfiesRosterRequirements()) return "InvalidTeam";
    if (!event.SatisfiesProfileRequirements()) return "InvalidProfile";
    return isReady ? "Play" : "Disabled";
}

/// The event's flow says why, and offers where to get what the lineup lacks.
void SendInvalidLineup() { FEFlowController::Instance()->SendFlowEvent("ON_INVALID_LINEUP"); }

/// The busy dialog's words while an event's match is sought.
std::string BusyMessage(const EventParams::EventTypeDefinition& type) {
    return Localization::Get(type.m_playBusyDialogMessage.empty() ? "TEXT_EventFindingPlayers"
                                                                  : type.m_playBusyDialogMessage);
}

/// The busy message with the whole seconds left of the search, never below none.
std::string MatchmakingText(const std::string& busy, double secondsLeft) {
    return Localization::Format("TEXT_MatchmakingTimeoutContainer", busy,
                                static_cast<int>(std::ceil(std::max(secondsLeft, 0.0))));
}

// The dialog may have been closed while the search went on; the text is then dropped.
void ShowMatchmakingText(const std::string& text) {
    if (const auto dialog = FEScreenManager::Instance()->GetComponentOnScreen<BusyDialog>("BusyDialog", false))
        dialog->SetMessage(text);
}

/// Where the play button has started a match: both sides are shown a moment, and then the match loads.
constexpr double kVersusSeconds = 2.5;

// StartMatchCallback runs this on the GameManager and not on the league screen, whose Refresh
// stops the screen's own routines and would cut the kick-off short.
Routine KickOffAfterVersus() {
    co_await WaitSeconds(kVersusSeconds);
    while (FEScreenManager::Instance()->IsTransitioning()) co_await NextFrame();
    // The display may have been left, without an opponent to show.
    if (FEScreenManager::Instance()->IsAtScreen("PivotMatchUpScreen"))
        FEFlowController::Instance()->SendFlowEvent("ON_GAME");
}

// The owner's name serves the log message alone. A missing payload is logged here, so callers need
// just return when they get null.
Ref<LeagueEventStateData> FindPayload(const char* owner) {
    const auto payload = FEFlowController::Instance()->FindFlowStateData<LeagueEventStateData>();
    if (!payload)
        Log::Error(fmt::format("LeagueEventStateData - {} initialised with no LeagueEventStateData available", owner));
    return payload;
}

}  // namespace

/// The opponents that the league serves, five at a time, hardest first; picking one sets up the match.
class PickLeagueOpponentDialog final : public Component {
public:
    static void Describe(Type<PickLeagueOpponentDialog>& type) {
        type.Handler("OnInvalidProfileClicked", &PickLeagueOpponentDialog::OnInvalidProfileClicked)
            .Handler("OnEditEventTeamClicked", &PickLeagueOpponentDialog::OnEditEventTeamClicked);
    }

    // Called by the league screen's UpdateOpponents on each refresh of the play tab. The callback
    // is kept and run from ShowOpponents, either within this call or when the server replies, so
    // callers mustn't assume that it has run on return.
    void Init(const std::string& eventId, Callback<> readyCallback) {
        m_leagueId = eventId;
        m_readyCallback = std::move(readyCallback);
        const auto league = PlayerData::GetLeagueData(eventId);
        if (!league) return;
        // Five opponents in hand are shown without a request. Otherwise the reply leads to
        // ShowOpponents whether or not it brought new ones, so the callback still runs and the
        // screen doesn't stay in its updating state.
        if (std::ssize(league->Opponents()) == kNumOpponents) {
            ShowOpponents();
        } else {
            Make<GenericServerTransactionLogic>("findLeagueOpponent", Dictionary{{"league_id", eventId}},
                                                GenericServerTransactionLogic::ORDER_DEPENDENT)
                ->Submit({this, [this](const auto&) { ShowOpponents(); }});
        }
        // Worked out from the league as it is now, and without waiting for the opponents.
        // OnPlayOpponentClicked checks the state and fuel again, since both may change while the
        // dialog is up.
        const bool canPlay = league->State() == EventData::eState::ACTIVE && league->GetAvailableFuel() > 0;
        Dd().SetVariable("play_state", PlayState(*league, canPlay));
        // Counted here once and sent with the set-up when an opponent is picked, so a changed
        // lineup needs another Init before its bonuses count.
        m_activeBonuses = ActiveBonuses(*league);
    }

    // Turns a picked row into a match. The checks come first, so a refused tap sends nothing to
    // the server; then the set-up request goes out, the match is described locally from the served
    // opponent, and the flow moves on, by way of a live search if the event type asks for one.
    void OnPlayOpponentClicked(int index) {
        // A search for a live opponent is already under way, and a second tap would set up another
        // match on top of it.
        if (m_matchmaking.IsRunning()) return;
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        // The opponents may have changed since the rows were built, so the index is checked
        // against the present list.
        if (!league || index < 0 || index >= std::ssize(league->Opponents())) return;
        // With this setting on, a tap made during a pending transaction or a screen change is
        // dropped, not queued.
        const bool mustWait = ClientTweakParams::Instance()->m_waitForTransactionsOnPickOpponentScreen;
        if (mustWait && (KW::Server::ServerTransactionController::Instance()->IsBusy(false) ||
                         FEScreenManager::Instance()->IsTransitioning()))
            return;
        if (league->State() != EventData::eState::ACTIVE || league->GetAvailableFuel() < 1) return;
        const auto lineup = EventLineup(*league);
        if (!lineup->IsLineupValid()) return SendInvalidLineup();

        // Nothing waits for the reply at this point. An ordinary match goes on with the data that
        // the league already holds, while FindLiveOpponent waits for it before it searches.
        Make<GenericServerTransactionLogic>(
            "setupLeagueMatch",
            Dictionary{{"league_id", m_leagueId}, {"opponent_index", index}, {"active_bonuses", m_activeBonuses}},
            GenericServerTransactionLogic::ORDER_DEPENDENT)
            ->Submit();
        const auto& opponent = *league->Opponents().at(index);
        InGameModeSetup& setup = InGameModeSetup::Current();
        setup.InitMatch(eGameMode::EVENT, PlayerData::GetTeamData()->PlayerTeam, opponent.m_team,
                        PlayerData::Instance()->PlayerName(), opponent.m_name, lineup->m_teamPower,
                        opponent.m_teamPower, true);
        setup.EventOpponentId = opponent.m_entrantId;
        // The opponents are listed hardest first, so the difficulty counts back from the end: of
        // five, index 0 gives 5 and index 4 gives 1.
        setup.EventOpponentDifficulty = std::ssize(league->Opponents()) - index;
        // The join funnel ends with the first match, so later ones aren't logged here.
        if (league->MatchesPlayed() == 0)
            KW::CoreAnalytics::Log("event_join_funnel", {{"action", "play_now"},
                                                         {"league_id", m_leagueId},
                                                         {"def_id", league->DefId()},
                                                         {"state", EnumName(league->State())},
                                                         {"opponent_power", opponent.m_teamPower},
                                                         {"player_power", lineup->m_teamPower}});
        PlayerData::GetEventsData()->SelectedEventId = m_leagueId;
        const auto* type = league->TypeDefinition();
        // Starts the search, keeps its handle and returns in one statement; the trailing void() is
        // there because this method returns nothing. The flow then moves on from the routine's
        // end, not from the line below.
        if (type && type->m_isPvp) return m_matchmaking = StartRoutine(FindLiveOpponent(*type, index)), void();
        FEFlowController::Instance()->SendFlowEvent("ON_GAME");
    }

private:
    UIDataDictionary& Dd() { return *GetComponent<UIDataDictionary>(); }

    /// Meets another player through the live session, or gives up at the type's time limit and plays the club.
    Routine FindLiveOpponent(EventParams::EventTypeDefinition type, int opponentIndex) {
        const std::string busy = BusyMessage(type);
        BusyDialog::Show(MatchmakingText(busy, type.m_matchmakingTimeout));
        // The set-up's reply says how to match.
        while (KW::Server::ServerTransactionController::Instance()->IsBusy()) co_await NextFrame();

        const auto live = PhotonManager::Instance();
        using eState = PhotonManager::eConnectionState;
        // The clock starts after the set-up's reply, so time spent waiting for the server isn't
        // taken from the search.
        const double started = Time::RealtimeSinceStartup();
        const double deadline = started + type.m_matchmakingTimeout;
        // The session is shut down before it starts, so the search doesn't begin with the
        // connection state of an earlier one.
        if (live) {
            live->Shutdown();
            live->StartMatch();
        }
        // Runs once a frame until the session is ready, has failed or runs out of time. Without a
        // live manager the loop is skipped and the club that was picked is played.
        while (live && live->ConnectionState() != eState::Ready && live->ConnectionState() != eState::Failed) {
            const double left = deadline - Time::RealtimeSinceStartup();
            if (left <= 0) {
                live->Shutdown();
                break;
            }
            ShowMatchmakingText(MatchmakingText(busy, left));
            co_await NextFrame();
        }
        // Reported for each outcome, so the time can be that of a search which failed or ran out.
        if (const auto tracker = PvpMatchTracker::Instance())
            tracker->OnMatchmakingComplete(static_cast<float>(Time::RealtimeSinceStartup() - started));
        // Just a ready session counts as a pairing. A failure, a timeout or a missing manager
        // leaves the match against the served club as OnPlayOpponentClicked described it.
        const bool isPaired = live && live->ConnectionState() == eState::Ready;
        if (isPaired) {
            live->SetLocalPlayerState(PhotonPlayerInfo::eState::Loading);
            // The match-up shows the player who was found, as the match will, rather than the club served for the
            // pick: the set-up is asked again with him, and its answer names him. Its answer describes the match
            // anew, so the match is made live after it.
            Make<GenericServerTransactionLogic>("setupLeagueMatch",
                                                Dictionary{{"league_id", m_leagueId},
                                                           {"opponent_index", opponentIndex},
                                                           {"active_bonuses", m_activeBonuses},
                                                           {"opponent_id", live->OpponentId()}},
                                                GenericServerTransactionLogic::ORDER_DEPENDENT)
                ->Submit();
            while (KW::Server::ServerTransactionController::Instance()->IsBusy()) co_await NextFrame();
        }
        InGameModeSetup& setup = InGameModeSetup::Current();
        // Written in both cases, so that a match against a club doesn't keep the live flag of an
        // earlier match.
        setup.IsPvp = isPaired;
        setup.HasOpponentTimedOut = false;
        BusyDialog::Close();
        FEFlowController::Instance()->SendFlowEvent("ON_GAME");
    }

    // Builds the rows from the league's present opponents, in their order, so that a row's index
    // can be used to find the opponent again when it is tapped.
    void ShowOpponents() {
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        if (!league) return;
        const int power = EventLineup(*league)->m_teamPower;
        const List rows;
        int index = 0;
        for (const auto& opponent : league->Opponents()) {
            // The difference is seen from the player's side, and "team_power_delta" is the same
            // seen from the opponent's. A lineup of 80 against 95 gives -15 with "Minus" and a
            // team delta of 15.
            const int delta = power - opponent->m_teamPower;
            rows.Add(Dictionary{{"index", index++},
                                {"entrant_id", opponent->m_entrantId},
                                {"n", opponent->m_name},
                                {"name", opponent->m_name},
                                {"a", opponent->m_avatar},
                                {"avatar", opponent->m_avatar},
                                {"t", EnumName(opponent->m_team)},
                                {"score", opponent->m_score},
                                {"rank", opponent->m_rank},
                                {"team_power", opponent->m_teamPower},
                                {"is_player", false},
                                {"power_delta", delta},
                                {"team_power_delta", -delta},
                                {"power_delta_state", delta == 0  ? "Equal"
                                                      : delta > 0 ? "Plus"
                                                                  : "Minus"}});
        }
        Dd().SetVariable("opponents", rows);
        // Run after the rows are set, because the league screen takes the callback as its sign to
        // leave the updating state, and the opponents should be in place by then.
        if (m_readyCallback) m_readyCallback();
    }

    /// Names what the player's profile lacks for the event, in the words of its requirement where it has its own.
    void OnInvalidProfileClicked() {
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        if (!league) return;
        const auto& requirement = league->Definition().m_profileRequirement;
        const std::string tagged = "TEXT_EventProfileRequirementsNotMetMessage_" + requirement.m_tag;
        // An empty tag would leave a key that ends in an underscore, so it goes to the default at
        // once. A tag without a text of its own also gets the default.
        const std::string key = !requirement.m_tag.empty() && Localization::Exists(tagged)
                                    ? tagged
                                    : "TEXT_EventProfileRequirementsNotMetMessage_default";
        MessageDialog::Show(Localization::Format(key, requirement.m_count), "TEXT_OK");
    }

    // The event's id is taken from the flow's payload here and not from m_leagueId; without a
    // payload the tap does nothing.
    void OnEditEventTeamClicked() {
        const auto payload = FindPayload("PickLeagueOpponentDialog");
        if (!payload) return;
        FEFlowController::Instance()->SendFlowEvent("ON_EDIT_TEAM",
                                                    Make<EventEditTeamScreenStateData>(payload->EventID()));
    }

    // Set by Init and looked up afresh in each method, so no league is held on to between calls.
    std::string m_leagueId;
    Dictionary m_activeBonuses;
    Callback<> m_readyCallback;
    // Running from the pick until the live search hands over to the match; meanwhile it blocks
    // further picks.
    RoutineHandle m_matchmaking;
};
ENGINE_REGISTER(PickLeagueOpponentDialog);

// Shows one league and follows it while it is open. UpdateCurrentTab is the centre: activation,
// tab taps, event updates and the fuel timer all lead to it. It runs Refresh, which derives the
// tabs and the state from the league, and then loads what the chosen tab needs. Matches start
// either from the picker, which sets up against a served opponent, or from Play, which uses the
// requests that the event type names.
class LeagueScreen final : public Component,
                           public IScreenActivatedHandler,
                           public IScreenDisabledHandler,
                           public IFocusHandler {
public:
    static void Describe(Type<LeagueScreen>& type) {
        type.Field("m_opponentDialog", &LeagueScreen::m_opponentDialog)
            .Handler("OnPlayTab", &LeagueScreen::OnPlayTab)
            .Handler("OnLeaderboardTab", &LeagueScreen::OnLeaderboardTab)
            .Handler("OnLeaderboardPlayTab", &LeagueScreen::OnLeaderboardPlayTab)
            .Handler("OnRewardsTab", &LeagueScreen::OnRewardsTab)
            .Handler("OnWinBonusesTab", &LeagueScreen::OnWinBonusesTab)
            .Handler("OnInfoTab", &LeagueScreen::OnInfoTab)
            .Handler("OnScoringTab", &LeagueScreen::OnScoringTab)
            .Handler("OnPlayClicked", &LeagueScreen::OnPlayClicked)
            .Handler("OnCollectRewardsClicked", &LeagueScreen::OnCollectRewardsClicked)
            .Handler("OnEditTeamClicked", &LeagueScreen::OnEditTeamClicked);
    }

    // Without a payload or a league this returns before m_leagueId changes and before anything is
    // subscribed. After that the order counts: the id must be set before SetTitleBar and
    // UpdateCurrentTab, since both look the league up by it.
    void OnScreenActivated() override {
        m_stateData =
            FEFlowController::Instance()->GetFlowStateData<LeagueEventStateData>(GetComponent<FEScreen>()->StackName());
        if (!m_stateData)
            return Log::Error("LeagueEventStateData - LeagueScreen initialised with no LeagueEventStateData available");
        const auto league = PlayerData::GetLeagueData(m_stateData->EventID());
        if (!league) return Log::Error("LeagueScreen has no league " + m_stateData->EventID());
        // Keeps the id of the last visit for the comparison below, while the new one takes its
        // place.
        const std::string previous = std::exchange(m_leagueId, m_stateData->EventID());
        const auto events = PlayerData::GetEventsData();
        // The same handler is taken off before it is added, so a repeated activation doesn't make
        // each update refresh the screen twice.
        events->EventUpdatedEvents.Remove(this);
        events->EventUpdatedEvents.Add(this, &LeagueScreen::EventUpdated);
        Dd().SetVariables({{"is_first_enter", false}, {"is_busy", false}});
        SetTitleBar();
        // Another event opens on its first tab, whereas coming back to the same one, for example
        // after editing the team, keeps the tab that was open.
        if (previous != m_leagueId) m_tab.clear();
        UpdateCurrentTab();
        // Set to false above and to its real value just here, after the tab has been filled.
        // IsFirstEnter also records the visit, so it must not be called a second time to ask
        // again.
        Dd().SetVariable("is_first_enter", IsFirstEnter(*league));
        KW::CoreAnalytics::Log("event_bonus_funnel", {{"action", "event_page_open"},
                                                      {"league_id", m_leagueId},
                                                      {"def_id", league->DefId()},
                                                      {"state", EnumName(league->State())}});
        // Comes after UpdateCurrentTab because Refresh stops the screen's routines and would end
        // this one at once. From then on the flag lets each later Refresh start the routine again.
        // Leagues that aren't active raise no warning, as no match can be played in them.
        m_invalidLineupPending = league->State() == EventData::eState::ACTIVE &&
                                 (!IsEventTeamValid(*league) || !league->SatisfiesRosterRequirements());
        if (m_invalidLineupPending) StartRoutine(SendInvalidLineupWhenSettled());
    }

    void OnScreenDisabled() override {
        // Unsubscribes so that a hidden screen isn't refreshed; the instance is tested because the
        // player data may be gone first on shutdown.
        if (PlayerData::Instance()) PlayerData::GetEventsData()->EventUpdatedEvents.Remove(this);
    }

    // The first focus is left out because OnScreenActivated has set the title already. On a later
    // one, something shown above may have changed the title bar, so it is set again.
    void OnFocus(bool isInitial) override {
        if (!isInitial) SetTitleBar();
    }

    // For the graph action at the end of this file. An empty tab is never among the active ones,
    // so the next UpdateCurrentTab falls back to the first.
    void ResetTab() { m_tab.clear(); }

private:
    UIDataDictionary& Dd() { return *GetComponent<UIDataDictionary>(); }

    void SetTitleBar() {
        if (const auto league = PlayerData::GetLeagueData(m_leagueId))
            TitleBar::Instance()->SetTitle(league->Definition().GetFormattedName(true),
                                           TitleBar::eCurrencyState::EventFuel, true);
    }

    /// The first visit after registering, before any match, is told apart once per event.
    static bool IsFirstEnter(const LeagueData& league) {
        if (!league.HasEntered() || league.MatchesPlayed() > 0) return false;
        const std::string key = "event::registered:" + league.Id();
        if (KW::PerPlayerPrefs::GetInt(key) != 0) return false;
        KW::PerPlayerPrefs::SetInt(key, 1);
        // The mark is stored even when this gives false for an event past its active time. The
        // comparison relies on LEAD_UP and ACTIVE coming before the other states in the enum.
        return league.State() <= EventData::eState::ACTIVE;
    }

    Routine SendInvalidLineupWhenSettled() {
        const auto screens = FEScreenManager::Instance();
        while (screens->IsTransitioning() || !screens->IsAtScreen("LeagueScreen")) co_await NextFrame();
        // Said once a visit, however many refreshes asked for it meanwhile.
        if (!std::exchange(m_invalidLineupPending, false)) co_return;
        // The league is looked up again because the wait may have lasted many frames.
        if (PlayerData::GetLeagueData(m_leagueId)) SendInvalidLineup();
    }

    // Updates of other events are ignored, and so are those that come while another screen is in
    // front; OnScreenActivated does the same refresh on return.
    void EventUpdated(const Ref<EventData>& event) {
        if (event->Id() != m_leagueId) return;
        if (FEScreenManager::Instance()->IsAtScreen("LeagueScreen")) UpdateCurrentTab();
    }

    void OnPlayClicked() { StartRoutine(Play()); }

    /// The play button's road into a match: the event type's own set-up and start requests, with a live opponent
    /// sought in between where the type is live, and no match-up screen.
    Routine Play() {
        // The checks go from the event to the player: its state, then the fuel, then the lineup,
        // and the first that fails ends the attempt with its own message. None of them has sent
        // anything to the server yet.
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        if (!league || !league->TypeDefinition()) co_return;
        // Copied, because the routine pauses several times below and the league's definition
        // pointer needn't stay good for that long.
        const EventParams::EventTypeDefinition type = *league->TypeDefinition();
        std::string opponentId;
        if (league->State() != EventData::eState::ACTIVE) {
            MessageDialog::Show(fmt::format("TEXT_EventNotActiveMessage_{}", EnumName(league->State())), "TEXT_OK");
            co_return;
        }
        // A player who hasn't entered counts as having no fuel, whatever the league reports.
        if ((league->HasEntered() ? league->GetAvailableFuel() : 0) < 1) {
            MessageDialog::Show("TEXT_EventNoFuelMessage", "TEXT_OK");
            co_return;
        }
        if (!IsEventTeamValid(*league)) co_return SendInvalidLineup();

        const std::string busy = BusyMessage(type);
        BusyDialog::Show(MatchmakingText(busy, std::ceil(type.m_matchmakingTimeout)), false, false);
        // The set-up's reply names both teams, so the match is made ready for them first.
        InGameModeSetup::Current().InitMatch(eGameMode::EVENT, type.ScreenComponents());
        // A type may name no set-up request, and the match then goes straight to its start
        // request. A live type can't do without it, as the assertion below says.
        const bool hasSetup = !type.m_setupMatchLogic.empty();
        if (hasSetup) {
            const auto setup =
                Make<GenericServerTransactionLogic>(type.m_setupMatchLogic, Dictionary{{"event_id", m_leagueId}},
                                                    GenericServerTransactionLogic::ORDER_DEPENDENT);
            // Waits for this one request to finish, not for the whole transaction queue, and goes
            // on whether or not it succeeded; the start request's reply is the one that is
            // checked.
            setup->Submit();
            while (!setup->IsFinished()) co_await NextFrame();
        }
        if (type.m_isPvp) {
            KW::Assert::Test(hasSetup, "PvP events must have a setup match logic");
            const auto live = PhotonManager::Instance();
            using eConnection = PhotonManager::eConnectionState;
            const double started = Time::RealtimeSinceStartup();
            const double deadline = started + type.m_matchmakingTimeout;
            if (live) live->StartMatch();
            while (live && live->ConnectionState() != eConnection::Ready &&
                   live->ConnectionState() != eConnection::Failed) {
                // The frame passes before the time is tested, so the text may be given a rest just
                // below zero, which MatchmakingText shows as 0.
                co_await NextFrame();
                ShowMatchmakingText(MatchmakingText(busy, deadline - Time::RealtimeSinceStartup()));
                if (Time::RealtimeSinceStartup() > deadline) {
                    live->Shutdown();
                    break;
                }
            }
            // Stays empty for a type that isn't live or when there is no live manager; the start
            // request is sent with the empty id in that case.
            opponentId = live ? live->OpponentId() : std::string();
            if (const auto tracker = PvpMatchTracker::Instance())
                tracker->OnMatchmakingComplete(static_cast<float>(Time::RealtimeSinceStartup() - started));
            // True just for a session that ended up ready, so after a timeout or a failure the
            // event is still started, but not as a live match.
            InGameModeSetup::Current().IsPvp = live && live->ConnectionState() == eConnection::Ready;
        }
        // The bonuses are counted at this moment from the present lineup, unlike the picker's,
        // which are counted in its Init. The match itself waits for the reply in
        // StartMatchCallback.
        Make<GenericServerTransactionLogic>(
            type.m_startMatchLogic,
            Dictionary{
                {"event_id", m_leagueId}, {"opponent_id", opponentId}, {"active_bonuses", ActiveBonuses(*league)}},
            GenericServerTransactionLogic::ORDER_DEPENDENT)
            ->Submit({this, &LeagueScreen::StartMatchCallback});
    }

    void StartMatchCallback(const Ref<KW::Server::TransactionLogic>& logic) {
        // Closed before the reply is looked at, so that a failure doesn't leave the player behind
        // the busy dialog.
        BusyDialog::Close();
        const auto request = logic.As<GenericServerTransactionLogic>();
        const std::optional<Dictionary> reply = request ? request->GetResult() : std::nullopt;
        // A request that gave no result is treated like one that was refused. The server's own
        // message is shown if there is one, and otherwise a general text.
        if (!reply || reply->Get("status").ToString() != "SUCCESS") {
            const std::string message = reply ? reply->Get("message").ToString() : std::string();
            return MessageDialog::Show(message.empty() ? "TEXT_EventStartFailed" : message, "TEXT_OK");
        }
        InGameModeSetup& setup = InGameModeSetup::Current();
        // There is no served list to take the opponent from on this path, so the id comes from the
        // team in the match set-up. The difficulty is -1, since the picker's 1 to 5 is a place in
        // that list.
        setup.EventOpponentId = setup.OpponentTeam() ? setup.OpponentTeam()->PlayerId : std::string();
        setup.EventOpponentDifficulty = -1;
        RecordLastPlayedMode(QuickNav::eContinueState::Events, {{"event_id", m_leagueId}});
        // The live session is told that this side is loading, but just when a pairing was made.
        if (const auto live = PhotonManager::Instance(); live && setup.IsPvp)
            live->SetLocalPlayerState(PhotonPlayerInfo::eState::Loading);
        PlayerData::GetEventsData()->SelectedEventId = m_leagueId;
        FEFlowController::Instance()->SendFlowEvent("ON_START_MATCH");
        // Started after the flow event, which brings up the display of both sides that the routine
        // waits on before it sends the match on its way.
        Routines::Start(KickOffAfterVersus(), GameManager::Instance());
    }

    // The second argument is the tab's name in the analytics, which isn't always the one used
    // here: "Rewards" is reported as "promotion_rewards" and "WinBonuses" as "division_perks".
    void OnPlayTab() { SetTab("Play", "play"); }
    void OnLeaderboardTab() { SetTab("Leaderboard", "leaderboard"); }
    void OnLeaderboardPlayTab() { SetTab("LeaderboardPlay", "leaderboard_play"); }
    void OnRewardsTab() { SetTab("Rewards", "promotion_rewards"); }
    void OnWinBonusesTab() { SetTab("WinBonuses", "division_perks"); }
    void OnInfoTab() { SetTab("Info", "info"); }
    void OnScoringTab() { SetTab("Scoring", "scoring"); }

    void SetTab(const std::string& tab, const char* destination) {
        // A tap on the open tab or on one that this league doesn't offer changes nothing and isn't
        // logged.
        if (tab == m_tab || !IsActiveTab(tab)) return;
        m_tab = tab;
        UpdateCurrentTab();
        KW::CoreAnalytics::Log("user_app_navigation",
                               {{"action", "tab"}, {"app_location", "leagues"}, {"app_destination", destination}}, 1);
        // Both leaderboard tabs count as a view of the leaderboard and log a second event; the
        // others stop here.
        if (tab != "Leaderboard" && tab != "LeaderboardPlay") return;
        if (const auto league = PlayerData::GetLeagueData(m_leagueId))
            KW::CoreAnalytics::Log(
                "event_view_leaderboard",
                {{"match_name", league->Definition().GetFormattedName(true)}, {"match_def_id", league->DefId()}});
    }

    bool IsActiveTab(const std::string& tab) const { return std::ranges::count(m_activeTabs, tab) > 0; }

    void UpdateCurrentTab() {
        // Comes first because it works out m_activeTabs and m_state, which the lines below and
        // UpdateOpponents read.
        Refresh();
        if (m_activeTabs.empty()) return;
        // The remembered tab may have gone, for instance when the event ends and the finished tabs
        // replace the active ones. The first of the new list is opened then, as it is after
        // ResetTab.
        if (!IsActiveTab(m_tab)) m_tab = m_activeTabs.front();
        Dd().SetVariable("tab", m_tab);
        // The opponents and the scores may have to be fetched. The other tabs make do with what
        // Refresh has set.
        if (m_tab == "Play") return UpdateOpponents();
        if (m_tab == "Leaderboard" || m_tab == "LeaderboardPlay") return UpdateScores();
    }

    void Refresh() {
        // Ends the timers and the tutorial start of the previous refresh, so that they don't pile
        // up. ScreenState below starts the ones that are needed now.
        StopAllRoutines();
        // A refresh that comes while the screen settles keeps the word about the lineup coming.
        if (m_invalidLineupPending) StartRoutine(SendInvalidLineupWhenSettled());
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        if (!league) return;
        // The state depends on the clock, so it is brought up to date before the tabs and the
        // screen's state are taken from it.
        league->UpdateState();
        const EventParams::EventTypeDefinition* type = league->TypeDefinition();
        // Relies on the order of the enum, in which PROCESSING and the states of an ended event
        // come after ACTIVE.
        const bool isOver = league->State() >= EventData::eState::PROCESSING;
        // A copy of the type's list, so the removals below don't touch the shared definition. Tabs
        // that would have nothing to show are taken out: win bonuses without roster bonuses,
        // information without sections, scoring without items.
        m_activeTabs = type ? (isOver ? type->m_finishedTabs : type->m_activeTabs) : std::vector<std::string>{};
        if (!league->Definition().HasRosterBonuses()) std::erase(m_activeTabs, "WinBonuses");
        if (!type || type->m_infoSections.empty()) std::erase(m_activeTabs, "Info");
        if (!type || type->m_gameplayScoreItems.empty()) std::erase(m_activeTabs, "Scoring");
        const List tabs;
        for (const std::string& tab : m_activeTabs) tabs.Add(tab);
        // Each of the seven flags is written, false ones included, so a tab shown by the last
        // refresh is hidden again once it is no longer offered.
        for (const char* tab : {"Play", "Leaderboard", "LeaderboardPlay", "Rewards", "WinBonuses", "Info", "Scoring"})
            Dd().SetVariable(std::string("show_") + tab, IsActiveTab(tab));

        const auto& entrant = league->PlayerScore();
        // Entry alone isn't enough, as the player's score entry can still be missing. Rank and
        // score are then 0, while a real rank is shown from 1 up.
        const bool hasRow = league->HasEntered() && entrant;
        const RewardsDefinition::Item top = league->Definition().m_rewards.GetTopReward();
        UIDataDictionary& dd = Dd();
        dd.SetVariables({{"active_tabs", tabs},
                         {"name", league->Definition().GetFormattedName(false)},
                         {"skin", league->Definition().m_skin},
                         {"start_ts", league->StartTime()},
                         {"finish_ts", league->FinishTime()},
                         {"satifies_all_requirements", league->SatisfiesAllRequirements()},
                         {"has_entered", league->HasEntered()},
                         {"top_reward", Value::From(top)},
                         {"player_name", PlayerData::Instance()->PlayerName()},
                         {"player_avatar", PlayerData::Instance()->PlayerAvatar()},
                         {"player_team_power", EventLineup(*league)->m_teamPower},
                         {"player_rank", hasRow ? entrant->m_rank + 1 : 0},
                         {"player_score", hasRow ? entrant->m_score : 0}});
        // Passed to the text of the gameplay mods below, with 0 for a player who hasn't entered.
        const int played = league->HasEntered() ? league->MatchesPlayed() : 0;
        const std::optional<std::string> mods = league->Definition().HasGameplayMods()
                                                    ? league->Definition().GetGameplayModsFullString(played)
                                                    : std::nullopt;
        dd.SetVariable("has_gameplay_mods", mods && !mods->empty());
        if (mods && !mods->empty()) dd.SetVariable("gameplay_mods_text", *mods);
        // Also writes the fuel variables and starts the timer or the tutorial, so it has to come
        // after StopAllRoutines and be called once per refresh. PlayState below needs its result.
        m_state = ScreenState(*league);
        if (hasRow)
            if (const auto progress = GetComponentInChildren<EventRewardProgressWidget>(true))
                progress->Init(m_leagueId);
        dd.SetVariables({{"state", m_state},
                         {"play_state", PlayState(*league, m_state == eState::READY)},
                         {"reward_index", league->GetPlayerRewardTier()},
                         {"bonus_rewards", BonusRows(*league)},
                         {"rewards", RewardTierRows(league->Definition(), league->GetPlayerRewardTier())}});
    }

    // Maps the league's state to the screen's. Four of the five states carry over by name; an
    // active league goes on below, where the fuel decides.
    eState ScreenState(const LeagueData& league) {
        switch (league.State()) {
            case EventData::eState::LEAD_UP: return eState::LEAD_UP;
            case EventData::eState::PROCESSING: return eState::PROCESSING;
            case EventData::eState::REWARDS: return eState::REWARDS;
            case EventData::eState::FINISHED: return eState::FINISHED;
            case EventData::eState::ACTIVE: break;
        }
        const int fuel = league.GetAvailableFuel();
        // Stores the count last seen for this event on each refresh while it is active; the expiry
        // lets the entries of old events lapse.
        KW::PerPlayerPrefs::SetInt("event::last_recored_fuel:" + league.Id(), fuel, kFuelPrefSeconds);
        const double nextFuel = league.PlayerScore() && league.PlayerScore()->m_fuelData
                                    ? league.PlayerScore()->m_fuelData->GetNextFuelTime(league)
                                    : -1;
        Dd().SetVariables({{"fuel", fuel}, {"next_fuel_ts", nextFuel}});
        // With fuel the league is ready and no timer is set. At zero, a negative refill time means
        // that no more will come, and any other sets a refresh for that moment.
        if (fuel > 0) {
            StartRoutine(StartTutorial());
            return eState::READY;
        }
        if (nextFuel < 0) return eState::PLAYED_ALL_MATCHES;
        StartRoutine(RefreshAt(nextFuel));
        return eState::WAITING_FOR_FUEL;
    }

    Routine RefreshAt(double time) {
        // The extra half second puts the refresh safely after the refill: at 200 for a refill at
        // 230, it waits 30.5 seconds. The whole tab is then rebuilt, which takes the screen from
        // WAITING_FOR_FUEL to READY.
        co_await WaitRealSeconds(static_cast<float>(time - KW::SyncedTime::GetCurrentTimeInSeconds() + 0.5));
        UpdateCurrentTab();
    }

    // Started on each refresh that finds fuel, so the checks here are what keep the lesson from
    // running where the type doesn't allow it or the tutorial can't start it.
    Routine StartTutorial() {
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        const auto tutorial = TutorialManager::Instance();
        const EventParams::EventTypeDefinition* type = league ? league->TypeDefinition() : nullptr;
        if (!type || !type->m_allowTutorial || !tutorial->CanStartContextual(TutorialManager::eLesson::EventsExplain))
            co_return;
        // Lets the refresh that started this routine finish filling the screen before the lesson
        // begins.
        co_await NextFrame();
        tutorial->StartLesson(TutorialManager::eLesson::EventsExplain, false);
    }

    void UpdateOpponents() {
        // The three states of a running league. In the others there is nobody to pick, and the
        // state that Refresh has set stays on display.
        if (m_state != eState::READY && m_state != eState::WAITING_FOR_FUEL && m_state != eState::PLAYED_ALL_MATCHES)
            return;
        if (!m_opponentDialog) return;
        // Covers the state just shown while the opponents are on their way. m_state itself isn't
        // changed, so the callback can put it back. With opponents at hand the callback runs
        // within Init, and the updating state is replaced at once.
        Dd().SetVariable("state", "UPDATING");
        m_opponentDialog->Init(m_leagueId, {this, [this] {
                                                Dd().SetVariable("state", m_state);
                                                LogEnteredEvent();
                                            }});
    }

    /// Before the player's first match of the league: how the served opponents measure up.
    void LogEnteredEvent() const {
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        if (!league || league->MatchesPlayed() > 0) return;
        const int power = EventLineup(*league)->m_teamPower;
        const List powers;
        int lesser = 0;
        for (const auto& opponent : league->Opponents()) {
            powers.Add(opponent->m_teamPower);
            // An opponent of equal power isn't counted: a lineup of 80 against 70, 80 and 90 gives
            // 1.
            if (opponent->m_teamPower < power) ++lesser;
        }
        KW::CoreAnalytics::Log("event_join_funnel", {{"action", "entered_event"},
                                                     {"league_id", m_leagueId},
                                                     {"def_id", league->DefId()},
                                                     {"state", EnumName(league->State())},
                                                     {"opponent_powers", powers},
                                                     {"opponents_lesser_power", lesser},
                                                     {"player_power", power}});
    }

    /// Fetches the table first when the league's copy is missing or stale.
    void UpdateScores() {
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        if (!league) return;
        // The request comes back in a circle: its reply raises an update, EventUpdated runs
        // UpdateCurrentTab, Refresh puts the proper state back in place of "UPDATING", and this
        // method then finds valid data and shows the scores.
        if (!league->IsDataValid()) {
            Dd().SetVariable("state", "UPDATING");
            return RequestLeague();
        }
        ShowScores(*league);
    }

    /// The reply updates the league, which calls back through the events-updated notification.
    void RequestLeague() {
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        const EventParams::EventTypeDefinition* type = league ? league->TypeDefinition() : nullptr;
        // An event type can name its own request for the data; without a type the general one is
        // used.
        Make<GenericServerTransactionLogic>(type ? type->m_getDataLogic : "getEventData",
                                            Dictionary{{"league_id", m_leagueId}},
                                            GenericServerTransactionLogic::ORDER_DEPENDENT)
            ->Submit();
    }

    /// A gap in the ranks shows as an empty separator row.
    void ShowScores(const LeagueData& league) {
        const List rows;
        // Starts one below the first rank, which is 0, so that a table beginning with the leader
        // has no separator in front.
        int previous = -1;
        int scrollIndex = 0;
        const std::string playerId = PlayerData::Instance()->PlayerId();
        const auto* type = league.TypeDefinition();
        const std::string itemType = type ? type->m_scoreItemType : std::string("score");
        for (const auto& score : league.Scores()) {
            // The scores are expected in order of rank. Ranks 0, 1, 2 and 50 give one separator,
            // before the last: 50 - 2 is at least 2, while neighbours differ by 1 and players on
            // the same rank by 0.
            if (score->m_rank - previous >= 2) rows.Add(Dictionary{{"item_type", "seperator"}});
            const bool isPlayer = score->m_entrantId == playerId;
            // Taken before the row is added, and after any separator, so it is the index of the
            // player's own row in the list as shown: 4 for a player at rank 50 in the example
            // above. A player who isn't in the table leaves it at 0.
            if (isPlayer) scrollIndex = rows.Count();
            // The row as served; its item marks the player's own.
            Dictionary row = score->Data.Copy();
            // The keys set from here on replace any of the same name that came with the served
            // row. They go into the copy, so the league's own data stays as it arrived.
            row.Set("item_type", itemType);
            row.Set("position", score->m_rank + 1);
            row.Set("n", score->m_name);
            row.Set("score", score->m_score);
            row.Set("team_power", score->m_teamPower);
            row.Set("entrant_id", score->m_entrantId);
            rows.Add(row);
            previous = score->m_rank;
        }
        Dd().SetVariables({{"leaderboard_item_type", itemType}, {"scores", rows}, {"scroll_index", scrollIndex}});
    }

    // Unlike ActiveBonuses, this gives the count of matching cards without the cap, so it can be
    // higher than the most that the bonus pays for.
    static List BonusRows(const LeagueData& league) {
        const List rows;
        const auto cards = EventLineup(league)->GetAllPlayerItems();
        for (const RosterWinBonus& bonus : league.Definition().m_rosterBonuses) {
            const int count = static_cast<int>(bonus.GetActiveBonusPlayers(cards).size());
            rows.Add(Dictionary{
                {"id", bonus.m_id},
                {"title", "TEXT_EventBonusTitle_" + bonus.m_id},
                {"description", bonus.GetDescription()},
                {"rewards", Value::From(bonus.m_rewards)},
                {"maximum_player_count", bonus.m_maxPlayers},
                {"bonus_player_count", count},
                {"progress_value",
                 bonus.m_maxPlayers > 0 ? std::min(1.0f, static_cast<float>(count) / bonus.m_maxPlayers) : 0.0f},
                {"progress_state", count == 0                   ? "empty"
                                   : count < bonus.m_maxPlayers ? "in_progress"
                                                                : "full"}});
        }
        return rows;
    }

    /// The prize of a finished event waits in a mail: collecting it here shows what it held.
    void OnCollectRewardsClicked() {
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        const auto mail = league ? league->GetRewardsMail() : nullptr;
        // "is_busy" guards against a second tap while the mail is being collected. It is set
        // before the request goes out, and OnScreenActivated clears it as well.
        if (!mail || Dd().GetVariable("is_busy").ToBool()) return;
        Dd().SetVariable("is_busy", true);
        BusyDialog::Show("TEXT_Busy", false, false);
        Make<KW::Server::UpdateMailLogic>(mail, true)
            ->Submit({this, [this](const Ref<KW::Server::TransactionLogic>& done) {
                          BusyDialog::Close();
                          // Cleared before success is tested, so that after a failure the player
                          // can try again.
                          Dd().SetVariable("is_busy", false);
                          if (!done->HasSucceded()) return;
                          const auto update = done.As<KW::Server::UpdateMailLogic>();
                          // The reply's "rewarded_items" is the bundle itself, not a dictionary that holds one.
                          RewardsDefinition rewarded;
                          KW::DictReader reader(update->RewardedItems);
                          // Serialise works in both directions and fills the bundle here because
                          // it is given a reader.
                          rewarded.Serialise(reader);
                          RewardsScreen::ShowRewards(rewarded);
                          FEFlowController::Instance()->SendFlowEvent("ON_REWARDS");
                      }});
    }

    // Does nothing when the league doesn't allow its lineup to be changed at the moment.
    void OnEditTeamClicked() {
        if (const auto league = PlayerData::GetLeagueData(m_leagueId); league && league->CanEditLineup())
            FEFlowController::Instance()->SendFlowEvent("ON_EDIT_TEAM", Make<EventEditTeamScreenStateData>(m_leagueId));
    }

    // Assigned through the field registered in Describe. While it is empty, UpdateOpponents leaves
    // the play tab without opponents.
    Handle<PickLeagueOpponentDialog> m_opponentDialog;
    Ref<LeagueEventStateData> m_stateData;
    // Kept when the screen is disabled, which is how the next activation can tell a return to the
    // same league from a visit to another.
    std::string m_leagueId;
    std::string m_tab;
    // The tabs on offer, in the order shown, rebuilt by each Refresh. The first is where the
    // screen opens by default.
    std::vector<std::string> m_activeTabs;
    // The state found by the last Refresh. The "state" variable may read "UPDATING" meanwhile, so
    // the code goes by this field.
    eState m_state = eState::LEAD_UP;
    // True from an activation that found the lineup unfit until the player has been told; it lets
    // the warning survive the stopping of routines in Refresh.
    bool m_invalidLineupPending = false;
};
ENGINE_REGISTER(LeagueScreen);

namespace {

/// One served opponent; playing it asks the picker above to set the match up.
class EventOpponentItem final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<EventOpponentItem>& type) {
        type.Handler("OnPlayClicked", &EventOpponentItem::OnPlayClicked);
    }

    void OnInitItem(int index, const Value& data) override {
        // The rows are built in the order of the league's opponents, so the row's index is also
        // the one that the picker expects.
        m_index = index;
        const auto dd = GetComponent<UIDataDictionary>();
        // The entries are passed on as they come, so a key added to the row in ShowOpponents
        // reaches the UI without a change here.
        for (const auto& [key, value] : data.AsDictionary()) dd->SetVariable(key, value);
    }

    void OnPlayClicked() {
        // The picker is looked up among the parents at the time of the tap; outside one, the tap
        // has no effect.
        if (const auto picker = GetComponentInParent<PickLeagueOpponentDialog>())
            picker->OnPlayOpponentClicked(m_index);
    }

private:
    int m_index = 0;
};
ENGINE_REGISTER(EventOpponentItem);

/// Clears the tab that the league screen remembers, so that the next event opens on its first.
class ResetLeagueScreenTab final : public GraphAction {
    void OnEnter() override {
        if (const auto screen = FEScreenManager::Instance()->GetComponentOnScreen<LeagueScreen>("LeagueScreen"))
            screen->ResetTab();
        // Reached with or without a league screen, so that the graph doesn't hang on this action
        // when the screen isn't there.
        Finish();
    }
};
ENGINE_REGISTER(ResetLeagueScreenTab);

}  // namespace
}  // namespace Brim
