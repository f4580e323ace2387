// The campaign season's screen: this week's game, the record, the fuel and the tabs of tables, and the play button
// that either sets up the week's match or moves the season past a week without one.

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/client/XPRewardRoadParams.h"
#include "game/config/modes/CampaignParams.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/modes/XPRoadLesson.h"
#include "game/ui/modes/campaign/CampaignSeason.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/navigation/TitleBar.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shell/widgets/ToggleDataDictionary.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using CampaignSeason::eMatchState;
using KW::Server::GenericServerTransactionLogic;

// Draws the season from the player's campaign data and turns the buttons into server requests and
// flow events. Activation, regained focus and the fuel countdown all lead to CampaignScreen's
// Refresh, which also works out m_matchState; the button handlers read that state later to decide
// what a press may do. Division tables come from CampaignDivisionWidget, which the screen fills
// with the player's division and which can also fill itself from a division of its own. The chosen
// tab is kept from one activation to the next until a graph action resets it, and a second graph
// action leads back into the campaign by its arena.
ENGINE_ENUM(eTab, Overview, Division, Schedule, Playoffs);

constexpr int kNoClub = PlayerCampaignData::kNoTeam;

// kNoClub is caught before the cast and becomes an empty name, so callers can pass a missing
// opponent straight through.
std::string ClubName(int club) { return club == kNoClub ? "" : EnumName(static_cast<BrimStructure::eTeam>(club)); }

// The lambda takes unsigned char because std::toupper is undefined for negative values other than
// EOF, which a plain char can hold for bytes above 127.
std::string Upper(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Without a done callback the caller simply carries on, and the outcome is not reported back to
// it.
void Submit(const std::string& handlerId, const Dictionary& fields,
            KW::Server::TransactionLogic::TransactionFinishedFunc done = {}) {
    Make<GenericServerTransactionLogic>(handlerId, fields, KW::Server::TransactionLogic::ORDER_DEPENDENT)
        ->Submit(std::move(done));
}

/// One club's line in a table.
class CampaignScoreItem final : public Component, public IGridPopulatorItem {
public:
    // The keys read here are those that CampaignDivisionWidget::Init writes into each row, so the
    // two must change together. The rank is not in the row: it is the row's place in the list,
    // which Init has already sorted.
    void OnInitItem(int index, const Value& data) override {
        const Dictionary& standing = data.AsDictionary();
        GetComponent<UIDataDictionary>()->SetVariables({{"team_id", standing.At("team_id")},
                                                        {"rank", index},
                                                        {"wins", standing.At("wins")},
                                                        {"losses", standing.At("losses")},
                                                        {"ties", standing.At("ties")}});
    }
};
ENGINE_REGISTER(CampaignScoreItem);

}  // namespace

/// The table of one division, best first.
class CampaignDivisionWidget final : public Component, public IScreenActivatedHandler {
public:
    static void Describe(Type<CampaignDivisionWidget>& type) {
        type.Field("m_division", &CampaignDivisionWidget::m_division);
    }

    void OnScreenActivated() override {
        // NUM means that no division was set; the table then waits for an owner to call Init.
        if (m_division != BrimStructure::eDivision::NUM) Init(m_division);
    }

    void Init(BrimStructure::eDivision division) {
        // Kept so that a later activation redraws the same division.
        m_division = division;
        const auto campaign = PlayerData::GetCampaignData();
        // The division's rows are copied out and the copy is sorted. The campaign's own Standings
        // must keep their order, because CampaignScreen's Refresh indexes them by team number.
        std::vector<PlayerCampaignData::TeamStanding> standings;
        for (const auto& standing : campaign->Standings)
            if (BrimStructure::GetTeamDivision(static_cast<BrimStructure::eTeam>(standing.Team)) ==
                static_cast<int>(division))
                standings.push_back(standing);
        // A stable sort keeps clubs with equal standings in the order of the campaign's list, so
        // they do not swap places from one redraw to the next.
        std::ranges::stable_sort(standings, &PlayerCampaignData::TeamStanding::Sort);
        List teams;
        for (const auto& standing : standings)
            teams.Add(Dictionary{{"team_id", ClubName(standing.Team)},
                                 {"wins", standing.Wins},
                                 {"losses", standing.Losses},
                                 {"ties", standing.Ties}});
        GetComponent<UIDataDictionary>()->SetVariables({{"division_id", division}, {"teams", teams}});
    }

private:
    BrimStructure::eDivision m_division = BrimStructure::eDivision::NUM;
};
ENGINE_REGISTER(CampaignDivisionWidget);

