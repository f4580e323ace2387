#pragma once

#include "engine/core/Callback.h"
#include "framework/core/SingletonComponent.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace Engine {
class Graphic;
}

namespace Brim {

/// Hides a change of scene or screen behind a plain colour, which takes a second to come and a second to go.
class FadeScreenOverlay final : public KW::SingletonComponent<FadeScreenOverlay>,
                                public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<FadeScreenOverlay>& type);

    /// The callback runs once nothing shows through, which is never inside this call.
    void Enter(bool immediate, Engine::Callback<> onScreenFadeComplete);
    void Exit();
    void SetFade(float alpha);

    void OnScreenActivated() override;

private:
    enum class ePhase { Hidden, Entering, Exiting };

    void Update() override;

    Engine::Handle<Engine::Graphic> m_quad;
    ePhase m_phase = ePhase::Hidden;
    float m_fade = 0;
    bool m_immediate = false;
    Engine::Callback<> m_onScreenFadeComplete;
};

}  // namespace Brim
