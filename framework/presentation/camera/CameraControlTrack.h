#pragma once

#include <string>

#include "engine/anim/Timeline.h"
#include "framework/presentation/camera/CameraTransition.h"

namespace KW::CameraManager {

/// A clip of a CameraControlTrack.
class CameraControlAsset final : public Engine::TimelineClip {
public:
    static void Describe(Engine::Type<CameraControlAsset>& type);

    /// Has the manager show the camera by that weight, over what it showed before.
    void BlendIn(float weight);

    /// The id of a virtual camera, looked for in the scene that plays the timeline when the clip plays.
    std::string m_camera;

private:
    void OnClipEnd() override;

    Engine::Handle<TimelineTransition> m_transition;
};

/// Takes the camera over with a timed transition to its first clip's, then blends each later one in by its weight.
class CameraControlTrack final : public Engine::TimelineTrack {
public:
    static void Describe(Engine::Type<CameraControlTrack>& type);

private:
    void OnPlay() override { m_hasStarted = false; }
    void Mix(float previousTime, float time) override;

    CurveUtils::CurveType m_transitionInType = CurveUtils::CurveType::kNone;
    float m_transitionInTime = 1;  ///< Seconds.
    bool m_hasStarted = false;
};

}  // namespace KW::CameraManager
