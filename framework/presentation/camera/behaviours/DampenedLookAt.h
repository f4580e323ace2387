#pragma once

#include "engine/core/Math.h"
#include "framework/presentation/camera/CameraBehaviour.h"

namespace KW::CameraManager {

/// Turns the camera only as much as it takes to frame its target: not at all inside the dead zone, with damping inside
/// the soft zone, and at once beyond that. Places and sizes are fractions of the screen, from its top left.
class DampenedLookAt : public TargetedCameraBehaviour {
public:
    static void Describe(Engine::Type<DampenedLookAt>& type);

    /// The dead zone. The soft zone grows to hold it.
    Engine::Rect SoftGuideRect() const;
    void SetSoftGuideRect(const Engine::Rect& rect);
    /// The soft zone. The dead zone shrinks to fit it.
    Engine::Rect HardGuideRect() const;
    void SetHardGuideRect(const Engine::Rect& rect);

    // Seconds to make 99% of a correction.
    float m_HorizontalDamping = 0.5f;
    float m_VerticalDamping = 0.5f;
    float m_ScreenX = 0.5f;
    float m_ScreenY = 0.5f;
    float m_DeadZoneWidth = 0.1f;
    float m_DeadZoneHeight = 0.1f;
    float m_SoftZoneWidth = 0.8f;
    float m_SoftZoneHeight = 0.8f;
    // Moves the soft zone off centre, by up to half of what it exceeds the dead zone by.
    float m_BiasX = 0;
    float m_BiasY = 0;

private:
    void Do(VirtualCamera& camera, float dt) override;
};

}  // namespace KW::CameraManager
