#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {

class Camera;
class Renderer;

/// Shows one of several versions of a model, by how tall it stands on screen. While disabled it shows the finest.
class LodGroup : public Component {
public:
    struct Level {
        static void Describe(Type<Level>& type);

        /// The share of the picture's height from which this level is used. The last one is used below that too.
        float screenHeight = 0;
        std::vector<Handle<Renderer>> renderers;
    };

    static void Describe(Type<LodGroup>& type);

    /// Finest first.
    const std::vector<Level>& Levels() const { return m_levels; }
    void SetLevels(std::vector<Level> levels);
    /// Holds one level at any distance, the coarsest for a number beyond it; a negative one lets go.
    void ForceLOD(int level) { m_forcedLevel = level; }
    int LevelFor(const Camera& camera) const;

    float size = 1;  ///< The model's height before scaling.

private:
    std::vector<Level> m_levels;
    int m_forcedLevel = -1;
};

}  // namespace Engine
