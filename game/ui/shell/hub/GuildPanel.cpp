// The hub's clan panel, and the small widget that shows the player's own clan wherever it is placed.

#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/modes/ClanParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/social/clans/ClanDisplay.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using KW::Server::ClanData;
using KW::Server::PlayerClanData;

// Shows the player's clan, its league state and any waiting rewards on the hub. The panel's
// display goes through UpdateState: activation calls it once, and the clan and league events call
// it again, so each change rebuilds the variables from current player data. UpdateState also moves
// the league subscription to the table of the clan shown, which m_league remembers so that the old
// one can be removed. The two smaller components read the same data once, on enabling or
// activation, and subscribe to nothing.
constexpr double kCountdownSeconds = 86400;

/// The clan that the panel shows: the player's own, or else the best ranked of the charter leagues that are known.
Ref<ClanData> ShownClan() {
    const auto clans = PlayerClanData::Instance();
    if (clans->IsPlayerInClan()) return clans->GetPlayerClan();
    Ref<ClanData> best;
    // A lower m_rank wins, ids without clan data are passed over, and a tie keeps the first found:
    // ranks 5, 2, 2 give the first clan with 2. When none is known the result is null, which
    // UpdateState turns into "NotInClan".
    for (const std::string& id : PlayerData::GetCharterLeagueData()->OwnedRarityIds())
        if (const auto clan = clans->TryGetClanData(id); clan && (!best || clan->m_rank < best->m_rank)) best = clan;
    return best;
}

/// The player's clan: its name, its members, and how its league season stands.
class GameHUBGuildPanel final : public Component,
                                public KW::Frontend::IScreenActivatedHandler,
                                public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Type<GameHUBGuildPanel>& type) {
        type.Handler("LockedClanClicked", &GameHUBGuildPanel::LockedClanClicked);
    }

    void OnScreenActivated() override {
        m_dd = GetComponent<UIDataDictionary>();
        UpdateState();
        if (const auto clans = PlayerClanData::Instance()) {
            // Removed before being added, so that a second activation with no disabling in between
            // leaves one subscription and not two.
            clans->m_playerUpdatedEvents.Remove(this, &GameHUBGuildPanel::OnClanPlayerUpdated);
            clans->m_playerUpdatedEvents.Add(this, &GameHUBGuildPanel::OnClanPlayerUpdated);
            clans->m_clanUpdatedEvents.Remove(this, &GameHUBGuildPanel::OnClanUpdated);
            clans->m_clanUpdatedEvents.Add(this, &GameHUBGuildPanel::OnClanUpdated);
        }
    }

    void OnScreenDisabled() override {
        if (const auto clans = PlayerClanData::Instance()) {
            clans->m_playerUpdatedEvents.Remove(this, &GameHUBGuildPanel::OnClanPlayerUpdated);
            clans->m_clanUpdatedEvents.Remove(this, &GameHUBGuildPanel::OnClanUpdated);
        }
    }

