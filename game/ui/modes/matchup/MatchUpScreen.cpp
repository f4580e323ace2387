/*
 * Runs the match-up from the moment the screen opens until the player leaves it for a match, a
 * reward or the previous screen. Activation starts a routine that waits for the server, fills the
 * panels, sets up the autowin widget, waits for textures and then prepares the match ahead of
 * time. The player's press ends in StartMatch or in one of the autowin handlers, which go through
 * Autowin. Both paths share m_isCommitted, so just one of them can be under way at a time. Screens
 * are left by sending flow events.
 */
#include "game/ui/modes/matchup/MatchUpScreen.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/server/ServerTransactionController.h"
#include "game/app/GameManager.h"
#include "game/config/modes/TieredLeagueParams.h"
#include "game/match/figure/kits/LiveryCustomizer.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/requests/AutowinLogic.h"
#include "game/ui/modes/LastPlayedMode.h"
#include "game/ui/modes/matchup/AutowinWidget.h"
#include "game/ui/modes/matchup/MatchStart.h"
#include "game/ui/modes/matchup/MatchUpPanels.h"
#include "game/ui/modes/matchup/PlayerCarouselWidget.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/shell/dialogs/RewardsScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using namespace KW::Server;

namespace {

using eContinueState = QuickNav::eContinueState;

/// Seconds after the teams show before the match's scenes are read: once the panels have come in, on a still screen.
constexpr float kPrepareDelay = 0.2f;

void Send(const std::string& eventName) { FEFlowController::Instance()->SendFlowEvent(eventName); }

/// Null for a mode that is not played on a map.
Ref<SagaMapData> MapOf(eGameMode mode) {
    // The maps come from different player data, so the mode must be tested before either is asked
    // for.
    if (mode == eGameMode::QUICKMATCH) return PlayerData::GetQuickMatchData()->Map();
    if (mode == eGameMode::PROGRAM_SAGA) return PlayerData::GetSeasonalProgramData()->SagaMap();
    return nullptr;
}

}  // namespace

ENGINE_REGISTER(MatchUpScreen);

void MatchUpScreen::Describe(Type<MatchUpScreen>& type) {
    type.Field("m_homeDd", &MatchUpScreen::m_homeDd)
        .Field("m_homeCarousel", &MatchUpScreen::m_homeCarousel)
        .Field("m_awayDd", &MatchUpScreen::m_awayDd)
        .Field("m_awayCarousel", &MatchUpScreen::m_awayCarousel)
        .Handler("StartMatch", &MatchUpScreen::StartMatch);
}

void MatchUpScreen::OnScreenActivated() {
    // Cleared on each activation, because a commitment left from an earlier visit would make the
    // buttons dead.
    m_isCommitted = m_isStartingMatch = false;
    m_dd = GetComponent<UIDataDictionary>();
    m_dd->SetVariable("is_busy", true);
    StartRoutine(WaitForData());
    // While this screen is active, a quick navigation goes through OnQuickNavExit;
    // OnScreenDisabled takes the hook away again.
    QuickNav::Instance()->SetFlowToExecute({this, &MatchUpScreen::OnQuickNavExit});

    const InGameModeSetup& setup = InGameModeSetup::Current();
    const Ref<SagaMapData> map = MapOf(setup.Mode);
    // The null test comes first because the call dereferences the map. The call also writes the
    // scenario text, so it does more than answer the question.
    m_dd->SetVariable("show_scenario_details", map && DoesMapHaveScenarioDetails(*map, setup.QuickMatchNodeId));
}

void MatchUpScreen::OnScreenDisabled() {
    StopAllRoutines();
    const auto kits = LiveryCustomizer::Instance();
    // Kits made ahead are kept only when the screen closes for a match that StartMatch began.
    // Leaving by any other way, an autowin included, frees them.
    if (kits && !m_isStartingMatch) kits->FreeKitsMadeAhead();
    if (const auto quickNav = QuickNav::Instance()) quickNav->SetFlowToExecute(nullptr);
}

void MatchUpScreen::OnQuickNavExit(const Callback<>& jump) {
    // The flow steps back from this screen before the jump runs, so the jump sets out from the
    // screen before it.
    Send("ON_BACK");
    jump();
}

