#pragma once

#include "engine/scene/Transform.h"

namespace KW::Audio {

/// The scene's listening point, which follows a target without turning.
class SceneAudioListener final : public Engine::Component {
public:
    static void Describe(Engine::Type<SceneAudioListener>& type);
    /// The one that was enabled last.
    static Engine::Handle<SceneAudioListener> Instance();

    void SetTarget(const Engine::Handle<Engine::Transform>& target) { m_target = target; }
    void ForceUpdate();

private:
    void OnEnable() override;
    void LateUpdate() override;

    Engine::Handle<Engine::Transform> m_target;
};

}  // namespace KW::Audio
