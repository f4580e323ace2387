// The lessons of the season's program: what it holds, the first time the mode select shows it; and its saga, which the
// season's pass points to once the player knows the pass.

#include "engine/core/Type.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialDialogs.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shop/programs/ProgramActivityScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEScreenManager;
using eLesson = PlayerTutorial::eLesson;

// Runs two guided walks to the season program's activity screen, both by way of the mode select.
// They share GoToModeSelect for the journey and differ in how they begin and in what they explain
// on arrival. Two pieces of state outlive a single step: the tab override that one walk sets for
// the activity screen, and the QuickNav flag that the menu route raises and must lower again.
constexpr const char* kHubLayer = "GameHUBScreenLayer";
constexpr const char* kModeSelectLayer = "ModeSelectScreenLayer";
constexpr const char* kQuickNavLayer = "QuickNavLayer";
constexpr const char* kTopBarLayer = "TopBarLayer";
constexpr const char* kLiveHubLayer = "ProgramLiveHubScreenLayer";
constexpr const char* kActivity = "ProgramActivityScreen";
constexpr const char* kLessonDialog = "TutorialThreePartLessonDialog";

TutorialManager& Manager() { return *TutorialManager::Instance(); }
// The program's id doubles as the name of its control on the mode select, so the prompts follow
// whichever program the player data holds.
const std::string& ProgramId() { return PlayerData::GetSeasonalProgramData()->ProgramId(); }

class ProgramLessons final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::ProgramsUnlock, [] { return ProgramsUnlock(); });
        manager.RegisterLesson(eLesson::ProgramCampaignUnlock, [] { return ProgramCampaignUnlock(); });
    }

private:
    static Routine ProgramsUnlock() {
        co_await Gone("SettingsScreen");
        // GoToModeSelect reads the screen stack once to choose its route, so the screens must have
        // settled before it is called.
        co_await WaitUntil([] { return !FEScreenManager::Instance()->IsTransitioning(); });
        co_await GoToModeSelect("ProgramsUnlock_Intro_GameHUB", "ProgramsUnlock_Intro_QuickNav");
        Manager().InitInteractive(kModeSelectLayer, ProgramId(), "ProgramsUnlock_PrimaryProgram", false);
        co_await Arrived(kActivity);
        TutorialThreePartLessonDialog::Show("ProgramsUnlock");
        co_await Arrived(kLessonDialog);
        co_await Gone(kLessonDialog);
        Manager().EndGuide(false);
        // Follows EndGuide, so that this lesson is over before another is tried.
        Manager().TryTriggerEventsTutorial();
    }

    static Routine ProgramCampaignUnlock() {
        Manager().InitNoTarget("ProgramCampaignUnlock_Intro", true);
        co_await Overlay();
        Manager().InitInteractive(kLiveHubLayer, "close", "", false);
        co_await Gone("ProgramLiveHubScreen");
        // The close button's prompt has to be gone too before the journey puts up its own.
        co_await Overlay();
        co_await GoToModeSelect("ProgramCampaignUnlock_GoToModeSelect",
                                "ProgramCampaignUnlock_GoToModeSelect_QuickNav");
        Manager().InitInteractive(kModeSelectLayer, ProgramId(), "ProgramCampaignUnlock_PrimaryProgram", false);
        // Set before the routine next suspends, so the override is in place by the time the
        // player's tap opens the screen.
        ProgramActivityScreen::g_overrideTab = ProgramActivityScreen::eTabs::SagaMap;
        co_await Arrived(kActivity);
        Manager().InitNoTarget("ProgramCampaignUnlock_ExplainCampaign", true);
        co_await Overlay();
        Manager().EndGuide(false);
    }

    /// By the hub's Play button, or else by the menu, unless the mode select is up already.
    static Routine GoToModeSelect(std::string fromHub, std::string fromMenu) {
        const auto screens = FEScreenManager::Instance();
        // A mode select still on its way in counts as being there, which avoids prompting for a
        // screen that is already opening.
        const bool isThere =
            screens->IsTransitioning("ModeSelectScreen") || screens->IsScreenOnStack("ModeSelectScreen");
        // The hub counts wherever it is on the stack. With the mode select up, no prompt is shown;
        // with just the hub, Play is; with neither, the menu is used.
        const bool byMenu = !isThere && !screens->IsScreenOnStack("GameHUBScreen");
        if (!isThere && !byMenu) Manager().InitInteractive(kHubLayer, "play", fromHub, false);
        if (byMenu) {
            co_await WaitUntil([] { return FEScreenManager::Instance()->IsLayerVisible(kTopBarLayer); });
            // Raised before the menu's prompts and lowered at the end of this routine; an exit
            // added in between must lower it as well.
            QuickNav::Instance()->SetTutorialRequiresQuicknav(true);
            Manager().InitInteractive(kQuickNavLayer, "home", fromMenu, false);
            co_await Overlay();
            Manager().InitInteractive(kQuickNavLayer, "play_now", "", false);
        }
        // All routes meet here, and if the mode select was already up there is little left to wait
        // for.
        co_await Arrived("ModeSelectScreen");
        co_await Overlay();
        // Lowered on the menu route alone, as the other routes never raised it, and not until the
        // last prompt has closed.
        if (byMenu) QuickNav::Instance()->SetTutorialRequiresQuicknav(false);
    }
};
ENGINE_REGISTER(ProgramLessons);

}  // namespace
}  // namespace Brim
