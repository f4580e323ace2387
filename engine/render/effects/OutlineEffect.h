#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawQueue.h"
#include "engine/scene/Component.h"

namespace Engine {

class Renderer;

/// Draws a line round the silhouette of every renderer on its layers, in each camera that shows them. The meshes need
/// smooth normals. RenderSettings says whether other things hide the line.
class OutlineEffect : public Component {
public:
    static void Describe(Type<OutlineEffect>& type);

    LayerMask layers = 0;
    Color color = Color::White();
    float width = 3;  ///< Pixels of a picture 720 high.

private:
    void OnEnable() override;
    void OnDisable() override;
    void Collect(const View& view, DrawQueue& queue);
    void Draw(const std::vector<Handle<Renderer>>& renderers, const View& view) const;
};

}  // namespace Engine
