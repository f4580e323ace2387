#include "framework/core/utils/PlayAnimationWhenPaused.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"

namespace KW {

ENGINE_REGISTER(PlayAnimationWhenPaused);

void PlayAnimationWhenPaused::Describe(Engine::Type<PlayAnimationWhenPaused>& type) {
    type.Field("m_useAnimationStateSpeed", &PlayAnimationWhenPaused::m_useAnimationStateSpeed);
}

void PlayAnimationWhenPaused::Awake() { m_anim = GetComponent<Engine::ClipPlayer>(); }

void PlayAnimationWhenPaused::Update() {
    if (Engine::Time::TimeScale() > 0 || !m_anim) return;
    m_anim->Skip(Engine::Time::UnscaledDeltaTime() * (m_useAnimationStateSpeed ? m_anim->speed : 1));
}

}  // namespace KW
