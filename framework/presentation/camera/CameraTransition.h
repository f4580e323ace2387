#pragma once

#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "framework/core/values/CurveUtils.h"
#include "framework/presentation/camera/CameraTrackable.h"

namespace Engine {
template <class T>
class Type;
}

namespace KW::Shared {
class Spline;
}

namespace KW::CameraManager {

/// A move from a camera, or from another transition, to a camera. Both ends may go on moving.
class CameraTransition : public Engine::Object, public CameraTrackable {
public:
    void Init(const Engine::Handle<CameraTrackable>& start, const Engine::Handle<CameraTrackable>& target);
    /// Reads where the ends are, and updates. An end that is gone stays where it was last seen.
    void Advance(float dt);
    virtual bool IsFinished() const = 0;

    const Engine::Handle<CameraTrackable>& Start() const { return m_start; }
    const Engine::Handle<CameraTrackable>& Target() const { return m_target; }
    Engine::Vector3 Position() const override { return m_pose.position; }
    Engine::Quaternion Rotation() const override { return m_pose.rotation; }
    float FOV() const override { return m_pose.fov; }

protected:
    virtual void Init() {}
    virtual void Update(float dt) = 0;
    /// Takes the pose that far from the start to the target, and never beyond either.
    void Blend(float weight);

    CameraPose m_pose;
    CameraPose m_startPose;
    CameraPose m_targetPose;

private:
    void ReadEnds();

    Engine::Handle<CameraTrackable> m_start;
    Engine::Handle<CameraTrackable> m_target;
};

/// Blends over a time, with easing.
class CurveTransition : public CameraTransition {
public:
    CurveTransition(float time, CurveUtils::CurveType transitionType)
        : m_time(time), m_transitionType(transitionType) {}

    bool IsFinished() const override { return m_t >= 1; }

protected:
    void Update(float dt) override { Blend(AdvanceProgress(dt)); }
    /// Returns the eased progress.
    float AdvanceProgress(float dt);

    float m_time;  ///< Seconds.
    CurveUtils::CurveType m_transitionType;

private:
    float m_t = 0;
};

/// Flies along a path between two named cameras. The path is bent to wherever they are.
class SplineTransition final : public CurveTransition {
public:
    static void Describe(Engine::Type<SplineTransition>& type);

    SplineTransition() : CurveTransition(0, CurveUtils::CurveType::kSineInOut) {}

    bool IsForCameras(std::string_view from, std::string_view to) const;

private:
    void Init() override;
    void Update(float dt) override;

    std::string m_from;
    std::string m_to;
    Engine::Handle<Shared::Spline> m_spline;
    bool m_reversable = true;
    bool m_isReversed = false;
};

/// Blends by a weight that is set from outside.
class TimelineTransition final : public CameraTransition {
public:
    bool IsFinished() const override { return Weight >= 1 || Weight <= 0; }

    float Weight = 0;

private:
    void Update(float) override { Blend(Weight); }
};

}  // namespace KW::CameraManager
