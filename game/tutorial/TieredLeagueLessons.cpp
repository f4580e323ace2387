// The tiered league's lessons: the league explained on the player's first visit, and what this season changed for a
// player who already knows it.

#include "engine/core/Type.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/modes/tieredleague/TieredLeagueScreen.h"
#include "game/ui/shell/navigation/QuickNav.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEScreenManager;
using eLesson = PlayerTutorial::eLesson;
using eTab = TieredLeagueScreen::eState;

constexpr const char* kLeagueLayer = "TieredLeagueScreenLayer";
constexpr const char* kModeSelectLayer = "ModeSelectScreenLayer";
constexpr const char* kQuickNavLayer = "QuickNavLayer";

// Dereferences the instance without a check, so the manager must exist before any lesson here runs
// a step.
TutorialManager& Manager() { return *TutorialManager::Instance(); }

// Each lesson is a routine that suspends at its waits, so the screen or the league data may be
// gone when it resumes. That is why the handles are tested again after a wait and not just once.
class TieredLeagueLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        // This lambda captures the component because its routine is a member function. The next
        // one calls a static routine and needs no capture.
        manager.RegisterLesson(eLesson::TieredLeagueExplain, [this] { return TieredLeagueExplain(); });
        manager.RegisterLesson(eLesson::LeagueSeason3Changes, [] { return LeagueSeason3Changes(); });
    }

private:
    static void Log(int step, const std::string& name) { Manager().LogTutorialStep(step, name, false); }

    /// Until the player has read the prompt on this part of the league's screen.
    static Wait Explain(const std::string& target, const std::string& message) {
        // The prompt goes up during this call, and the returned wait only follows it. A caller has
        // to co_await the result, or its next step runs while the prompt is still open.
        Manager().InitCloseOnAnyClick(kLeagueLayer, target, message, false);
        return Overlay();
    }

    static Handle<TieredLeagueScreen> Screen() {
        return FEScreenManager::Instance()->GetComponentOnScreen<TieredLeagueScreen>("TieredLeagueScreen", false);
    }

    /// From wherever the player is, to the league; then its table, its clock, its rewards and its rival.
    Routine TieredLeagueExplain() {
        const auto screens = FEScreenManager::Instance();
        // GoToLeague returns as soon as its last prompt is up, so the wait for arrival below
        // serves both this path and a player who is already there.
        if (!screens->IsAtScreen("TieredLeagueScreen")) co_await GoToLeague();
        co_await Arrived("TieredLeagueScreen");
        const Handle<TieredLeagueScreen> screen = Screen();
        // Without the screen's component the lesson ends before its first prompt, and no step is
        // logged.
        if (!screen) co_return Manager().EndGuide(false, false);
        Manager().InitNoTarget("TieredLeagueExplain_Intro", true);
        co_await Overlay();
        // Logged after the prompt has closed, so the step number counts prompts read and not
        // prompts shown.
        Log(1, "Intro");

        co_await Explain("leaderboard", "TieredLeagueExplain_Leaderboard");
        Log(2, "Leaderboard1");
        co_await Explain("leaderboard", "TieredLeagueExplain_Leaderboard2");
        Log(3, "Leaderboard2");
        co_await Explain("time", "TieredLeagueExplain_TimeRemaining");
        Log(4, "ExplainTime");

        const auto league = PlayerData::GetTieredLeagueData();
        if (league->RequiresUpdate()) {
            league->RefreshData();
            // Also stops when the data goes away, so the lesson can't hang here. The state is read
            // only after this wait, and the null test is repeated there.
            co_await WaitUntil([league] { return !league || !league->RequiresUpdate(); });
        }
        // A league in another state skips the rewards, and the log then goes from step 4 straight
        // to step 7.
        if (league && league->State() == PlayerTieredLeagueData::eState::ACTIVE) {
            Manager().InitInteractive(kLeagueLayer, "rewards_tab", "TieredLeagueExplain_GoToRewards", false);
            // Reaching the rewards tab is what counts here; the prompt's own closing is awaited
            // separately, before the next prompt goes up.
            co_await WaitUntil([screen] { return !screen || screen->Tab() == eTab::LeagueRewards; });
            co_await Overlay();
            Log(5, "Rewards1");
            co_await Explain("league_rewards", "TieredLeagueExplain_Rewards");
            Log(6, "Rewards2");
        }
        co_await Explain("rival", "TieredLeagueExplain_Rival");
        Log(7, "Rival");
        // A player who was led to the rewards tab is brought back. One who is already on the
        // standings gets no prompt and the lesson just ends.
        if (screen && screen->Tab() != eTab::Standings) {
            Manager().InitInteractive(kLeagueLayer, "standings", "TieredLeagueExplain_ReturnToStandings", false);
            co_await Overlay();
        }
        Manager().EndGuide(false);
    }

    /// Through the mode select's league panel, opening the menu first when the mode select is not up.
    static Routine GoToLeague() {
        if (!FEScreenManager::Instance()->IsAtScreen("ModeSelectScreen")) {
            // Set and cleared inside the same branch. Any new exit between the two has to clear it
            // as well.
            QuickNav::Instance()->SetTutorialRequiresQuicknav(true);
            Manager().InitInteractive(kQuickNavLayer, "home", "TieredLeagueExplain_ModeSelect", false);
            co_await Overlay();
            Manager().InitInteractive(kQuickNavLayer, "play_now", "", false);
            co_await Arrived("ModeSelectScreen");
            QuickNav::Instance()->SetTutorialRequiresQuicknav(false);
        }
        // Raised without a wait, since the caller waits for the league's screen.
        Manager().InitInteractive(kModeSelectLayer, "tiered_league", "TieredLeagueExplain_GoToLeague", true);
    }

    static Routine LeagueSeason3Changes() {
        Manager().InitNoTarget("LeagueSeason3Changes", true);
        // Logged while the prompt is still up, unlike the steps of the longer lesson.
        Log(1, "LeagueSeason3Changes");
        co_await Overlay();
        Manager().EndGuide(false);
    }
};
ENGINE_REGISTER(TieredLeagueLessons);

}  // namespace
}  // namespace Brim
