/*
 * Switches the listed scene objects and behaviours on if the device's content performance level is
 * among m_enabledFor, and off if not. The level is applied on waking and again at each enabling,
 * so a changed level takes effect then.
 */
#include "framework/core/device/SwitchForPerformance.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/device/DeviceSettings.h"

namespace KW {

ENGINE_REGISTER(SwitchForPerformance);

void SwitchForPerformance::Describe(Engine::Type<SwitchForPerformance>& type) {
    type.Field("m_enabledFor", &SwitchForPerformance::m_enabledFor)
        .Field("m_sceneObjects", &SwitchForPerformance::m_sceneObjects)
        .Field("m_behaviours", &SwitchForPerformance::m_behaviours);
}

void SwitchForPerformance::SetPerformance(eDevicePerformance level) {
    // An empty list matches no level and so switches everything off.
    const bool on = std::ranges::count(m_enabledFor, level) > 0;
    for (const auto& object : m_sceneObjects) {
        // Empty entries are skipped.
        if (object) object->SetActive(on);
    }
    for (const auto& behaviour : m_behaviours) {
        if (behaviour) behaviour->SetEnabled(on);
    }
}

void SwitchForPerformance::Awake() { SetPerformance(DeviceSettings::ContentPerformance()); }

void SwitchForPerformance::OnEnable() { SetPerformance(DeviceSettings::ContentPerformance()); }

}  // namespace KW
