// The two automated boots: one kicks one-point conversions for ever, the other goes back and forth between the menus
// and a new match for ever.

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/devtools/boots/AutomatedTestBoot.h"
#include "game/devtools/boots/BootInPlace.h"
#include "game/match/controls/KickControls.h"
#include "game/match/flow/Game.h"
#include "game/match/hud/GameScreen.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

using namespace Engine;

/// Presses when the aim marker is in the middle, and again when the power is high.
class Boot1ptConversionTest final : public AutomatedTestBoot {
    Routine AfterKickOff() override {
        co_await WaitSeconds(4);
        Game::Instance()->SetDebugState(Game::eDebugState::Conversions);
        const Handle<KW::Frontend::UIDataDictionary> kick =
            GameScreen::Instance()->KickControls()->GetComponent<KW::Frontend::UIDataDictionary>();
        for (;;) {
            Game::Instance()->UiChoice = Game::eUiChoice::OnePointConversion;
            co_await WaitSeconds(1);
            co_await WaitUntil([kick] {
                const float aim = kick->GetVariable("horiz_slider", 0).ToFloat();
                return aim >= 0.45f && aim <= 0.55f;
            });
            GameScreen::Instance()->HandlePress();
            co_await WaitUntil([kick] { return kick->GetVariable("vert_slider", 0).ToFloat() >= 0.8f; });
            GameScreen::Instance()->HandlePress();
            co_await WaitSeconds(10);
        }
    }
};

/// Leaves each match for the menus after a few seconds, and starts the next between new clubs.
class BootLevelCycleTest final : public AutomatedTestBoot {
    Routine AfterKickOff() override {
        for (;;) {
            co_await WaitSeconds(5);
            KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_FRONTEND");
            InGameModeSetup::Current().Clear();
            co_await WaitForFrontend();
            co_await StartMatch();
        }
    }
};

ENGINE_REGISTER(Boot1ptConversionTest);
ENGINE_REGISTER(BootLevelCycleTest);

}  // namespace Brim
