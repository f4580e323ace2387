/*
 * Decides when to ask for a rating and records the answer. The graph action finishes at once when
 * no question is due, and otherwise stays active until the dialog's callback comes. The two halves
 * share saved preferences: IsDue writes the time and the wins, and OnRateClicked writes the mark
 * that stops later asking.
 */
#include "game/ui/shell/dialogs/RateGameDialog.h"

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/device/AppInfo.h"
#include "framework/core/device/Device.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/stats/AccountStats.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr const char* kCompleteKey = "rate_game:complete";
constexpr const char* kLastAskedKey = "rate_game:last_ts";
constexpr const char* kWinsKey = "rate_game:wins";

void LogAnswer(bool accepts) {
    KW::CoreAnalytics::Log("review_prompt_interaction", {{"user_accepts_prompt", accepts}},
                           KW::CoreAnalytics::EVENT_STREAM);
}

/// Asks for a rating once the player keeps winning: never after a rating, not again within the tweak's hours, and only
/// when the wins of the campaign, the leagues and the stadiums grew since the last look and reach the tweak's number.
class CheckForRateGame final : public GraphAction {
    void OnEnter() override {
        if (!PlayerData::Instance() || !IsDue()) return Finish();
        RateGameDialog::Show({this, [this] {
                                  // The graph may have left this action while the dialog was open,
                                  // and then there is nothing to finish.
                                  if (IsActive()) Finish();
                              }});
    }

    // This is more than a check: a look that gets past the waiting time stores the wins, and one
    // that returns true stores the time too, so a second call straight after returns false.
    static bool IsDue() {
        if (KW::PerPlayerPrefs::GetInt(kCompleteKey) == 1) return false;
        const ClientTweakParams& tweaks = *ClientTweakParams::Instance();
        const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
        // Leaving here keeps the stored wins as they were, so wins gained during the wait still
        // count as growth afterwards.
        if (now < KW::PerPlayerPrefs::GetDouble(kLastAskedKey) + tweaks.m_rateGameDebounceHours * 3600.0) return false;
        const AccountStats& stats = *PlayerData::GetAccountStats();
        const int wins = stats.CampaignWins + stats.LeagueWins + stats.TieredLeagueWins + stats.StadiumMatchesWon;
        const int previous = KW::PerPlayerPrefs::GetInt(kWinsKey);
        KW::PerPlayerPrefs::SetInt(kWinsKey, wins);
        // With a threshold of 10, going from 8 to 9 wins stores 9 and returns false; the next win
        // compares 10 with 9 and asks.
        if (previous >= wins || wins < tweaks.m_winsToShowRateApp) return false;
        KW::PerPlayerPrefs::SetDouble(kLastAskedKey, now);
        return true;
    }
};
ENGINE_REGISTER(CheckForRateGame);

}  // namespace

ENGINE_REGISTER(RateGameDialog);

void RateGameDialog::Describe(Type<RateGameDialog>& type) {
    type.Handler("OnRateClicked", &RateGameDialog::OnRateClicked).Handler("OnIgnore", &RateGameDialog::OnIgnore);
}

void RateGameDialog::Show(Callback<> callback) { Open("ON_RATE_GAME", {}, std::move(callback)); }

void RateGameDialog::OnRateClicked() {
    // Set on the tap itself, whatever the store's dialog leads to.
    KW::PerPlayerPrefs::SetInt(kCompleteKey, 1);
    KW::Device::Instance().ShowRateAppDialog(KW::AppInfo::BundleId());
    LogAnswer(true);
    Answer();
}

void RateGameDialog::OnIgnore() {
    LogAnswer(false);
    Answer();
}

}  // namespace Brim