private:
    void OnDisable() override {
        // The league subscription is made in UpdateState, so it ends here, apart from the clan
        // events that OnScreenDisabled drops. Clearing m_league lets the next UpdateState start
        // afresh.
        if (m_league) m_league->LeagueUpdatedEvents.Remove(this, &GameHUBGuildPanel::LeagueUpdated);
        m_league = nullptr;
    }

    void UpdateState() {
        if (!m_dd || !PlayerData::Instance()) return;
        // The first state that fits ends the method: locked, no clan, rewards, no league table
        // yet, then the table's own state.
        if (!PlayerData::Instance()->IsFeatureUnlocked(eUnlockableFeature::Clan, m_trophies))
            return m_dd->SetVariables({{"unlock_trophies", m_trophies}, {"state", "Locked"}});
        const Ref<ClanData> clan = ShownClan();
        if (!clan) return m_dd->SetVariable("state", "NotInClan");

        const auto leagues = PlayerData::GetClanLeagueData();
        const auto viewed = leagues->GetValidClanLeagueData();
        // Searches the league from GetValidClanLeagueData, not the table looked up for this clan
        // further down. Without such a league the flag is false.
        const bool onBoard = viewed && std::ranges::any_of(viewed->Scores(), [&](const auto& score) {
                                 return score->m_clanId == clan->m_clanId;
                             });
        const int limit = ClanParams::Instance() ? ClanParams::Instance()->m_clanSizeLimit : 50;
        m_dd->SetVariables({{"name", clan->m_name},
                            {"motto", clan->m_motto},
                            {"num_members", Format("{0}/{1}", clan->GetAllMembers(true).size(), limit)},
                            {"rank", clan->m_rank},
                            {"clan_id", clan->m_clanId},
                            {"is_on_leaderboard", onBoard}});

        const auto table = leagues->GetClanLeagueData(clan->m_clanId);
        // The old table is left before the new one is joined, even when both are the same, so
        // repeated refreshes keep one subscription. After a change of clan the former table no
        // longer refreshes the panel.
        if (m_league) m_league->LeagueUpdatedEvents.Remove(this, &GameHUBGuildPanel::LeagueUpdated);
        m_league = table;
        if (table) {
            // Updated before subscribing: an event raised inside this call would otherwise lead
            // through LeagueUpdated back into this method before it is done.
            table->UpdateState();
            table->LeagueUpdatedEvents.Add(this, &GameHUBGuildPanel::LeagueUpdated);
        } else {
            // The table comes with its first request, and is heard of through its own event.
            leagues->TryUpdateClanLeagueData({this, [this] { UpdateState(); }}, clan->m_clanId);
        }

        // Rewards win over every league state and over a table that has not come yet, so this test
        // stands before both.
        if (leagues->HasPlayerRewards() || PlayerData::GetCharterLeagueData()->HasRewards())
            return m_dd->SetVariable("state", "Rewards");
        if (!table) return m_dd->SetVariable("state", "InClan");
        m_dd->SetVariable("season_finish_ts", table->FinishTime());
        switch (table->State()) {
            case ClanLeagueData::eState::ACTIVE: {
                // The last 86400 seconds of an active season show as a countdown. With 50000
                // seconds left the state is "Countdown", with exactly 86400 still "InClan". A
                // finish time already past gives a negative value, and so "Countdown" until the
                // table changes its state.
                const double left = table->FinishTime() - KW::SyncedTime::GetCurrentTimeInSeconds();
                m_dd->SetVariable("state", left < kCountdownSeconds ? "Countdown" : "InClan");
                break;
            }
            case ClanLeagueData::eState::PROCESSING: m_dd->SetVariable("state", "Processing"); break;
            case ClanLeagueData::eState::REWARDS: break;
        }
    }

    void LockedClanClicked() {
        MessageDialog::Show(KW::Frontend::Localization::Format("TEXT_ClanLockedNeedXTrophies", m_trophies), "TEXT_Ok");
    }

    void OnClanPlayerUpdated() { UpdateState(); }
    void OnClanUpdated(const Ref<ClanData>&) { UpdateState(); }
    void LeagueUpdated(const Ref<ClanLeagueData>&) { UpdateState(); }

    Handle<UIDataDictionary> m_dd;
    Ref<ClanLeagueData> m_league;
    int m_trophies = 0;
};
ENGINE_REGISTER(GameHUBGuildPanel);

class HubGuildInfoWidget final : public Component {
    // Reads the clan once per enabling, with no event to refresh it later. Without a clan the
    // dictionary is left untouched. The count is the bare number of members, without the panel's
    // limit.
    void OnEnable() override {
        const auto clans = PlayerClanData::Instance();
        const auto clan = clans ? clans->GetPlayerClan() : nullptr;
        if (!clan) return;
        GetComponent<UIDataDictionary>()->SetVariables({{"name", clan->m_name},
                                                        {"num_members", int(clan->GetAllMembers(true).size())},
                                                        {"clan_id", clan->m_clanId}});
    }
};
ENGINE_REGISTER(HubGuildInfoWidget);

/// The pip on a button that leads to the clan: shows while the player's clan or a charter league has rewards waiting.
class ShowGuildRewardsCTA final : public Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Type<ShowGuildRewardsCTA>& type) { type.Field("m_pip", &ShowGuildRewardsCTA::m_pip); }

    void OnScreenActivated() override {
        const auto clans = PlayerClanData::Instance();
        // Without a pip, clan data or a clan nothing is switched, and the pip stays as it was.
        if (!m_pip || !clans || !clans->IsPlayerInClan()) return;
        m_pip->SetActive(PlayerData::GetClanLeagueData()->HasPlayerRewards() ||
                         PlayerData::GetCharterLeagueData()->HasRewards());
    }

private:
    Handle<SceneObject> m_pip;
};
ENGINE_REGISTER(ShowGuildRewardsCTA);

}  // namespace
}  // namespace Brim
