/*
 * Puts a route into a line renderer as points and a gradient, and passes the role and play type to
 * a data dictionary where the object has one. Awake must have run before any Init or Clear,
 * because they use the renderer it finds. Start then chooses the material by the stadium.
 */
#include "game/match/presentation/markers/GroundLine.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "engine/render/Material.h"
#include "engine/render/effects/LineRenderer.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

ENGINE_REGISTER(GroundLine);

void GroundLine::Describe(Engine::Type<GroundLine>& type) {
    type.Field("m_defaultRunLineMaterial", &GroundLine::m_defaultRunLineMaterial)
        .Field("m_lightRunLineMaterial", &GroundLine::m_lightRunLineMaterial)
        .Field("m_targetPlayer", &GroundLine::m_targetPlayer)
        .Field("m_targetPreCatch", &GroundLine::m_targetPreCatch)
        .Field("m_activePlayer", &GroundLine::m_activePlayer)
        .Field("m_activePreCatch", &GroundLine::m_activePreCatch)
        .Field("m_inactivePlayer", &GroundLine::m_inactivePlayer);
}

void GroundLine::Init(Points route, int maxNodes, eRole role, bool isRunningPlay) {
    // An earlier Init may have left another gradient on the renderer, so the one saved in Awake is
    // put back.
    m_renderer->gradient = m_gradient;
    // The clamp keeps the count within the span: 3 of 5 points draws three, 9 draws all five and
    // -1 draws none.
    SetPoints(route.first(std::clamp(maxNodes, 0, static_cast<int>(route.size()))));
    if (!m_dd) return;
    m_dd->SetVariable("role", role);
    m_dd->SetVariable("is_running_play", isRunningPlay);
    m_dd->SetVariable("refresh", true);
}

void GroundLine::Init(Points route, eType type, eRole role, bool isRunningPlay) {
    m_renderer->gradient = GradientOf(type);
    SetPoints(route);
    if (!m_dd) return;
    m_dd->SetVariable("role", role);
    m_dd->SetVariable("is_running_play", isRunningPlay);
    m_dd->SetVariable("type", type);
    m_dd->SetVariable("refresh", true);
}

void GroundLine::Init(Points route, Engine::Color color) {
    m_renderer->gradient.stops = {{1, color}};
    SetPoints(route);
}

void GroundLine::Awake() {
    m_renderer = GetComponent<Engine::LineRenderer>();
    // Taken as a copy before any Init can overwrite the renderer's gradient.
    m_gradient = m_renderer->gradient;
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
}

void GroundLine::Start() {
    const auto* stadium =
        StadiumParams::Instance()->GetStadiumMetadata(InGameModeSetup::Current().m_stadiumSetup.m_scene);
    // The light material needs known stadium metadata, a dark stadium and a material that is set;
    // otherwise the default is used. If that is unset too, the renderer keeps what it has.
    const bool isLight = stadium && stadium->m_isDark && m_lightRunLineMaterial;
    if (const auto& material = isLight ? m_lightRunLineMaterial : m_defaultRunLineMaterial)
        m_renderer->SetSharedMaterial(material);
}

void GroundLine::SetPoints(Points route) {
    auto& positions = m_renderer->positions;
    // The points are copied, so the caller's span need only last for the call. An empty span
    // leaves no points, which is how Clear works.
    positions.assign(route.begin(), route.end());
    for (Engine::Vector3& position : positions) position += HEIGHT_OFFSET;
}

const Engine::Gradient& GroundLine::GradientOf(eType type) const {
    switch (type) {
        case eType::Target: return m_targetPlayer;
        case eType::TargetPreCatch: return m_targetPreCatch;
        case eType::Active: return m_activePlayer;
        case eType::ActivePreCatch: return m_activePreCatch;
        case eType::Inactive: break;
    }
    // Inactive ends up here, as would a value outside the enum.
    return m_inactivePlayer;
}

}  // namespace Brim
