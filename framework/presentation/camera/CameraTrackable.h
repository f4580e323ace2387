#pragma once

#include "engine/core/Math.h"

namespace KW::CameraManager {

struct CameraPose {
    Engine::Vector3 position{0};
    Engine::Quaternion rotation = Engine::NoRotation;
    float fov = 0;  ///< Vertical, in degrees.
};

/// Something that the real camera can follow: a virtual camera, or a transition between two.
class CameraTrackable {
public:
    virtual Engine::Vector3 Position() const = 0;
    virtual Engine::Quaternion Rotation() const = 0;
    virtual float FOV() const = 0;

    CameraPose Pose() const { return {Position(), Rotation(), FOV()}; }

protected:
    ~CameraTrackable() = default;
};

}  // namespace KW::CameraManager
