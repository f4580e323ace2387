#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "framework/core/device/DeviceBase.h"

namespace KW {

/// Switches objects and components on for the chosen tiers, and off for the others.
class SwitchForPerformance : public Engine::Component {
public:
    static void Describe(Engine::Type<SwitchForPerformance>& type);

    virtual void SetPerformance(eDevicePerformance level);

    std::vector<eDevicePerformance> m_enabledFor;
    std::vector<Engine::Handle<Engine::SceneObject>> m_sceneObjects;
    std::vector<Engine::Handle<Engine::Component>> m_behaviours;

private:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace KW
