/*
 * Shows the offer of a revenge match and sets the match up when the player accepts. RevengePanel
 * copies the league's revenge record into its data dictionary, watches the expiry time each frame
 * while the offer runs, and on play submits the server request, prepares the match and sends the
 * game event, in that order. RevengeDialog wraps such a panel in an overlay: Show keeps a callback
 * in a variable of this file, and the button pressed closes the overlay and hands the answer to
 * that callback. The callback is shared by all dialogs, so only one question can be open at a
 * time.
 */
#include "game/ui/modes/tieredleague/RevengePanel.h"

#include <cstdlib>

#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;
using KW::Server::GenericServerTransactionLogic;
using eRevengeState = PlayerTieredLeagueData::RevengeData::eRevengeState;

namespace {

// Holds the callback between Show, which is static and has no dialog instance yet, and Answer,
// which runs on the instance. A second Show replaces one that is still waiting, and the earlier
// caller then gets no answer.
Callback<bool> g_callback;

int DefaultLineupPower() { return PlayerData::GetTeamData()->GetLineupPower("default"); }

}  // namespace

ENGINE_REGISTER(RevengePanel);
ENGINE_REGISTER(RevengeDialog);

void RevengePanel::Describe(Type<RevengePanel>& type) {
    type.Handler("OnPlayClicked", &RevengePanel::OnPlayClicked).Handler("OnPlayLocked", &RevengePanel::OnPlayLocked);
}

// Looked up on first use, because RevengeDialog may call Refresh on the panel from its own
// activation. The component must sit on the same object, as the result is dereferenced without a
// test.
UIDataDictionary& RevengePanel::Dd() {
    if (!m_dd) m_dd = GetComponent<UIDataDictionary>();
    return *m_dd;
}

void RevengePanel::Refresh() {
    if (!PlayerData::Instance()) return;
    const auto league = PlayerData::GetTieredLeagueData();
    const auto& revenge = league->Revenge();
    // The offer counts as active only while time is left: expiring at 1000, it is active at 999
    // and no longer at 1000. Update uses the same boundary.
    m_revengeActive = revenge.m_expireTs - KW::SyncedTime::GetCurrentTimeInSeconds() > 0;
    UIDataDictionary& dd = Dd();
    dd.SetVariables({{"state", revenge.State}, {"expire_ts", revenge.m_expireTs}, {"revenge_active", m_revengeActive}});
    // State, expiry and the active flag are published even without a revenge, so that the view can
    // hide itself; the match details below have meaning only when there is one.
    if (revenge.State == eRevengeState::None) return;

    const auto& own = league->PlayerScore();
    const PlayerData& player = *PlayerData::Instance();
    // The bonus target is the margin of the lost match: 120 against 150 gives 30. A player without
    // a league entry is shown with a league score of 0.
    dd.SetVariables({{"player_score", revenge.m_playerScore},
                     {"opponent_score", revenge.m_opponentScore},
                     {"bonus_score_target", revenge.m_opponentScore - revenge.m_playerScore},
                     {"player_avatar", player.PlayerAvatar()},
                     {"player_name", player.PlayerName()},
                     {"opponent_name", revenge.m_name},
                     {"opponent_avatar", revenge.m_avatar},
                     {"player_team_power", DefaultLineupPower()},
                     {"opponent_team_power", revenge.m_teamPower},
                     {"player_id", player.PlayerId()},
                     {"opponent_id", revenge.m_opponentId},
                     {"player_league_score", own ? own->m_score : 0},
                     {"opponent_league_score", revenge.m_opponentLeagueScore},
                     {"match_played", revenge.m_matchPlayed},
                     {"bonus_points_win", revenge.m_winPoints},
                     {"bonus_points_beat_score", revenge.m_revengePoints},
                     {"bonus_points_total", revenge.m_winPoints + revenge.m_revengePoints}});
    // The aggregate adds both matches. With 120 to 150 in the first and 140 to 90 in the revenge,
    // it is 260 to 240, and the difference is published as 20, without a sign, whoever leads.
    if (revenge.m_matchPlayed) {
        const int ours = revenge.m_playerScore + revenge.m_revengePlayerScore;
        const int theirs = revenge.m_opponentScore + revenge.m_revengeOpponentScore;
        dd.SetVariables({{"revenge_player_score", revenge.m_revengePlayerScore},
                         {"revenge_opponent_score", revenge.m_revengeOpponentScore},
                         {"aggregate_player_score", ours},
                         {"aggregate_opponent_score", theirs},
                         {"revenge_score_difference", std::abs(ours - theirs)}});
    }
    dd.SetVariable("has_fuel", league->Fuel.GetFuel() > 0);
}

void RevengePanel::Update() {
    if (!m_revengeActive || !PlayerData::Instance()) return;
    // Refresh clears m_revengeActive once the time is up, so the test above ends this check and
    // the panel is refreshed once for the expiry, not on each later frame.
    if (PlayerData::GetTieredLeagueData()->Revenge().m_expireTs - KW::SyncedTime::GetCurrentTimeInSeconds() <= 0)
        Refresh();
}

void RevengePanel::OnPlayClicked() {
    // An expired offer or a revenge already played makes the click do nothing, so the server
    // request and the league's flag are left untouched.
    if (!m_revengeActive) return;
    const auto league = PlayerData::GetTieredLeagueData();
    const auto& revenge = league->Revenge();
    if (revenge.m_matchPlayed) return;
    league->IsPlayingRevengeMatch = true;
    Make<GenericServerTransactionLogic>(
        "setupTieredLeagueMatch",
        Dictionary{{"opponent_id", revenge.m_opponentId}, {"is_revenge", true}, {"fuel", league->Fuel.FuelTimer()}},
        GenericServerTransactionLogic::ORDER_DEPENDENT)
        ->Submit();
    // The match is prepared from the local revenge record without waiting for the server's reply.
    // This has to come before the game event, which leaves for the match that was set up here.
    InGameModeSetup::Current().InitTieredLeagueMatch(revenge.m_opponentId, revenge.m_name, revenge.m_team,
                                                     revenge.m_teamPower, revenge.m_winPoints);
    FEFlowController::Instance()->SendFlowEvent("ON_GAME");
}

void RevengePanel::OnPlayLocked() { MessageDialog::Show("TEXT_TieredLeagueNoFuel", "TEXT_OK"); }

void RevengeDialog::Describe(Type<RevengeDialog>& type) {
    type.Field("m_revengePanel", &RevengeDialog::m_revengePanel)
        .Handler("OnConfirmClicked", &RevengeDialog::OnConfirmClicked)
        .Handler("OnRejectClicked", &RevengeDialog::OnRejectClicked);
}

void RevengeDialog::Show(Callback<bool> callback) {
    FEFlowController::Instance()->SendFlowEvent("ON_SHOW_REVENGE_DIALOG", "overlay");
    g_callback = std::move(callback);
}

void RevengeDialog::OnScreenActivated() {
    if (m_revengePanel) m_revengePanel->Refresh();
    auto& revenge = PlayerData::GetTieredLeagueData()->Revenge();
    // The revenge is recorded as seen when the dialog appears, not when it is answered, so
    // rejecting it makes no difference here.
    if (revenge.IsNew) revenge.RecordSeen();
}

void RevengeDialog::Answer(bool answer) {
    FEFlowController::Instance()->SendFlowEvent("ON_BACK", "overlay");
    // The callback is taken out before it is called, so it runs at most once, and it may itself
    // call Show without its new callback being cleared afterwards.
    const Callback<bool> callback = std::exchange(g_callback, {});
    if (callback.IsSet()) callback(answer);
}

}  // namespace Brim
