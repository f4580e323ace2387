#pragma once

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"
#include "engine/ui/draw/UiMesh.h"

namespace Engine {

/// A component that changes how the graphic on its object looks.
class MeshEffect : public Component, public IMeshModifier {
protected:
    void OnEnable() override { RebuildGraphic(); }
    void OnDisable() override { RebuildGraphic(); }
    void RebuildGraphic();
};

/// Repeats the graphic behind itself, offset and in one colour.
class Shadow : public MeshEffect {
public:
    static void Describe(Type<Shadow>& type);

    Color EffectColor() const { return m_effectColor; }
    void SetEffectColor(Color color);
    Vector2 EffectDistance() const { return m_effectDistance; }
    void SetEffectDistance(Vector2 distance);

    void ModifyMesh(UiMesh& mesh) const override;

private:
    virtual std::vector<Vector2> Offsets() const { return {m_effectDistance}; }

    Color m_effectColor{0, 0, 0, 0.5f};
    Vector2 m_effectDistance{1, -1};
};

/// A shadow on every side.
class Outline : public Shadow {
private:
    std::vector<Vector2> Offsets() const override;
};

/// Multiplies the graphic's colour by a gradient, from its top down or from its left.
class GradientEffect : public MeshEffect {
public:
    static void Describe(Type<GradientEffect>& type);

    const Gradient& GetGradient() const { return m_gradient; }
    void SetGradient(Gradient gradient);
    bool Horizontal() const { return m_horizontal; }
    void SetHorizontal(bool horizontal);

    void ModifyMesh(UiMesh& mesh) const override;

private:
    Gradient m_gradient;
    bool m_horizontal = false;
};

}  // namespace Engine
