#pragma once

#include <string>

#include "framework/presentation/camera/CameraBehaviour.h"

namespace KW::Frontend {
class BaseTweener;
}

namespace Brim {

/// Bobs and rolls the camera for a while.
class ShakeCamera : public KW::CameraManager::CameraBehaviour {
public:
    static void Describe(Engine::Type<ShakeCamera>& type);

    void CameraActivated(KW::CameraManager::VirtualCamera&) override { m_elapsedTime = 0; }
    void UpdateCameraBehaviour(KW::CameraManager::VirtualCamera& camera, float dt) override;

    float ScaleFactor = 1;

private:
    bool m_decay = true;  ///< Otherwise it never ends.
    float m_duration = 1;
    float m_maxAngle = 5;
    float m_oscillations = 6;  ///< Half turns, like those of the height.
    float m_maxHeight = 0.5f;
    float m_heightOscillations = 4;
    bool m_oldStyle = false;  ///< Jolts it in random directions instead.
    float m_elapsedTime = 0;
};

/// Plays its object's tweener, and then tells the presentation graph.
class TweenCamera : public KW::CameraManager::CameraBehaviour {
public:
    static void Describe(Engine::Type<TweenCamera>& type);

    void CameraActivated(KW::CameraManager::VirtualCamera& camera) override;
    void UpdateCameraBehaviour(KW::CameraManager::VirtualCamera& camera, float dt) override;

private:
    void Awake() override;

    std::string m_tweenEndIngameEvent;
    Engine::Handle<KW::Frontend::BaseTweener> m_tweener;
    bool m_waitForEnd = false;
};

class RemoveCameraEffectAfterTime : public KW::CameraManager::CameraBehaviour,
                                    public KW::CameraManager::ICameraDeactivateBehaviour {
public:
    static void Describe(Engine::Type<RemoveCameraEffectAfterTime>& type);

    void CameraActivated(KW::CameraManager::VirtualCamera& camera) override;
    void UpdateCameraBehaviour(KW::CameraManager::VirtualCamera& camera, float dt) override;
    void CameraDeactivated(KW::CameraManager::VirtualCamera&) override { m_removeOnUpdate = false; }

private:
    void Update() override;

    float m_duration = 1;
    float m_elapsedTime = 0;
    bool m_removeOnUpdate = false;  ///< The manager is walking its effects when the time runs out.
};

/// Keeps an object active for as long as the camera is.
class ActivateVfxForCamera : public KW::CameraManager::CameraBehaviour,
                             public KW::CameraManager::ICameraDeactivateBehaviour {
public:
    static void Describe(Engine::Type<ActivateVfxForCamera>& type);

    void CameraActivated(KW::CameraManager::VirtualCamera&) override { m_vfx->SetActive(true); }
    void UpdateCameraBehaviour(KW::CameraManager::VirtualCamera&, float) override {}
    void CameraDeactivated(KW::CameraManager::VirtualCamera&) override { m_vfx->SetActive(false); }

private:
    Engine::Handle<Engine::SceneObject> m_vfx;
};

}  // namespace Brim
