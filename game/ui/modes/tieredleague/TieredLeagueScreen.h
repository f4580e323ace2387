#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class RevengePanel;

/// The tiered league: the standings of the player's tier, from which each offered rival can be challenged; the
/// contenders, where the revenge waits; the season's points; and what each tier pays.
class TieredLeagueScreen final : public Engine::Component,
                                 public KW::Frontend::IScreenActivatedHandler,
                                 public KW::Frontend::IScreenDisabledHandler,
                                 public KW::Frontend::IFocusHandler {
public:
    ENGINE_ENUM(eState, Standings, Revenge, PointsLog, LeagueRewards, ProgramRewards);

    static void Describe(Engine::Type<TieredLeagueScreen>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnFocus(bool initial) override;

    void OnStandingsTab(bool enable);
    void OnContendersTab(bool enable);
    void OnPointsLogTab(bool enable);
    void OnLeagueRewardsTab(bool enable);
    /// The program's rewards are not offered.
    void OnProgramRewardsTab(bool) {}
    void ResetTab() { m_tab = eState::Standings; }
    eState Tab() const { return m_tab; }

private:
    void Awake() override;
    void LeagueUpdated();
    void Refresh();
    void ShowScores();
    void RefreshLeagueRewards();
    void ShowPointsLog();
    void SetTab(eState tab);
    void ShowNewRevenge();

    Engine::Handle<RevengePanel> m_revengePanel;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    eState m_tab = eState::Standings;
    bool m_isScreenActive = false;
};

/// One line of the standings, with its challenge.
class TieredLeagueScoreItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    ENGINE_ENUM(ePlayState, Opponent, Locked, Player, None);

    static void Describe(Engine::Type<TieredLeagueScoreItem>& type);

    /// Takes a standings entry, or a row itself.
    void OnInitItem(int index, const Engine::Value& data) override;
    void OnPlayClicked();
    void OnPlayLocked();

    Engine::Ref<PlayerTieredLeagueData::Score> Score;

private:
    int m_points = 0;
};

}  // namespace Brim