class CampaignScreen final : public Component,
                             public IScreenActivatedHandler,
                             public ITransitionOutStartHandler,
                             public IFocusHandler {
public:
    static void Describe(Type<CampaignScreen>& type) {
        type.Field("m_hubDivisionWidget", &CampaignScreen::m_hubDivisionWidget)
            .Field("m_leagueToggle", &CampaignScreen::m_leagueToggle)
            .Handler("OnPlayMatch", &CampaignScreen::OnPlayMatch)
            .Handler("OnSeasonFinished", &CampaignScreen::OnSeasonFinished)
            .Handler("OnNextSeason", &CampaignScreen::OnNextSeason)
            .Handler("OnPickDifficulty", &CampaignScreen::OnPickDifficulty)
            .Handler("OnOverviewTab", &CampaignScreen::OnOverviewTab)
            .Handler("OnLeagueTab", &CampaignScreen::OnLeagueTab)
            .Handler("OnScheduleTab", &CampaignScreen::OnScheduleTab)
            .Handler("OnPlayoffsTab", &CampaignScreen::OnPlayoffsTab);
    }

    void OnScreenActivated() override {
        const auto campaign = PlayerData::GetCampaignData();
        TitleBar::Instance()->SetTitle("TEXT_ArenaName_" + campaign->ArenaId(), TitleBar::eCurrencyState::Campaign,
                                       true);
        KW::CoreAnalytics::Log("solo_open", {});
        // Brings back the tab of the last visit, or the overview after ResetTab.
        Dd().SetVariable("tab", m_lastTab);
        // The division tab opens on the player's own division.
        if (m_leagueToggle)
            m_leagueToggle->m_defaultTab =
                Upper(EnumName(static_cast<BrimStructure::eDivision>(campaign->PlayerDivision())));
        Refresh();
    }

    // The first focus is skipped because activation draws the screen itself; a later one redraws
    // it, since the fuel or the week may have changed in the meantime.
    void OnFocus(bool initial) override {
        if (!initial) Refresh();
    }

    void OnTransitionOutStart() override {}

    // Changes only the remembered tab. The bindings follow at the next activation, which writes
    // m_lastTab to the dictionary.
    void ResetTab() { m_lastTab = eTab::Overview; }

private:
    UIDataDictionary& Dd() { return *GetComponent<UIDataDictionary>(); }

    // Recomputes everything from the campaign data instead of patching single values, so it can be
    // called at any time while the screen is up.
    void Refresh() {
        const auto campaign = PlayerData::GetCampaignData();
        const auto params = CampaignParams::Instance();
        float wait = 0;
        const int fuel = campaign->Fuel.GetFuel(wait);
        // Fuel above the maximum also counts as full, so 12 of 10 starts no countdown.
        const bool isFull = fuel >= params->m_maxFuel;
        UIDataDictionary& dd = Dd();
        // Here "fuel" is the amount itself, whereas CampaignFuelWidget uses the same name for
        // whether there is any; a layout bound to one dictionary does not fit the other.
        dd.SetVariables({{"fuel", fuel},
                         {"next_fuel_ts", KW::SyncedTime::GetCurrentTimeInSeconds() + wait},
                         {"has_max_fuel", isFull}});
        // Refresh has several callers, so a countdown left from an earlier call is ended before a
        // new one starts.
        StopAllRoutines();
        if (!isFull) StartRoutine(RefreshAfter(wait));

        // The number of weeks played doubles as the zero-based index of the current week: after
        // three weeks, week is 3 and week_number is 4.
        const int week = campaign->WeeksPlayed();
        const int team = campaign->PlayerTeam();
        const auto type = campaign->GetWeekType();
        // Null when the campaign has no arena id or the id has no definition; in both cases
        // arena_type below falls back to the plain campaign type.
        const auto* arena = campaign->ArenaId().empty()
                                ? nullptr
                                : CampaignArenaParams::Instance()->GetArenaDefinition(campaign->ArenaId());
        dd.SetVariables(
            {{"player_team", ClubName(team)},
             {"week", week},
             {"week_number", week + 1},
             {"is_playoff_week", campaign->IsPlayoffWeek()},
             {"week_type", type},
             {"is_crownmatch_week", type == PlayerCampaignData::eWeekType::Crownmatch},
             {"conference", Upper(EnumName(static_cast<BrimStructure::eConference>(campaign->PlayerConference())))},
             {"arena_type", arena ? arena->m_type : CampaignArenaParams::ArenaDefinition::eType::campaign}});

        const bool hasRewardMail = PlayerData::GetMailbox()->HasMail("campaign_rewards");
        // Depends on the fuel read above as well as on the season and the waiting mail, so it can
        // change when a unit of fuel arrives. It is kept in the member because OnPlayMatch,
        // OnPickDifficulty and OnNextSeason act on it.
        m_matchState = CampaignSeason::MatchState(*campaign, fuel, params->m_allowPurchasingArenaFuel, hasRewardMail);
        const PlayerCampaignData::Fixture* fixture = campaign->GetCurrentWeeksFixture();
        // A week without a fixture gives an empty opponent, and is_home is then not written, as
        // there is no home side to speak of.
        dd.SetVariable("opponent", ClubName(fixture ? fixture->GetOpponent(team) : kNoClub));
        if (fixture) dd.SetVariable("is_home", fixture->HomeTeam == team);
        dd.SetVariable("match_state", m_matchState);

        // Looked up by team number, not by rank. Five wins, two losses and one tie read "5 - 2 -
        // 1".
        const auto& standing = campaign->Standings[team];
        dd.SetVariable("record", Format("{0} - {1} - {2}", standing.Wins, standing.Losses, standing.Ties));
        const CampaignSeason::Streaks streaks = CampaignSeason::CurrentStreaks(*campaign);
        dd.SetVariables({{"win_streak", streaks.Wins}, {"loss_streak", streaks.Losses}});

        // The season is over once the weeks played reach the full number of matches; only then is
        // a crownmatch winner asked for.
        const bool finished = week == PlayerCampaignData::NUM_CAMPAIGN_MATCHES;
        dd.SetVariable("is_season_finished", finished);
        if (finished) dd.SetVariable("crownmatch_winner", ClubName(CampaignSeason::CrownmatchWinner(*campaign)));

        // Filled from here because the widget's own activation does not run when focus returns or
        // the countdown ends, and the table would otherwise lag behind the record.
        if (m_hubDivisionWidget)
            m_hubDivisionWidget->Init(static_cast<BrimStructure::eDivision>(campaign->PlayerDivision()));
        CheckXPRoadLesson(GetName());
    }

    // Runs the whole Refresh and not just the fuel part, because the match state depends on the
    // fuel. That call starts the next wait while the fuel is short of the maximum.
    Routine RefreshAfter(float seconds) {
        co_await WaitRealSeconds(seconds);
        Refresh();
    }

    // Sorts a press into four outcomes: a week without a match is moved on by the server, a
    // finished season does nothing here, a match week with fuel goes to the game, and one without
    // fuel may lead to the purchase dialog.
    void OnPlayMatch() {
        if (FEScreenManager::Instance()->IsTransitioning()) return;
        const auto campaign = PlayerData::GetCampaignData();
        const int week = campaign->WeeksPlayed();
        // Uses the state from the last Refresh, so the button does what the screen currently
        // shows.
        switch (m_matchState) {
            case eMatchState::BYE_WEEK:
            case eMatchState::SIM_PLAYOFFS:
                // These weeks are played without the player, so neither fuel nor a fixture is
                // looked at and no flow event is sent. The busy dialog stays up until the answer
                // closes it.
                BusyDialog::Show("TEXT_ByeWeekBusyMessage", false, true);
                Submit("startCampaignMatch",
                       {{"weeks_played", week},
                        {"has_fixture", false},
                        {"simulate_to_next_match", false},
                        {"required_team_def", ClubName(campaign->GetNextRequiredTeamDef())}},
                       {this, [] { BusyDialog::Close(); }});
                return;
            // Finished seasons have handlers of their own, OnSeasonFinished and OnNextSeason.
            case eMatchState::SEASON_FINISHED:
            case eMatchState::SEASON_FINISHED_REWARDS: return;
            default: break;
        }
        // The fuel is read afresh here, so a unit that arrived since the last Refresh counts.
        if (campaign->Fuel.GetFuel() > 0) {
            const PlayerCampaignData::Fixture* fixture = campaign->GetCurrentWeeksFixture();
            if (!fixture) return;
            // Sent without a callback: the match setup and ON_GAME follow at once, unlike on the
            // difficulty screen, which holds ON_GAME back until its request has succeeded.
            Submit("setupNextCampaignMatch",
                   {{"weeks_played", week}, {"opponent_team", ClubName(campaign->GetCurrentWeeksOpponent())}});
            InGameModeSetup::Current().InitCampaignMatch(static_cast<BrimStructure::eTeam>(fixture->HomeTeam),
                                                         static_cast<BrimStructure::eTeam>(fixture->AwayTeam));
            FEFlowController::Instance()->SendFlowEvent("ON_GAME");
        } else if (CampaignParams::Instance()->m_allowPurchasingArenaFuel) {
            // Reached only with no fuel left. Where the parameters do not allow buying it, the
            // press has no effect.
            FEFlowController::Instance()->SendFlowEvent("ON_BUY_FUEL");
        }
    }

    /// The week's match can be played at another rung, from a screen that starts it itself.
    void OnPickDifficulty() {
        // Only a week in the HAS_MATCH state has a rung to pick; bye weeks, simulated playoffs and
        // finished seasons are turned away.
        if (m_matchState != eMatchState::HAS_MATCH || FEScreenManager::Instance()->IsTransitioning()) return;
        FEFlowController::Instance()->SendFlowEvent("ON_DIFFICULTY");
    }

    /// The arenas' flow collects the season's mail, wherever the campaign was opened from.
    void OnSeasonFinished() { FEFlowController::Instance()->PushFlowFsm("ProgramArena", "ON_COLLECT_REWARDS"); }

    /// A finished season whose rewards were collected elsewhere leaves its arena, for the player to pick the next.
    void OnNextSeason() {
        // SEASON_FINISHED_REWARDS does not pass, so an arena whose rewards are still waiting is
        // not cancelled from here; OnSeasonFinished is the way to those.
        if (m_matchState != eMatchState::SEASON_FINISHED || FEScreenManager::Instance()->IsTransitioning()) return;
        Submit("cancelCampaignArena", {});
        FEFlowController::Instance()->PushFlowFsm("ProgramArena", "ON_ARENAS");
    }

    void OnOverviewTab(bool setOn) { TabChange(eTab::Overview, setOn); }
    void OnLeagueTab(bool setOn) { TabChange(eTab::Division, setOn); }
    void OnScheduleTab(bool setOn) { TabChange(eTab::Schedule, setOn); }
    void OnPlayoffsTab(bool setOn) { TabChange(eTab::Playoffs, setOn); }

    void TabChange(eTab tab, bool setOn) {
        // The tab handlers are told of a tab going off as well as on. Acting on the off call would
        // log a switch to the tab being left and store it as the current one.
        if (!setOn) return;
        // Logged before m_lastTab is overwritten, or both names would be the new tab's. Going from
        // the overview to the schedule logs Overview, then Schedule.
        KW::CoreAnalytics::Log("solo_tab", {{"from_tab", EnumName(m_lastTab)}, {"to_tab", EnumName(tab)}});
        Dd().SetVariable("tab", tab);
        m_lastTab = tab;
    }

    Handle<CampaignDivisionWidget> m_hubDivisionWidget;
    Handle<ToggleDataDictionary> m_leagueToggle;
    // Written only by Refresh; HAS_MATCH is merely the value before the first one.
    eMatchState m_matchState = eMatchState::HAS_MATCH;
    // Lives as long as the screen component, and so carries the tab over from one activation to
    // the next.
    eTab m_lastTab = eTab::Overview;
};
ENGINE_REGISTER(CampaignScreen);

