/*
 * Fits UI objects to their surroundings: one component turns a shadow's offset against its
 * object's rotation, the other scales an object when enabled, to give it a set physical size.
 */
#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Effects.h"
#include "framework/core/device/DeviceSettings.h"
#include "game/match/hud/ScaleToRealWorldSize.h"

namespace Brim {

/// Keeps a drop shadow pointing the same way on the screen while its object turns.
class PreserveShadowWorldRotation final : public Engine::Component {
public:
    static void Describe(Engine::Type<PreserveShadowWorldRotation>& type) {
        type.Field("m_effectDistance", &PreserveShadowWorldRotation::m_effectDistance);
    }

private:
    // The dot product of unit rotations is the cosine of half the angle, so turns under about 0.16
    // degrees are ignored. Small turns still add up, as the comparison is with the rotation last
    // applied.
    static constexpr float kSameRotation = 0.999999f;

    void Awake() override {
        m_shadow = GetComponent<Engine::Shadow>();
        Apply();
    }

    void Update() override {
        const bool hasTurned = glm::dot(GetTransform()->Rotation(), m_rotation) <= kSameRotation;
        if (hasTurned || m_effectDistance != m_cachedEffect) Apply();
    }

    void Apply() {
        m_cachedEffect = m_effectDistance;
        m_rotation = GetTransform()->Rotation();
        // On an object turned 90 degrees anticlockwise, (1, 0) becomes (0, -1).
        m_shadow->SetEffectDistance(GetTransform()->InverseTransformDirection({m_effectDistance, 0}));
    }

    Engine::Vector2 m_effectDistance{0};
    Engine::Handle<Engine::Shadow> m_shadow;
    Engine::Vector2 m_cachedEffect{0};
    Engine::Quaternion m_rotation = Engine::NoRotation;
};
ENGINE_REGISTER(PreserveShadowWorldRotation);

void ScaleToRealWorldSize::Describe(Engine::Type<ScaleToRealWorldSize>& type) {
    type.Field("m_pixelSize", &ScaleToRealWorldSize::m_pixelSize);
}

void ScaleToRealWorldSize::OnEnable() {
    m_inches = g_tunables->WIDGET_SIZE;
    // A size of 100 under a parent scale of 2 draws 200 pixels, so 1 inch at 400 DPI needs a scale
    // of 2.
    const float drawnPixels = m_pixelSize * GetTransform()->Parent()->WorldScale().x;
    if (drawnPixels == 0) return;
    GetTransform()->SetLocalScale(Engine::Vector3(m_inches * KW::DeviceSettings::GetScreenDPI() / drawnPixels));
}

ENGINE_REGISTER(ScaleToRealWorldSize);

}  // namespace Brim
