// The two small views of the tiered league: the overview dialog that the hub and the quick navigation open, and the
// league panel of a league match's results.

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Assert.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/config/modes/TieredLeagueParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/modes/tieredleague/TieredLeagueScreen.h"
#include "game/ui/modes/tieredleague/TieredLeagueStandings.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using eLeagueState = PlayerTieredLeagueData::eState;

// Publishes the promotion reward of the player's tier. The tier is checked against the configured
// list first: with 5 tiers, 0 to 4 pass, while -1 or 5 write nothing, so a "reward_id" set earlier
// stays in the dictionary. LeagueDialog and ResultsScreenLeagueDialog both call it after building
// their standings.
void WriteRewardId(const PlayerTieredLeagueData& league, UIDataDictionary& dd) {
    const auto& tiers = TieredLeagueParams::Instance()->m_seasonRewards.m_tiers;
    if (league.Tier() >= 0 && league.Tier() < std::ssize(tiers))
        dd.SetVariable("reward_id", tiers[league.Tier()].m_promotionRewardId);
}

/// The league at a glance: the standings of the player's tier, the ladder of tiers, and what a promotion out of each
/// pays. Its button opens the league itself.
class LeagueDialog final : public Component,
                           public IScreenActivatedHandler,
                           public IScreenDisabledHandler,
                           public ITransitionInFinishHandler {
public:
    ENGINE_ENUM(eTab, Standings, DivisionPerks, PromotionRewards);

    static void Describe(Type<LeagueDialog>& type) {
        type.Handler("OnStandingsTab", &LeagueDialog::OnStandingsTab)
            .Handler("OnDivisionTab", &LeagueDialog::OnDivisionTab)
            .Handler("OnPromotionTab", &LeagueDialog::OnPromotionTab)
            .Handler("OnOpenLeague", &LeagueDialog::OnOpenLeague);
    }

    void OnScreenActivated() override {
        // The dictionary has to be fetched before SetTab, which writes the tab into it and
        // refreshes at once. Each activation starts again on the standings, whichever tab was open
        // before.
        m_dd = GetComponent<UIDataDictionary>();
        SetTab(eTab::Standings);
        m_dd->SetVariable("avatar", PlayerData::Instance()->PlayerAvatar());
        KW::CoreAnalytics::Log("tiered_league_open", {});
        // Removing first keeps a repeated activation from registering the dialog twice, which
        // would run Refresh twice for one update.
        PlayerData::GetTieredLeagueData()->UpdatedEvents.Remove(this);
        PlayerData::GetTieredLeagueData()->UpdatedEvents.Add(this, &LeagueDialog::Refresh);
    }

    void OnScreenDisabled() override {
        // PlayerData may already be gone when the screen is disabled, and the league data is
        // reached through it.
        if (PlayerData::Instance()) PlayerData::GetTieredLeagueData()->UpdatedEvents.Remove(this);
    }

    void OnTransitionInFinish() override {
        const auto tutorial = TutorialManager::Instance();
        // The lesson on the season's changes builds on the one that explains the league, so it
        // starts only for a player who has finished that one.
        if (tutorial->IsLessonDone(TutorialManager::eLesson::TieredLeagueExplain) &&
            tutorial->CanStartContextual(TutorialManager::eLesson::LeagueSeason3Changes))
            tutorial->StartLesson(TutorialManager::eLesson::LeagueSeason3Changes, false);
    }

    // The tabs are toggles of one group: the one switched off also calls.
    void OnStandingsTab(bool on) {
        if (on) SetTab(eTab::Standings);
    }
    void OnDivisionTab(bool on) {
        if (on) SetTab(eTab::DivisionPerks);
    }
    void OnPromotionTab(bool on) {
        if (on) SetTab(eTab::PromotionRewards);
    }
    /// Closes the dialog, whichever screen it is over, and opens the league above that.
    void OnOpenLeague() {
        // The back event goes out before the push, so that it applies to this dialog and not to
        // the league flow that has just been opened.
        FEFlowController::Instance()->SendFlowEvent("ON_BACK");
        FEFlowController::Instance()->PushFlowFsm("TieredLeague", Make<TieredLeagueStateData>());
    }

    // Stores the tab before refreshing, because Refresh picks what to build from m_tab. Selecting
    // the tab that is already open rebuilds it.
    void SetTab(eTab tab) {
        m_tab = tab;
        m_dd->SetVariable("tab", m_tab);
        Refresh();
    }
    eTab Tab() const { return m_tab; }

    // Serves both a tab change and the league's update event. Only the open tab is rebuilt; the
    // others are built when SetTab selects them, so their entries may be older until then.
    void Refresh() {
        switch (m_tab) {
            case eTab::Standings: return RefreshStandings();
            case eTab::DivisionPerks: return RefreshDivisions();
            case eTab::PromotionRewards: return RefreshPromotions();
            default: return;
        }
    }

private:
    void RefreshStandings() {
        const auto league = PlayerData::GetTieredLeagueData();
        // Stale data is not shown as a table. This pass publishes UPDATING, asks for fresh data
        // and returns; the league's update event then calls Refresh, which comes back here if the
        // standings are still the open tab.
        if (league->RequiresUpdate()) {
            // The season's end is known from the table before, and the countdown would read nothing meanwhile.
            m_dd->SetVariables({{"state", "UPDATING"}, {"finish_ts", league->FinishTime()}});
            return league->RefreshData();
        }
        // Any state but ACTIVE is shown as PROCESSING. The assertion records that PROCESSING is
        // the only other state expected once the data is fresh.
        if (league->State() != eLeagueState::ACTIVE) {
            KW::Assert::Test(league->State() == eLeagueState::PROCESSING, "");
            return m_dd->SetVariable("state", "PROCESSING");
        }
        m_dd->SetVariable("state", "READY");
        const auto standings = TieredLeagueStandings::Build(*league, *m_dd);
        m_dd->SetVariables({{"standings", standings.entries}, {"player_entry", standings.playerIndex}});
        WriteRewardId(*league, *m_dd);
    }

    void RefreshDivisions() {
        const auto league = PlayerData::GetTieredLeagueData();
        const List entries;
        // Runs from the highest tier down, so the top of the ladder comes first: 5 tiers give the
        // indices 4, 3, 2, 1, 0. The list is declared const but still filled, since const here
        // covers the handle and not the items behind it.
        for (int tier = league->NumTiers() - 1; tier >= 0; --tier)
            entries.Add(Dictionary{{"is_current", tier == league->Tier()}, {"index", tier}});
        m_dd->SetVariable("divisions", entries);
    }

    void RefreshPromotions() {
        const auto league = PlayerData::GetTieredLeagueData();
        const auto& tiers = TieredLeagueParams::Instance()->m_seasonRewards.m_tiers;
        const List entries;
        for (int tier = std::ssize(tiers) - 1; tier >= 0; --tier) {
            // The widest range, from 0 to the largest int, is asked for, so that no upper limit
            // narrows the choice. A tier that yields no definition gets no entry, which is why
            // each entry carries its own "index": with tiers 0 to 2 and none for tier 1, the list
            // holds 2 and then 0.
            const RewardsDefinition* best = tiers[tier].GetLeagueRewardsDefinition(0, std::numeric_limits<int>::max());
            if (!best) continue;
            const bool isCurrent = tier == league->Tier();
            entries.Add(Dictionary{{"item_type", isCurrent ? "current_tier" : "tier"},
                                   {"is_current", isCurrent},
                                   {"reward", Value::From(*best)},
                                   {"index", tier}});
        }
        m_dd->SetVariable("promotions", entries);
    }

    Handle<UIDataDictionary> m_dd;
    eTab m_tab = eTab::Standings;
};
ENGINE_REGISTER(LeagueDialog);

