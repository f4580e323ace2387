#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class ClipPlayer;
}

namespace KW {

/// Keeps the clip player of its object going in real time while the time scale is zero.
class PlayAnimationWhenPaused : public Engine::Component {
public:
    static void Describe(Engine::Type<PlayAnimationWhenPaused>& type);

private:
    void Awake() override;
    void Update() override;

    bool m_useAnimationStateSpeed = false;
    Engine::Handle<Engine::ClipPlayer> m_anim;
};

}  // namespace KW
