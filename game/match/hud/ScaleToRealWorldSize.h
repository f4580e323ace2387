#pragma once

#include "engine/core/Global.h"
#include "engine/scene/Component.h"

namespace Brim {

/// Shows something that is `m_pixelSize` units wide at the same physical size on any screen.
class ScaleToRealWorldSize final : public Engine::Component {
public:
    struct Tunables {
        float WIDGET_SIZE = 0.5f;  ///< Inches; the in-match debug menu changes it for every widget shown afterwards.
    };
    static inline Engine::Global<Tunables> g_tunables;

    static void Describe(Engine::Type<ScaleToRealWorldSize>& type);

private:
    void OnEnable() override;

    float m_pixelSize = 100;
    float m_inches = 1;
};

}  // namespace Brim
