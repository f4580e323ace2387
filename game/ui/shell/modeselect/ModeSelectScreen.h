#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace Engine {
class ScrollView;
class StateMachine;
}  // namespace Engine
namespace KW::Frontend {
class UIBasePopulator;
}

namespace Brim {

class ModeSelectProgramPanel;

/// The row of panels from which the player picks what to play. The layout may leave the programs' panels out.
class ModeSelectScreen final : public Engine::Component,
                               public KW::Frontend::IScreenActivatedHandler,
                               public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<ModeSelectScreen>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;

    bool FtueEnabled = false;
    bool ResetOnActivate = false;  ///< Scrolls back to the start, once.

private:
    void RefreshPrograms();

    Engine::Handle<ModeSelectProgramPanel> m_primaryProgramPanel;
    Engine::Handle<KW::Frontend::UIBasePopulator> m_secondaryProgramPopulator;
    Engine::Handle<Engine::ScrollView> m_scroll;
    Engine::Handle<Engine::StateMachine> m_rewardsAvailableFsm;
};

}  // namespace Brim