namespace {

/// Puts the campaign's screen back on its first tab.
class ResetCampaignScreenTab final : public GraphAction {
    void OnEnter() override {
        // The lookup can come back empty, and then there is no remembered tab to reset.
        if (const auto screen = FEScreenManager::Instance()->GetComponentOnScreen<CampaignScreen>("CampaignScreen"))
            screen->ResetTab();
        // Called whether or not the screen was found, so that the graph moves on in both cases.
        Finish();
    }
};
ENGINE_REGISTER(ResetCampaignScreenTab);

/// Opens the campaign again, as after one of its matches: the running program's own arena leads back through the
/// program, any other arena to the campaign.
class RecreateCampaignStateDataOnFrontendReturn final : public GraphAction {
    void OnEnter() override {
        const auto campaign = PlayerData::GetCampaignData();
        const std::string& arenaId = campaign->ArenaId();
        // The empty check matters because two empty ids are equal: with no arena on either side,
        // the comparison alone would choose the program's route.
        const bool isProgramArena = !arenaId.empty() && arenaId == campaign->ProgramArena().ArenaId();
        // Both events carry the arena id in their state data, so the flow that opens next knows
        // which arena it is for.
        FEFlowController::Instance()->SendFlowEvent(isProgramArena ? "ON_PROGRAM_ARENA" : "ON_CAMPAIGN",
                                                    Make<CampaignStateData>(arenaId));
    }
};
ENGINE_REGISTER(RecreateCampaignStateDataOnFrontendReturn);

}  // namespace
}  // namespace Brim
