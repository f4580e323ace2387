#pragma once

#include <span>

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"
#include "game/cards/league/Role.h"

namespace Engine {
class LineRenderer;
class Material;
}  // namespace Engine

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// A route, or a stretch of one, drawn on the turf.
class GroundLine : public Engine::Component {
public:
    using Points = std::span<const Engine::Vector3>;

    ENGINE_ENUM(eType, Target, TargetPreCatch, Active, ActivePreCatch, Inactive);

    static constexpr Engine::Vector3 HEIGHT_OFFSET{0, 0.05f, 0};

    static void Describe(Engine::Type<GroundLine>& type);

    /// In the renderer's own colours, at most `maxNodes` points of the route.
    void Init(Points route, int maxNodes, eRole role, bool isRunningPlay);
    void Init(Points route, eType type, eRole role, bool isRunningPlay);
    void Init(Points route, Engine::Color color);
    void Clear() { SetPoints({}); }

private:
    void Awake() override;
    void Start() override;
    void SetPoints(Points route);
    const Engine::Gradient& GradientOf(eType type) const;

    Engine::Handle<Engine::LineRenderer> m_renderer;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<Engine::Material> m_defaultRunLineMaterial;
    Engine::Ref<Engine::Material> m_lightRunLineMaterial;  ///< For a dark stadium.
    Engine::Gradient m_targetPlayer;
    Engine::Gradient m_targetPreCatch;
    Engine::Gradient m_activePlayer;
    Engine::Gradient m_activePreCatch;
    Engine::Gradient m_inactivePlayer;
    Engine::Gradient m_gradient;  ///< The renderer's own, as it woke.
};

}  // namespace Brim
