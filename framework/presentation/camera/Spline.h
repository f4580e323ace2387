#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace KW::Shared {

/// A path through the world. `t` runs from 0 at its start to 1 at its end.
class Spline : public Engine::Component {
public:
    virtual Engine::Vector3 GetPosition(float t) const = 0;
    /// Facing along the path.
    virtual Engine::Quaternion GetRotation(float t) const = 0;
    virtual float GetLength() const = 0;
    virtual bool IsClosed() const = 0;
    /// The `t` of the point nearest to `source`.
    virtual float GetClosestDistance(Engine::Vector3 source) const = 0;
    /// Bends the path so that it starts and ends at these poses.
    virtual void AdjustStartEnd(Engine::Vector3 startPos, const Engine::Quaternion& startRot, Engine::Vector3 endPos,
                                const Engine::Quaternion& endRot) = 0;
};

/// A smooth path through points in its object's space, on which equal steps of `t` cover equal distances. Beyond its
/// ends a loop goes round again, and any other path stands still.
class CatmullRomSpline final : public Spline {
public:
    static void Describe(Engine::Type<CatmullRomSpline>& type);

    Engine::Vector3 GetPosition(float t) const override;
    Engine::Quaternion GetRotation(float t) const override;
    float GetLength() const override;
    bool IsClosed() const override { return m_closed; }
    float GetClosestDistance(Engine::Vector3 source) const override;
    void AdjustStartEnd(Engine::Vector3 startPos, const Engine::Quaternion& startRot, Engine::Vector3 endPos,
                        const Engine::Quaternion& endRot) override;

private:
    struct Sample {
        Engine::Vector3 point;
        float t;
    };

    /// What AdjustStartEnd adds at one end. It fades evenly towards the other.
    struct Adjustment {
        Engine::Vector3 offset{0};
        Engine::Quaternion turn = Engine::NoRotation;
    };

    void Awake() override;
    Engine::Vector3 ControlPoint(int index) const;
    float InRange(float t) const;
    Engine::Vector3 ToWorld(const Sample& sample) const;

    std::vector<Engine::Vector3> m_points;
    bool m_closed = false;
    std::vector<Sample> m_samples{{Engine::Vector3(0), 0}, {Engine::Vector3(0), 1}};
    Adjustment m_start;
    Adjustment m_end;
};

}  // namespace KW::Shared
