#pragma once

#include <vector>

#include "engine/render/effects/Ribbon.h"

namespace Engine {

/// A line through given points.
class LineRenderer : public Ribbon {
public:
    static void Describe(Type<LineRenderer>& type);

    std::vector<Vector3> positions;
    bool useWorldSpace = true;  ///< Otherwise the points move with the object.

private:
    std::vector<Vector3> WorldPoints() const override;
};

}  // namespace Engine
