// The crates lesson: from the hub's crate slots through the first crate's unlock, its skip (free this once) and its
// opening, to the reveal of what it held.

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/client/TutorialParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/tutorial/LessonWaits.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/ui/modes/crates/PlayerStadiumsModeCrates.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace LessonWaits;
using KW::Frontend::FEScreenManager;
using eLesson = PlayerTutorial::eLesson;

constexpr const char* kHubLayer = "GameHUBScreenLayer";
constexpr const char* kSlotsScreen = "StadiumCratesSlotScreen";
constexpr const char* kSlotsLayer = "StadiumCratesSlotScreenLayer";
constexpr const char* kRevealScreen = "RevealFootballPackScreen";
constexpr const char* kTopBarLayer = "TopBarLayer";

TutorialManager& Manager() { return *TutorialManager::Instance(); }

std::string FirstCrateState() { return PlayerData::GetStadiumsModeData()->GetCrateState(0); }

Handle<PlayerStadiumsModeCrates> SlotsScreen() {
    return FEScreenManager::Instance()->GetComponentOnScreen<PlayerStadiumsModeCrates>(kSlotsScreen);
}

void SetSkipIsFree(bool isFree) {
    if (const auto slots = SlotsScreen()) slots->SetForceSkipUnlockIsFree(isFree);
}

class CrateLesson final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::OpenCrate, [this] { return OpenCrate(); });
    }

private:
    static void Log(int step, const std::string& name) { Manager().LogTutorialStep(step, name, false); }

    /// Points at a control of the first slot while its crate is in the state, and waits for it to move on; a crate
    /// already past that state skips the step, which is then not logged.
    static Routine WhileFirstCrateIs(std::string state, std::string target, std::string uiState, int step,
                                     std::string name) {
        if (FirstCrateState() != state) co_return;
        // The skip is one of two buttons, whichever its price shows.
        Manager().InitInteractive(kSlotsLayer, target, uiState, true, true);
        Log(step, name);
        while (FirstCrateState() == state) co_await NextFrame();
    }

    Routine OpenCrate() {
        if (!PlayerData::GetStadiumsModeData()->HasCrate()) {
            Engine::Log::Error("Skipping open crate tutorial since the player has no crates", this);
            co_return Manager().EndGuide(false);
        }
        co_await WaitUntil([] { return !FEScreenManager::Instance()->IsTransitioning(); });
        co_await Manager().ShowGameHubFeatureUnlock(eUnlockableFeature::Crates);
        Manager().InitInteractive(kHubLayer, "gamehub_crates", "", true);
        Log(1, "Intro");
        co_await Arrived(kSlotsScreen);
        SetSkipIsFree(true);
        if (const auto overlay = TutorialOverlay::Instance()) overlay->Deactivate(true);

        co_await WhileFirstCrateIs("locked", "unlock_crate_0", "", 2, "Locked");
        co_await WhileFirstCrateIs("unlocking", "skip_unlock_crate_0", "OpenCrate_SkipUnlock", 3, "SkipUnlock");
        SetSkipIsFree(false);
        co_await WhileFirstCrateIs("unlocked", "open_crate_0", "", 4, "Open");

        co_await Arrived(kRevealScreen);
        co_await Gone(kRevealScreen);
        Manager().InitNoTarget("OpenCrate_Epilogue", true);
        Log(5, "Epilogue");
        co_await Overlay();
        if (TutorialParams::Instance()->m_forceExitAfterCollectCrate) {
            TutorialManager::ToggleTopBarNavigation(kTopBarLayer, true, false);
            Manager().InitInteractive(kTopBarLayer, "back", "", true);
        }
        Log(6, "End");
        Manager().EndGuide(false);
    }
};
ENGINE_REGISTER(CrateLesson);

}  // namespace
}  // namespace Brim
