#include "engine/render/effects/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER(TrailRenderer);

void TrailRenderer::Describe(Type<TrailRenderer>& type) {
    type.Base<Ribbon>()
        .Field("lifetime", &TrailRenderer::lifetime)
        .Field("spacing", &TrailRenderer::spacing)
        .Field("emitting", &TrailRenderer::emitting);
}

void TrailRenderer::OnDisable() {
    Ribbon::OnDisable();
    Clear();
}

void TrailRenderer::LateUpdate() {
    while (!m_marks.empty() && Time::Now() - m_marks.back().time > lifetime) m_marks.pop_back();
    if (!emitting) return;
    const Vector3 position = GetTransform()->Position();
    if (m_marks.empty() || Length(position - m_marks.front().position) >= spacing)
        m_marks.push_front({position, Time::Now()});
}

std::vector<Vector3> TrailRenderer::WorldPoints() const {
    if (!emitting && m_marks.empty()) return {};
    // Once it stops, the streak no longer reaches to the object, which may have been caught far from where it ended.
    std::vector<Vector3> points;
    if (emitting) points.push_back(GetTransform()->Position());
    for (const Mark& mark : m_marks) points.push_back(mark.position);
    return points;
}

}  // namespace Engine
