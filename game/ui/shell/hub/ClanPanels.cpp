// The hub's views of the player's clan.

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/modes/ClanParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/ui/shell/navigation/Navigation.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using KW::Server::ClanData;
using KW::Server::PlayerClanData;

// A season with less than a day to run is shown as a countdown.
constexpr double kCountdownSeconds = 24 * 3600;

int CountActiveMembers(const ClanData& clan) { return static_cast<int>(clan.GetAllMembers(true).size()); }

/// The player's own, or else the best placed of the charter leagues that he owns.
Ref<ClanData> ClanToShow() {
    const PlayerClanData& clans = *PlayerClanData::Instance();
    if (clans.IsPlayerInClan()) return clans.GetPlayerClan();
    // The lowest rank number wins, and on a tie the league met first stays. Ids without clan data
    // are skipped. The result is null if nothing is found, which UpdateState shows as having no
    // clan.
    Ref<ClanData> best;
    for (const std::string& id : PlayerData::GetCharterLeagueData()->OwnedRarityIds()) {
        const Ref<ClanData> clan = clans.TryGetClanData(id);
        if (clan && (!best || clan->m_rank < best->m_rank)) best = clan;
    }
    return best;
}

bool IsOnLeaderboard(const std::string& clanId) {
    // Without valid league data no clan counts as being on the leaderboard.
    const Ref<ClanLeagueData> viewed = PlayerData::GetClanLeagueData()->GetValidClanLeagueData();
    return viewed && std::ranges::any_of(viewed->Scores(), [&](const auto& row) { return row->m_clanId == clanId; });
}

/// The clan, and where its season stands.
class GameHUBGuildPanel final : public Component, public IScreenActivatedHandler, public IScreenDisabledHandler {
public:
    static void Describe(Type<GameHUBGuildPanel>& type) {
        type.Handler("LockedClanClicked", &GameHUBGuildPanel::LockedClanClicked);
    }

    void OnScreenActivated() override {
        UpdateState();
        // Later changes to the player's clan run UpdateState again, until OnScreenDisabled removes
        // the handler.
        PlayerClanData::Instance()->m_playerUpdatedEvents.Add(this, &GameHUBGuildPanel::UpdateState);
    }

    void OnScreenDisabled() override {
        // The clan data may already be gone when the screen is disabled, and then there is nothing
        // to leave.
        if (const auto clans = PlayerClanData::Instance())
            clans->m_playerUpdatedEvents.Remove(this, &GameHUBGuildPanel::UpdateState);
    }

private:
    void OnDisable() override { ForgetLeague(); }
    void Show(const Dictionary& values) const { GetComponent<UIDataDictionary>()->SetVariables(values); }
    // The event's argument is ignored, because UpdateState looks the league up again by clan.
    void LeagueUpdated(Ref<ClanLeagueData>) { UpdateState(); }

    void LockedClanClicked() {
        // The answer is dropped, since nothing here depends on it.
        std::ignore = Navigation::RequireUnlocked(eUnlockableFeature::Clan, "TEXT_ClanLockedNeedXTrophies");
    }

    void ForgetLeague() {
        // The member is cleared along with the removal, so a repeated call does nothing. Both
        // OnDisable and UpdateState rely on that.
        if (const auto league = std::exchange(m_league, nullptr))
            league->LeagueUpdatedEvents.Remove(this, &GameHUBGuildPanel::LeagueUpdated);
    }

    // Goes from the outermost condition inwards: feature locked, no clan to show, then the clan's
    // details and its season. Each early return has already set the state that the panel needs.
    void UpdateState() {
        // IsFeatureUnlocked fills in trophies by reference, and a locked panel shows that number.
        if (int trophies = 0; !PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Clan, trophies))
            return Show({{"unlock_trophies", trophies}, {"state", "Locked"}});
        const Ref<ClanData> clan = ClanToShow();
        if (!clan) return Show({{"state", "NotInClan"}});
        // The member count is text: 12 active members with a limit of 50 give "12/50".
        Show({{"name", clan->m_name},
              {"motto", clan->m_motto},
              {"num_members", Format("{0}/{1}", CountActiveMembers(*clan), ClanParams::Instance()->m_clanSizeLimit)},
              {"rank", clan->m_rank},
              {"clan_id", clan->ClanId()},
              {"is_on_leaderboard", IsOnLeaderboard(clan->ClanId())}});

        // This runs on every update, so the old subscription has to go first, or handlers would
        // pile up and a new clan's panel would still follow the former league.
        ForgetLeague();
        m_league = PlayerData::GetClanLeagueData()->GetClanLeagueData(clan->ClanId());
        if (m_league) {
            // Brought up to date before subscribing, so an event raised by this call does not lead
            // back into UpdateState through this panel's handler.
            m_league->UpdateState();
            m_league->LeagueUpdatedEvents.Add(this, &GameHUBGuildPanel::LeagueUpdated);
        }
        ShowSeason();
    }

    void ShowSeason() const {
        // Waiting rewards, from either kind of league, take precedence over whatever the season is
        // doing.
        if (PlayerData::GetClanLeagueData()->HasPlayerRewards() || PlayerData::GetCharterLeagueData()->HasRewards())
            return Show({{"state", "Rewards"}});
        if (!m_league) return Show({{"state", "InClan"}});
        Show({{"season_finish_ts", m_league->FinishTime()}});
        if (m_league->State() == ClanLeagueData::eState::PROCESSING) {
            Show({{"state", "Processing"}});
        } else if (m_league->State() == ClanLeagueData::eState::ACTIVE) {
            // Measured with the synced time rather than the device's clock. With 86,399 seconds
            // left the state is Countdown, with exactly 86,400 it is still InClan. A finish time
            // already past gives a negative number, which stays Countdown while the league is
            // active.
            const double secondsLeft = m_league->FinishTime() - KW::SyncedTime::GetCurrentTimeInSeconds();
            Show({{"state", secondsLeft < kCountdownSeconds ? "Countdown" : "InClan"}});
        }
    }

    Ref<ClanLeagueData> m_league;
};
ENGINE_REGISTER(GameHUBGuildPanel);

/// The name and size of the player's own clan.
class HubGuildInfoWidget final : public Component {
    // Read once at each enabling, with no subscription to later changes. A player without a clan
    // leaves the variables untouched.
    void OnEnable() override {
        const auto clans = PlayerClanData::Instance();
        if (!clans || !clans->IsPlayerInClan()) return;
        const ClanData& clan = *clans->GetPlayerClan();
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"name", clan.m_name}, {"num_members", CountActiveMembers(clan)}, {"clan_id", clan.ClanId()}});
    }
};
ENGINE_REGISTER(HubGuildInfoWidget);

}  // namespace
}  // namespace Brim