/// The league's panel on the results of one of its matches: the table with the player's own row lifted out of the list,
/// so that it can stand where the player now is.
class ResultsScreenLeagueDialog final : public Component {
public:
    static void Describe(Type<ResultsScreenLeagueDialog>& type) {
        type.Field("m_standingsPopulator", &ResultsScreenLeagueDialog::m_standingsPopulator)
            .Field("m_playerScoreItem", &ResultsScreenLeagueDialog::m_playerScoreItem);
    }

    // Runs when the panel is enabled and again on each league update. It rebuilds the table,
    // blanks the player's slot and restarts the routine that places the separate row. In the
    // INVALID state it stops before the table is built, and entries written earlier stay as they
    // were.
    void Refresh() {
        const auto league = PlayerData::GetTieredLeagueData();
        m_dd->SetVariable("state", "READY");
        if (league->State() == eLeagueState::INVALID) return;
        const auto standings = TieredLeagueStandings::Build(*league, *m_dd);
        m_playerIndex = standings.playerIndex;
        // The player's entry is replaced and not erased, so the rows after it keep their indices
        // and the list keeps a gap of one item. With playerIndex 3, item 3 becomes the placeholder
        // that PlacePlayerRow later looks up by the same number. A negative index means the player
        // has no row.
        if (m_playerIndex >= 0) standings.entries.Items()[m_playerIndex] = Dictionary{{"item_type", "empty"}};
        m_dd->SetVariables({{"standings", standings.entries}, {"player_entry", m_playerIndex}});
        // PlacePlayerRow keeps running while its placeholder exists. Without this stop, a second
        // refresh would leave two routines moving the same row.
        StopAllRoutines();
        StartRoutine(PlacePlayerRow());
        WriteRewardId(*league, *m_dd);
    }

private:
    void OnEnable() override {
        if (!PlayerData::Instance()) return;
        // Refresh writes through m_dd, so the handle must be set before the first call.
        m_dd = GetComponent<UIDataDictionary>();
        Refresh();
        m_dd->SetVariable("avatar", PlayerData::Instance()->PlayerAvatar());
        KW::CoreAnalytics::Log("tiered_league_open", {});
        auto& updated = PlayerData::GetTieredLeagueData()->UpdatedEvents;
        updated.Remove(this);
        updated.Add(this, &ResultsScreenLeagueDialog::Refresh);
    }

