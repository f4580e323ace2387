/*
 * Ties renderers to levels of detail and picks the level for a camera. SetLevels writes the group
 * and level number into each renderer, and LevelFor compares the model's scaled height with the
 * height that the camera sees at its distance.
 */
#include "engine/render/mesh/LodGroup.h"

#include <algorithm>
#include <utility>

#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

namespace Engine {

ENGINE_REGISTER(LodGroup);

void LodGroup::Level::Describe(Type<Level>& type) {
    type.Field("screenHeight", &Level::screenHeight).Field("renderers", &Level::renderers);
}

void LodGroup::Describe(Type<LodGroup>& type) {
    type.Property("levels", &LodGroup::Levels, &LodGroup::SetLevels).Field("size", &LodGroup::size);
}

void LodGroup::SetLevels(std::vector<Level> levels) {
    const auto assign = [this](const Handle<LodGroup>& group) {
        for (int level = 0; level < std::ssize(m_levels); ++level) {
            for (const Handle<Renderer>& renderer : m_levels[level].renderers) {
                if (!renderer) continue;
                renderer->m_lodGroup = group;
                renderer->m_lodLevel = level;
            }
        }
    };
    // The old renderers must be released while m_levels still lists them; afterwards those left
    // out of the new list would keep pointing here.
    assign(nullptr);
    m_levels = std::move(levels);
    assign(this);
}

int LodGroup::LevelFor(const Camera& camera) const {
    const int coarsest = static_cast<int>(m_levels.size()) - 1;
    if (!IsEnabled()) return 0;
    if (m_forcedLevel >= 0) return std::min(m_forcedLevel, coarsest);

    const float distance = Length(GetTransform()->Position() - camera.GetTransform()->Position());
    const float height = size * std::abs(GetTransform()->WorldScale().y) * RenderSettings::Get().lodBias;
    // Heights must fall from level to level, as the search stops at the first that fits. A height
    // of 2 where 10 is visible fails 0.5 but passes 0.1, which gives level 1.
    int level = 0;
    while (level < coarsest && height < m_levels[level].screenHeight * camera.VisibleHeightAt(distance)) ++level;
    return level;
}

}  // namespace Engine
