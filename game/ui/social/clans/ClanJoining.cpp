/*
 * Turns a join reply into a message key, and asks the player to confirm before a join. SeasonEnd
 * supplies the time that both the confirmation countdown and the scoring check work from, and it
 * reads the league table already held rather than fetching one. A caller that wants a real
 * countdown therefore has to load the clan's table before calling AskToJoin.
 */
#include "game/ui/social/clans/ClanJoining.h"

#include "framework/core/SyncedTime.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/modes/ClanParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim::ClanJoining {

using KW::Server::eJoinClanResult;

// Returns a text key, not translated text. A result without a case, such as SUCCESS, gives an
// empty string, which ShowRefusal takes as nothing to show. UNKNOWN ignores explainInvalidJoin, so
// it speaks even where INVALID_JOIN stays silent.
std::string RefusalOf(eJoinClanResult result, bool explainInvalidJoin) {
    switch (result) {
        case eJoinClanResult::INVALID_JOIN: return explainInvalidJoin ? "TEXT_ClanJoinMessage_INVALID_JOIN" : "";
        case eJoinClanResult::INVALID_LANGUAGE: return "TEXT_ClanJoinMessage_INVALID_LANGUAGE";
        case eJoinClanResult::LOW_LEVEL: return "TEXT_ClanJoinMessage_LOW_LEVEL";
        case eJoinClanResult::LOW_POWER: return "TEXT_ClanJoinMessage_LOW_POWER";
        case eJoinClanResult::LOW_LEAGUE: return "TEXT_ClanJoinMessage_LOW_LEAGUE";
        case eJoinClanResult::NO_REAPPLY: return "TEXT_ClanJoinMessage_NO_REAPPLY";
        case eJoinClanResult::TOO_MANY_PLAYERS: return "TEXT_ClanJoinMessage_TOO_MANY_PLAYER";
        case eJoinClanResult::DISBANDED: return "TEXT_ClanJoinMessage_DISBANDED";
        case eJoinClanResult::PLAYER_IS_BANNED: return "TEXT_Blocked_From_Clan";
        // A reply that did not say, or said nothing that this game knows.
        case eJoinClanResult::UNKNOWN: return "TEXT_ClanJoinMessage_INVALID_JOIN";
        default: return {};
    }
}

void ShowRefusal(eJoinClanResult result, bool explainInvalidJoin) {
    if (const std::string refusal = RefusalOf(result, explainInvalidJoin); !refusal.empty())
        MessageDialog::Show(refusal, "TEXT_OK");
}

double SeasonEnd(const std::string& clanId) {
    const auto table = PlayerData::GetClanLeagueData()->GetClanLeagueData(clanId);
    return table ? table->FinishTime() : 0;
}

// True while more than the cut-off remains. With the fallback of 13 days that is 1,123,200
// seconds: 14 days left gives true, exactly 13 gives false. A table that is not held makes the end
// 0, which also gives false.
bool CanStillScore(const std::string& clanId) {
    const float days = ClanParams::Instance() ? ClanParams::Instance()->m_seasonDaysToDisableScoring : 13;
    return SeasonEnd(clanId) - KW::SyncedTime::GetCurrentTimeInSeconds() > double(days * 24 * 60 * 60);
}

void AskToJoin(const std::string& clanId, const std::string& clanName, Engine::Callback<bool> answered) {
    const auto clans = KW::Server::PlayerClanData::Instance();
    const double seasonEnd = SeasonEnd(clanId);
    // A player who already has a clan is warned by name about both clans. The return keeps the
    // second dialog from opening with a callback that has already been moved away.
    if (clans->IsPlayerInClan()) {
        const std::string message =
            KW::Frontend::Localization::Format("TEXT_LeaveAndJoinNewWarning", clans->GetPlayerClan()->m_name, clanName);
        MessageTimerDialog::Show("TEXT_PleaseConfirm", message, "TEXT_ClanPointsDisclaimer_TimerTitle", seasonEnd,
                                 std::move(answered), "TEXT_Yes", "TEXT_No", true);
        return;
    }
    MessageTimerDialog::Show("TEXT_ClanPointsDisclaimer_Title", "TEXT_ClanPointsDisclaimer_Message",
                             "TEXT_ClanPointsDisclaimer_TimerTitle", seasonEnd, std::move(answered), "TEXT_OK",
                             "TEXT_Cancel", true);
}

}  // namespace Brim::ClanJoining
