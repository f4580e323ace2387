/*
 * Fades through one value, m_fade, which Update moves towards 1 or 0 by the frame time and writes
 * to the quad's alpha. Enter puts the screen on its own stack, and activation starts the rise.
 * Exit only turns the direction, and Update clears the stack once the value is back at 0.
 */
#include "game/ui/shell/boot/FadeScreenOverlay.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/Graphic.h"
#include "framework/frontend/screens/FEScreenManager.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEScreenManager;

namespace {

constexpr const char* Stack = "screen_fade";

}  // namespace

ENGINE_REGISTER(FadeScreenOverlay);

void FadeScreenOverlay::Describe(Type<FadeScreenOverlay>& type) { type.Field("m_quad", &FadeScreenOverlay::m_quad); }

void FadeScreenOverlay::Enter(bool immediate, Callback<> onScreenFadeComplete) {
    // Both values are stored before the stack changes, because OnScreenActivated reads
    // m_immediate.
    m_immediate = immediate;
    m_onScreenFadeComplete = std::move(onScreenFadeComplete);
    const auto screens = FEScreenManager::Instance();
    screens->SetScreenStack({GetName()}, Stack);
    // A screen that has not left yet is not activated again.
    if (screens->IsScreenOnStack(GetName())) OnScreenActivated();
}

void FadeScreenOverlay::Exit() { m_phase = ePhase::Exiting; }

void FadeScreenOverlay::SetFade(float alpha) {
    Color color = m_quad->GetColor();
    color.a = alpha;
    m_quad->SetColor(color);
}

void FadeScreenOverlay::OnScreenActivated() {
    m_phase = ePhase::Entering;
    m_fade = m_immediate ? 1 : 0;
    SetFade(m_fade);
}

void FadeScreenOverlay::Update() {
    if (m_phase == ePhase::Hidden) return;
    const bool isEntering = m_phase == ePhase::Entering;
    // The clamp lands exactly on the ends, so the comparisons below hold: 0.99 plus a frame of
    // 0.016 seconds gives 1.006, stored as 1.
    m_fade = std::clamp(m_fade + (isEntering ? Time::DeltaTime() : -Time::DeltaTime()), 0.0f, 1.0f);
    SetFade(m_fade);
    if (isEntering && m_fade == 1) {
        std::exchange(m_onScreenFadeComplete, {})();
    } else if (!isEntering && m_fade == 0) {
        m_phase = ePhase::Hidden;
        FEScreenManager::Instance()->ClearScreenStack(Stack);
    }
}

}  // namespace Brim
