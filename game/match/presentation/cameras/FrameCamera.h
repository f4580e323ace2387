#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "framework/presentation/camera/CameraBehaviour.h"

namespace Brim {

class Player;

/// Keeps points in view without turning: it backs away from them, and widens its view once it may rise no further.
class FrameCamera : public KW::CameraManager::CameraBehaviour {
public:
    static constexpr float DEFAULT_FOV_MOMENTUM = 0.025f;
    static constexpr float FOV_MOMENTUM_ADJUST = 0.025f;

    static void Describe(Engine::Type<FrameCamera>& type);

    void CameraActivated(KW::CameraManager::VirtualCamera&) override {}

protected:
    void Awake() override;
    void FrameReceiverPositions(KW::CameraManager::VirtualCamera& camera,
                                const std::vector<Engine::Vector3>& positions);

private:
    /// The field of view, and how far the next search moves it first in either direction.
    struct Zoom {
        float fov = 0;
        float narrowing = DEFAULT_FOV_MOMENTUM;
        float widening = DEFAULT_FOV_MOMENTUM;
    };
    /// The way the camera faces, and the shape of its picture.
    struct Facing {
        Engine::Quaternion rotation;
        float aspect = 0;
    };
    struct Found {
        Zoom zoom;
        Engine::Vector3 position;
    };
    /// What a search read, besides the settings, and what it found.
    struct Search {
        std::vector<Engine::Vector3> points;  ///< Empty before the first.
        Facing facing;
        Zoom from;
        Found found;
    };

    /// Places the camera, and returns the field of view.
    float SearchFov();
    /// From the same points, facing and zoom a search does the same arithmetic, as while the players stand at the
    /// line, so then it finds what the last one found.
    bool IsRepeat(const Facing& facing) const;
    /// From the target positions and the zoom.
    Found Find(const Facing& facing) const;
    /// Where the camera stands to frame the points at that field of view. With `checkMaxY`, nothing when it would have
    /// to stand too high.
    std::optional<Engine::Vector3> FrameForFov(float fov, bool checkMaxY, const Facing& facing) const;
    bool IsTooHigh(Engine::Vector3 position) const { return m_maxY != -1 && position.y > m_maxY; }

    // The share of the way from the middle of the picture to each edge that the points may take.
    float m_horizontalBias = 0.8f;
    float m_upperBias = 0.5f;
    float m_lowerBias = 0.8f;
    /// Always in view: half widths across and half fields along the play, from the line of scrimmage.
    std::vector<Engine::Vector3> m_requiredPositions;
    float m_maxY = -1;  ///< -1 for no limit.

    std::vector<Engine::Vector3> m_targetPositions;
    float m_baseFov = 0;
    Zoom m_zoom;
    Search m_lastSearch;
};

/// Frames nothing but its required positions.
class FrameScrimmageCamera : public FrameCamera {
public:
    static void Describe(Engine::Type<FrameScrimmageCamera>& type);

    void UpdateCameraBehaviour(KW::CameraManager::VirtualCamera& camera, float) override {
        FrameReceiverPositions(camera, {});
    }
};

/// Frames the passer and his receivers, as far as he can throw.
class FrameReceiversCamera : public FrameCamera {
public:
    static void Describe(Engine::Type<FrameReceiversCamera>& type);

    void UpdateCameraBehaviour(KW::CameraManager::VirtualCamera& camera, float dt) override;

private:
    std::vector<Engine::Vector3> m_receiverPositions;
};

/// Frames one player's route, for a lesson.
class FrameRouteCamera : public FrameCamera {
public:
    static void Describe(Engine::Type<FrameRouteCamera>& type);
    static Engine::Handle<FrameRouteCamera> Instance();

    void UpdateCameraBehaviour(KW::CameraManager::VirtualCamera& camera, float dt) override;

    Engine::Handle<Player> Target;

private:
    void Awake() override;
};

}  // namespace Brim