    void OnDisable() override {
        if (PlayerData::Instance()) PlayerData::GetTieredLeagueData()->UpdatedEvents.Remove(this);
    }

    /// Once the list has laid out its items, the separate row stands on the placeholder, and follows it as the list
    /// scrolls to it.
    Routine PlacePlayerRow() {
        // The entries were only just handed over, so the wait gives the populator time to create
        // the item that GetItem is asked for. The player's score is read after the wait and is
        // therefore the current one.
        co_await EndOfFrame();
        const auto& own = PlayerData::GetTieredLeagueData()->PlayerScore();
        if (!m_playerScoreItem || !own || m_playerIndex < 0 || !m_standingsPopulator) co_return;
        m_playerScoreItem->OnInitItem(m_playerIndex, Value(own));
        const Handle<SceneObject> placeholder = m_standingsPopulator->GetItem(m_playerIndex);
        if (!placeholder) co_return;
        // The anchored position is published once, as a value for bindings. The loop below works
        // on the world position instead, which changes as the list scrolls.
        if (const auto rect = placeholder->GetComponent<RectTransform>())
            m_dd->SetVariable("player_position", rect->AnchoredPosition3D());
        // Both handles are tested again on each frame, because the list may drop the placeholder
        // or the row may be destroyed between two frames. Either one ends the routine.
        while (placeholder && m_playerScoreItem) {
            m_playerScoreItem->GetTransform()->SetPosition(placeholder->GetTransform()->Position());
            co_await NextFrame();
        }
    }

    Handle<UIBasePopulator> m_standingsPopulator;
    Handle<TieredLeagueScoreItem> m_playerScoreItem;
    Handle<UIDataDictionary> m_dd;
    int m_playerIndex = -1;
};
ENGINE_REGISTER(ResultsScreenLeagueDialog);

}  // namespace
}  // namespace Brim
