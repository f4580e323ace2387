#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/live/PhotonManager.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using KW::Server::GenericServerTransactionLogic;

constexpr int kNumOpponents = 5;

int LineupPower(const LeagueData& league) {
    return PlayerData::GetTeamData()->FindOrCreateLineup(league.TeamId())->m_teamPower;
}

/// The league of one event: the player's standing, fuel and table, and the five opponents to pick from.
class LeagueScreen final : public Component, public IScreenActivatedHandler, public IScreenDisabledHandler {
public:
    static void Describe(Type<LeagueScreen>& type) {
        type.Handler("OnPlayTab", &LeagueScreen::OnPlayTab)
            .Handler("OnLeaderboardTab", &LeagueScreen::OnLeaderboardTab);
    }

    void OnScreenActivated() override {
        m_stateData =
            FEFlowController::Instance()->GetFlowStateData<LeagueEventStateData>(GetComponent<FEScreen>()->StackName());
        if (!m_stateData)
            return Log::Error("LeagueEventStateData - LeagueScreen initialised with no LeagueEventStateData available");
        m_leagueId = m_stateData->EventID();
        const auto events = PlayerData::GetEventsData();
        events->EventUpdatedEvents.Remove(this);
        events->EventUpdatedEvents.Add(this, &LeagueScreen::EventUpdated);
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        TitleBar::Instance()->SetTitle(league->Definition().GetFormattedName(true), TitleBar::eCurrencyState::EventFuel,
                                       true);
        if (m_tab.empty()) m_tab = "Play";
        Refresh();
    }

    void OnScreenDisabled() override {
        if (PlayerData::Instance()) PlayerData::GetEventsData()->EventUpdatedEvents.Remove(this);
    }

    void OnPlayTab() { SetTab("Play"); }
    void OnLeaderboardTab() { SetTab("Leaderboard"); }

    void OnPlayOpponentClicked(int index) {
        if (m_matchmaking.IsRunning()) return;
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        if (!league || index < 0 || index >= std::ssize(league->Opponents())) return;
        if (league->GetAvailableFuel() < 1) return;
        const auto lineup = PlayerData::GetTeamData()->FindOrCreateLineup(league->TeamId());
        if (!lineup->IsLineupValid()) return FEFlowController::Instance()->SendFlowEvent("ON_INVALID_LINEUP"), void();
        Dictionary bonuses;
        for (const auto& bonus : league->Definition().m_rosterBonuses)
            bonuses.Set(bonus.m_id,
                        static_cast<int>(bonus.GetActiveBonusPlayersIds(lineup->GetAllPlayerItems()).size()));
        Make<GenericServerTransactionLogic>(
            "setupLeagueMatch",
            Dictionary{{"league_id", m_leagueId}, {"opponent_index", index}, {"active_bonuses", bonuses}},
            GenericServerTransactionLogic::ORDER_DEPENDENT)
            ->Submit();
        const auto& opponent = *league->Opponents().at(index);
        InGameModeSetup& setup = InGameModeSetup::Current();
        const auto away = opponent.m_team;
        setup.InitMatch(eGameMode::EVENT, PlayerData::GetTeamData()->PlayerTeam, away,
                        PlayerData::Instance()->PlayerName(), opponent.m_name, lineup->m_teamPower,
                        opponent.m_teamPower, true);
        setup.EventOpponentId = opponent.m_entrantId;
        setup.EventOpponentDifficulty = std::ssize(league->Opponents()) - index;
        if (league->MatchesPlayed() == 0)
            KW::CoreAnalytics::Log("event_join_funnel", {{"action", "play_now"},
                                                         {"league_id", m_leagueId},
                                                         {"def_id", league->DefId()},
                                                         {"state", EnumName(league->State())},
                                                         {"opponent_power", opponent.m_teamPower},
                                                         {"player_power", lineup->m_teamPower}});
        PlayerData::GetEventsData()->SelectedEventId = m_leagueId;
        const auto* type = league->TypeDefinition();
        if (type && type->m_isPvp) return m_matchmaking = StartRoutine(FindLiveOpponent(*type)), void();
        FEFlowController::Instance()->SendFlowEvent("ON_GAME");
    }

private:
    /// Meets another player through the live session, or gives up at the type's time limit and plays the club.
    Routine FindLiveOpponent(EventParams::EventTypeDefinition type) {
        const std::string busy = Localization::Get(type.m_playBusyDialogMessage.empty() ? "TEXT_EventFindingPlayers"
                                                                                        : type.m_playBusyDialogMessage);
        const auto message = [&](double left) {
            return Localization::Format("TEXT_MatchmakingTimeoutContainer", busy,
                                        static_cast<int>(std::ceil(std::max(left, 0.0))));
        };
        BusyDialog::Show(message(type.m_matchmakingTimeout));
        // The set-up's reply says how to match.
        while (KW::Server::ServerTransactionController::Instance()->IsBusy()) co_await NextFrame();

        const auto live = PhotonManager::Instance();
        using eState = PhotonManager::eConnectionState;
        const double deadline = Time::RealtimeSinceStartup() + type.m_matchmakingTimeout;
        if (live) {
            live->Shutdown();
            live->StartMatch();
        }
        while (live && live->ConnectionState() != eState::Ready && live->ConnectionState() != eState::Failed) {
            const double left = deadline - Time::RealtimeSinceStartup();
            if (left <= 0) {
                live->Shutdown();
                break;
            }
            if (const auto dialog = FEScreenManager::Instance()->GetComponentOnScreen<BusyDialog>("BusyDialog", false))
                dialog->SetMessage(message(left));
            co_await NextFrame();
        }
        InGameModeSetup& setup = InGameModeSetup::Current();
        setup.IsPvp = live && live->ConnectionState() == eState::Ready;
        setup.HasOpponentTimedOut = false;
        if (setup.IsPvp) live->SetLocalPlayerState(PhotonPlayerInfo::eState::Loading);
        BusyDialog::Close();
        FEFlowController::Instance()->SendFlowEvent("ON_GAME");
    }

