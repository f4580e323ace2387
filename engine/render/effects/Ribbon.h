#pragma once

#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Enum.h"
#include "engine/render/Renderer.h"

namespace Engine {

/// A strip through a row of points: what lines and trails have in common. Its texture's u is metres from the first.
class Ribbon : public Renderer {
public:
    /// Which way the strip's face is turned.
    ENGINE_ENUM(eFacing, Camera, Up);

    static void Describe(Type<Ribbon>& type);

    Bounds WorldBounds() override;

    float width = 1;
    Curve widthCurve;   ///< Scales the width from the start, at 0, to the end, at 1; not at all when empty.
    Gradient gradient;  ///< From the start to the end.
    eFacing facing = eFacing::Camera;

protected:
    virtual std::vector<Vector3> WorldPoints() const = 0;

private:
    Ref<Mesh> MeshFor(const View& view) override;
    const char* DefaultMaterial() const override { return "Materials/Line"; }

    Ref<Mesh> m_mesh;
};

}  // namespace Engine