bool MatchUpScreen::DoesMapHaveScenarioDetails(const SagaMapData& map, int nodeIndex) {
    // Rejects an index outside the map: with 3 nodes, 0 to 2 pass, while -1 and 3 do not.
    if (nodeIndex < 0 || nodeIndex >= std::ssize(map.Nodes())) return false;
    const auto match = map.Nodes()[nodeIndex].As<SagaMapData::MatchNode>();
    // Not every node is a match; the cast gives null for the other kinds, and they have no
    // scenario to describe.
    if (!match) return false;

    const auto& [id, mods] = match->m_scenario;
    const auto text = mods.BuildGameplayModString("TEXT_ScenarioDescription", map.Id(), id, nodeIndex);
    m_dd->SetVariable("scenario_decription", text);
    // The variable has been set in either case. Missing text and empty text both count as no
    // details.
    return text && !text->empty();
}

Routine MatchUpScreen::WaitForData() {
    while (ServerTransactionController::Instance()->IsBusy()) co_await NextFrame();
    // Read after the server queue has emptied, not on activation, so that a request still running
    // can finish first. With no mode set there is nothing to show, and the screen stays busy
    // behind the message until its answer sends the player back.
    if (InGameModeSetup::Current().Mode == eGameMode::NONE) {
        MessageDialog::Show("TEXT_OpponentNotAvailable", "TEXT_OK", {this, [] { Send("ON_BACK"); }});
        co_return;
    }

    // The crossing is deliberate in the layout: the away panel takes the player's side whether or
    // not the player is the home team.
    MatchUpPanels::ShowTeam(*m_awayDd, m_awayCarousel, true);
    MatchUpPanels::ShowTeam(*m_homeDd, m_homeCarousel, false);
    RefreshAutowin();

    // Bounds the wait: begun at 12 seconds, it ends at 17 at the latest, and the screen shows with
    // whatever textures have arrived.
    const float deadline = Time::Now() + MatchUpPanels::kLongestTextureWait;
    while (TextureManager::Instance()->IsBusy() && Time::Now() < deadline) co_await NextFrame();
    m_dd->SetVariable("is_busy", false);

    // The match's scenes are read once the teams have come in and the player is looking at them, so that the kick-off
    // only builds them.
    const float restAt = Time::Now() + kPrepareDelay;
    while (Time::Now() < restAt && !m_isCommitted) co_await NextFrame();
    // StartMatch stops this routine outright, so the flag matters for an autowin, which leaves it
    // running. It cuts the delay short and skips the preparation of a match that is being won
    // unplayed.
    if (!m_isCommitted) co_await GameManager::PrepareMatch();
}

void MatchUpScreen::RefreshAutowin() {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    // The set-up stores powers by home and away, so they are turned into player and opponent
    // first. With the player away, home 70 and away 85 give 85 for the player and 70 for the
    // opponent.
    const int playerPower = setup.IsPlayerHomeTeam ? setup.HomePower : setup.AwayPower;
    const int opponentPower = setup.IsPlayerHomeTeam ? setup.AwayPower : setup.HomePower;
    AutowinWidget& widget = *GetComponent<AutowinWidget>();
    // Only the program saga passes the player's power from the set-up. The other modes with
    // autowin use the shorter Init, which reads the default lineup.
    switch (setup.Mode) {
        case eGameMode::CAMPAIGN: return widget.Init(opponentPower, {this, &MatchUpScreen::OnAutowinCampaignClicked});
        case eGameMode::TIERED_LEAGUE:
            if (!TieredLeagueParams::Instance()->m_allowAutowin) return widget.Disable();
            return widget.Init(opponentPower, {this, &MatchUpScreen::OnAutowinTieredLeagueClicked});
        case eGameMode::QUICKMATCH: return widget.Init(opponentPower, {this, &MatchUpScreen::OnAutowinNodeClicked});
        case eGameMode::PROGRAM_SAGA:
            return widget.Init(playerPower, opponentPower, {this, &MatchUpScreen::OnAutowinProgramNodeClicked});
        case eGameMode::EVENT:
        case eGameMode::STADIUMS_MODE: return widget.Disable();
        default: widget.Disable(); Log::Error("Mode not handled " + EnumName(setup.Mode), this);
    }
}