    void EventUpdated(const Ref<EventData>& event) {
        if (event->Id() == m_leagueId) Refresh();
    }

    void SetTab(const std::string& tab) {
        if (tab == m_tab) return;
        m_tab = tab;
        Refresh();
    }

    void Refresh() {
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        if (!league) return;
        const auto dd = GetComponent<UIDataDictionary>();
        const auto& entrant = league->PlayerScore();
        const int fuel = league->GetAvailableFuel();
        std::string state = EnumName(league->State());
        if (league->State() == EventData::eState::ACTIVE) state = fuel > 0 ? "READY" : "WAITING_FOR_FUEL";
        dd->SetVariables({{"tab", m_tab},
                          {"name", league->Definition().GetFormattedName(false)},
                          {"state", state},
                          {"has_entered", league->HasEntered()},
                          {"start_ts", league->StartTime()},
                          {"finish_ts", league->FinishTime()},
                          {"player_name", PlayerData::Instance()->PlayerName()},
                          {"player_team_power", LineupPower(*league)},
                          {"player_rank", entrant->m_rank + 1},
                          {"player_score", entrant->m_score},
                          {"fuel", fuel},
                          {"play_state", fuel > 0 ? "Play" : "Disabled"}});
        ShowScores(*league);
        if (m_tab != "Play") return;
        if (std::ssize(league->Opponents()) == kNumOpponents) return ShowOpponents();
        dd->SetVariable("opponents", List());
        Make<GenericServerTransactionLogic>("findLeagueOpponent", Dictionary{{"league_id", m_leagueId}},
                                            GenericServerTransactionLogic::ORDER_DEPENDENT)
            ->Submit({this, [this](const auto&) { ShowOpponents(); }});
    }

    void ShowOpponents() {
        const auto league = PlayerData::GetLeagueData(m_leagueId);
        if (!league) return;
        const int power = LineupPower(*league);
        const List rows;
        int index = 0;
        for (const auto& opponent : league->Opponents()) {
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
        GetComponent<UIDataDictionary>()->SetVariable("opponents", rows);
    }

    /// A gap in the ranks shows as an empty separator row.
    void ShowScores(const LeagueData& league) {
        const List rows;
        int previous = -1;
        int scrollIndex = 0;
        const std::string playerId = PlayerData::Instance()->PlayerId();
        for (const auto& score : league.Scores()) {
            if (score->m_rank - previous >= 2) rows.Add(Dictionary{{"is_separator", true}});
            if (score->m_entrantId == playerId) scrollIndex = rows.Count();
            rows.Add(Dictionary{{"is_separator", false},
                                {"rank", score->m_rank + 1},
                                {"n", score->m_name},
                                {"score", score->m_score},
                                {"team_power", score->m_teamPower},
                                {"is_player", score->m_entrantId == playerId}});
            previous = score->m_rank;
        }
        GetComponent<UIDataDictionary>()->SetVariables({{"scores", rows}, {"scroll_index", scrollIndex}});
    }

    Ref<LeagueEventStateData> m_stateData;
    std::string m_leagueId;
    std::string m_tab;
    RoutineHandle m_matchmaking;
};
ENGINE_REGISTER(LeagueScreen);

/// One served opponent; playing it asks the league screen above to set the match up.
class EventOpponentItem final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<EventOpponentItem>& type) {
        type.Handler("OnPlayClicked", &EventOpponentItem::OnPlayClicked);
    }

    void OnInitItem(int index, const Value& data) override {
        m_index = index;
        const auto dd = GetComponent<UIDataDictionary>();
        for (const auto& [key, value] : data.AsDictionary()) dd->SetVariable(key, value);
    }

    void OnPlayClicked() {
        if (const auto screen = GetComponentInParent<LeagueScreen>()) screen->OnPlayOpponentClicked(m_index);
    }

private:
    int m_index = 0;
};
ENGINE_REGISTER(EventOpponentItem);

}  // namespace
}  // namespace Brim
