#pragma once

#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Value.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class ResultScreenEventBonusItem;

/// Ends every match. It goes through the stages that suit the mode, from the final score to the rewards, and then
/// leaves for the front end. It belongs to the match's scene, and is shown once.
class ResultsScreen final : public KW::Frontend::SingletonFEScreen<ResultsScreen>,
                            public KW::Frontend::IScreenActivatedHandler {
public:
    ENGINE_ENUM(eStages, Stage_1_Summary, Stage_1B_DuelryAttackScore, Stage_1C_DuelryAttackScoreNew,
                Stage_2_TotalRewards, Stage_2B_BonusesScores, Stage_2C_DuelryMatchRewards, Stage_2D_StadiumMatchRewards,
                Stage_3B_BonusesRewards, Stage_4B_BonusTotalRewards, Stage_5_LeagueView);

    static void Describe(Engine::Type<ResultsScreen>& type);

    void OnScreenActivated() override;

    // For rules scripts.
    void SetStringVariable(const std::string& variableName, const std::string& value);
    void SetFloatVariable(const std::string& variableName, float value);
    /// Sample values for working on the layout: a 5-4 win between two fixed clubs.
    void SetTestData();

    // For lessons.
    bool ShowRewards = true;
    bool WaitingForAnim = false;                 ///< The stages are still running.
    Engine::Callback<> m_overrideCollectAction;  ///< Runs in place of leaving.

private:
    void Awake() override;

    /// Once the stages have run, as when a lesson holds the screen after them, the button leaves.
    void SkipClicked() {
        if (!WaitingForAnim) return OnContinue();
        m_isSkipClicked = true;
    }
    void OnContinue();
    void OnRetry();
    void OnAnimFinished() { WaitingForAnim = false; }
    void SetTimelineTab(const std::string& tab);
    /// Lists every play of each drive under its name, or each drive as one line.
    void ShowEveryPlay(bool everyPlay);

    Engine::Routine UpdateScreen();
    void ShowSummary();
    void ShowResultsData();
    Engine::Routine ShowBankedPoints();
    Engine::Routine RevealBonuses();
    /// Moves the bonuses down, to make room for another.
    Engine::Routine SlideBonuses();
    /// Counts the stadium match, and shows the change of rank or else leaves. Returns whether it left.
    bool Conclude();
    void SetStage(eStages stage);

    Engine::Routine SkippableWait(float enableSkipSeconds, float timeoutSeconds);
    Engine::Routine DelayedWaitForSkip();
    Engine::Routine WaitForSkip();

    Engine::Handle<ResultScreenEventBonusItem> m_bonusItem;  ///< The template, where the newest is to be shown.
    float m_bonusSpacing = 150;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Dictionary m_resultsData;                                      ///< Empty when the server gave none.
    std::vector<Engine::Handle<ResultScreenEventBonusItem>> m_bonusItems;  ///< The newest first.
    bool m_isSkipClicked = false;
};

}  // namespace Brim