void MatchUpScreen::StartMatch() {
    // The order of the tests matters: AnnounceMatchStart sends requests, so it must not run once
    // something is committed. If it returns false no flag is set, and the button stays usable.
    if (m_isCommitted || !AnnounceMatchStart(InGameModeSetup::Current().Mode)) return;
    m_isCommitted = m_isStartingMatch = true;
    // What is not made ahead yet is made with the match, rather than in the frames that lead to it.
    StopAllRoutines();
    Send("ON_GAME");
}

void MatchUpScreen::OnAutowinCampaignClicked() {
    Autowin(Make<AutowinCampaignMatchLogic>(*PlayerData::GetCampaignData()), true, &MatchUpScreen::OnCampaignMatchWon);
}

void MatchUpScreen::OnAutowinTieredLeagueClicked() {
    const auto league = PlayerData::GetTieredLeagueData();
    const std::string opponentId = TieredLeagueOpponentId();
    // Returns before Autowin is reached, so the screen is not committed and the player can still
    // start or leave.
    if (opponentId.empty()) return Log::Error("No tiered league opponent is selected");
    const Dictionary fields{{"opponent_id", opponentId},
                            {"is_revenge", league->IsPlayingRevengeMatch},
                            {"clan_id", PlayerClanData::Instance()->GetPlayerClanId()},
                            {"fuel", league->Fuel.FuelTimer()}};
    Autowin(Make<GenericServerTransactionLogic>("autowinTieredLeagueMatch", fields, TransactionLogic::ORDER_DEPENDENT),
            true, &MatchUpScreen::OnTieredLeagueMatchWon);
    // Recorded as soon as the request is submitted, without waiting for its success; the campaign
    // and the map nodes record theirs in the handler for a win.
    RecordLastPlayedMode(eContinueState::TieredLeague, {{"season_id", league->SeasonIndex()}});
}

void MatchUpScreen::OnAutowinNodeClicked() {
    Autowin(CreateSagaMatchLogic("autowinQuickMatch"), false, &MatchUpScreen::OnNodeWon);
}

void MatchUpScreen::OnAutowinProgramNodeClicked() {
    Autowin(CreateSagaMatchLogic("autowinProgramSagaMatch"), false, &MatchUpScreen::OnNodeWon);
}

// Common path of the autowins: it takes the commitment, submits the request, and calls onWon with
// the answered logic if it succeeded. onWon may cast that logic back to the type its click handler
// created.
void MatchUpScreen::Autowin(const Logic& logic, bool autoClose, void (MatchUpScreen::*onWon)(const Logic&)) {
    // Tests and sets the flag in one step, so a second press returns before it submits anything.
    if (std::exchange(m_isCommitted, true)) return;
    const auto onAnswered = [this, onWon](const Logic& answered) {
        BusyDialog::Close();
        // A failure gives the commitment back, so the player can try again or play the match.
        // After a success it stays, and no start can follow the win.
        m_isCommitted = answered->HasSucceded();
        if (m_isCommitted) (this->*onWon)(answered);
    };
    logic->Submit({this, onAnswered});
    BusyDialog::Show("TEXT_Busy", autoClose);
}

void MatchUpScreen::OnCampaignMatchWon(const Logic& logic) {
    // The cast relies on OnAutowinCampaignClicked, which submits this type of logic together with
    // this handler.
    RewardsScreen::ShowRewards(logic.As<AutowinCampaignMatchLogic>()->Rewards);
    RecordLastPlayedMode(eContinueState::Campaign, {{"arena_id", PlayerData::GetCampaignData()->ArenaId()}});
    Send("ON_REWARDS");
}

// Goes straight back without showing rewards, unlike the other two handlers.
void MatchUpScreen::OnTieredLeagueMatchWon(const Logic&) { Send("ON_BACK"); }

void MatchUpScreen::OnNodeWon(const Logic& logic) {
    // An answer without a result is read as an empty dictionary, so the steps after it still run
    // and the flow moves on.
    const Dictionary result = logic.As<GenericServerTransactionLogic>()->GetResult().value_or(Dictionary());
    RewardsScreen::ShowRewards(KW::DictReader(result).Read<RewardsDefinition>("rewards"));
    // Quick match and program saga share this handler, and the set-up's mode tells them apart for
    // the record.
    const bool isQuickMatch = InGameModeSetup::Current().Mode == eGameMode::QUICKMATCH;
    RecordLastPlayedMode(isQuickMatch ? eContinueState::QuickMatch : eContinueState::ProgramSaga);
    Send("ON_AUTOWIN");
}

}  // namespace Brim
