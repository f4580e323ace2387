// The flow actions that lead into the front end and the match.

#include <algorithm>
#include <string>

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "engine/graph/GraphVariables.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/app/GameManager.h"
#include "game/app/crashes/CrashReporterManager.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

using namespace Engine;

/// Loads a level, after any that is loading already, and finishes when it is in.
class LoadGameState final : public GraphAction {
public:
    static void Describe(Type<LoadGameState>& type) { type.Field("m_state", &LoadGameState::m_state); }

private:
    void OnEnter() override {
        m_startLoad = true;
        TryStartLoad();
    }

    void OnUpdate() override {
        TryStartLoad();
        if (GameManager::Instance()->IsLoading()) return;
        CrashReporterManager::SetANRReportingEnabled(true);
        Finish();
    }

    /// A restart leaves the state in the middle of the load.
    void OnExit() override { CrashReporterManager::SetANRReportingEnabled(true); }

    void TryStartLoad() {
        if (!m_startLoad || GameManager::Instance()->IsLoading()) return;
        CrashReporterManager::SetANRReportingEnabled(false);
        GameManager::Instance()->LoadGameState(m_state);
        m_startLoad = false;
    }

    eGameState m_state = eGameState::Boot;
    bool m_startLoad = false;
};
ENGINE_REGISTER(LoadGameState);

/// Puts the loading screen up, and finishes once it has begun to come in. What the next steps take away then leaves
/// under it as it fades in: a screen that comes in waits for those that leave, so the two would follow one another.
class ShowLoadingScreen final : public GraphAction {
    void OnEnter() override {
        const auto screens = KW::Frontend::FEScreenManager::Instance();
        if (!screens->IsScreenOnDirtyStack(kScreen)) screens->PushScreen(kScreen, kStack);
    }

    void OnUpdate() override {
        if (HasBegunToComeIn()) Finish();
    }

    static bool HasBegunToComeIn() {
        using KW::Frontend::FELayer;
        const auto screens = KW::Frontend::FEScreenManager::Instance();
        // Taken away again, by a restart, it has nothing to wait for.
        const auto screen = screens->FindScreen(kScreen, false);
        if (!screen || !screens->IsScreenOnDirtyStack(kScreen)) return true;
        return std::ranges::all_of(screen->RequiredLayers(), [&](const std::string& name) {
            const auto layer = screens->FindLayer(name, false);
            return !layer || layer->State() == FELayer::eState::IN || layer->IsTransitioningAndActive();
        });
    }

    static constexpr const char* kScreen = "LoadingScreen";
    static constexpr const char* kStack = "loading";
};
ENGINE_REGISTER(ShowLoadingScreen);

/// Writes the event that leads back to the mode of the match just played, and forgets that match.
class SetFrontendEntryEvent final : public GraphAction {
public:
    static void Describe(Type<SetFrontendEntryEvent>& type) {
        type.Field("m_event", &SetFrontendEntryEvent::m_event).Names("variable");
    }

private:
    void OnEnter() override {
        const eGameMode mode = InGameModeSetup::Current().Mode;
        InGameModeSetup::Current().Clear();
        Variables().Set(m_event, mode == eGameMode::NONE ? "ON_ENTER" : "ON_ENTER_" + EnumName(mode));
        Finish();
    }

    std::string m_event;
};
ENGINE_REGISTER(SetFrontendEntryEvent);

/// Pops every silo and sends "ON_GAME": the way from any feature into the match that it has set up.
class ClearAllDynamicFSMs final : public GraphAction {
    void OnEnter() override {
        KW::Frontend::FEFlowController::Instance()->PopAllDynamicFlowFsm();
        Finish();
    }
};
ENGINE_REGISTER(ClearAllDynamicFSMs);

class ResumeTutorialAfterPromoMessage final : public GraphAction {
    void OnEnter() override { GameManager::Instance()->ResumeTutorial(); }
};
ENGINE_REGISTER(ResumeTutorialAfterPromoMessage);

}  // namespace
}  // namespace Brim
