#pragma once

#include <deque>

#include "engine/render/effects/Ribbon.h"

namespace Engine {

/// A streak along the way that its object has come. It starts at the object, and ends at the oldest point.
class TrailRenderer : public Ribbon {
public:
    static void Describe(Type<TrailRenderer>& type);

    /// For when the object jumps.
    void Clear() { m_marks.clear(); }

    float lifetime = 0.5f;  ///< Seconds.
    float spacing = 0.1f;   ///< The least distance between two points.
    /// While off, the streak lays no new points, and what it has drawn fades out behind the object.
    bool emitting = true;

private:
    struct Mark {
        Vector3 position;
        float time = 0;
    };

    void OnDisable() override;
    void LateUpdate() override;
    std::vector<Vector3> WorldPoints() const override;

    std::deque<Mark> m_marks;  ///< Newest first.
};

}  // namespace Engine
