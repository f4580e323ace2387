/*
 * Picks a state name from the device's content performance tier and hands it to the
 * SimpleStateMachine on the same object. The tier is read afresh at waking and at each enabling,
 * so a change made while the object was disabled takes effect when it returns.
 */
#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/frontend/SimpleStateMachine.h"

namespace KW::Shared {

/// Puts the simple state machine beside it into the state for the device's tier: the mapped one, or else the default,
/// or else the tier's name.
class SetStateByPerformance final : public Engine::Component {
public:
    struct StateMapping {
        static void Describe(Engine::Type<StateMapping>& type) {
            type.Field("m_source", &StateMapping::m_source).Field("m_target", &StateMapping::m_target);
        }

        eDevicePerformance m_source{};
        std::string m_target;
    };

    static void Describe(Engine::Type<SetStateByPerformance>& type) {
        type.Field("m_mappings", &SetStateByPerformance::m_mappings)
            .Field("m_defaultState", &SetStateByPerformance::m_defaultState)
            .Requires<Frontend::SimpleStateMachine>();
    }

private:
    void Awake() override { SetPerformance(DeviceSettings::ContentPerformance()); }
    // Repeating the call from Awake is cheap, because SetState returns at once when the state is
    // unchanged.
    void OnEnable() override { SetPerformance(DeviceSettings::ContentPerformance()); }

    void SetPerformance(eDevicePerformance level) const {
        // The first mapping for a tier wins when there are several. Its target is used even if
        // empty; the fallback serves only a tier without a mapping.
        const auto mapping = std::ranges::find(m_mappings, level, &StateMapping::m_source);
        const std::string fallback = m_defaultState.empty() ? Engine::EnumName(level) : m_defaultState;
        GetComponent<Frontend::SimpleStateMachine>()->SetState(mapping != m_mappings.end() ? mapping->m_target
                                                                                           : fallback);
    }

    std::vector<StateMapping> m_mappings;
    std::string m_defaultState;
};
ENGINE_REGISTER(SetStateByPerformance);

}  // namespace KW::Shared
