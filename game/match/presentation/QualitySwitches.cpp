// Components that fit a scene to the device, and binders that choose an object's layer. Only assets name them.

#include "engine/assets/LayerNames.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/frontend/binding/ValueListeners.h"

namespace Brim {
namespace {

using Engine::Component;
using Engine::Handle;
using Engine::Type;
using KW::DeviceSettings;

// An unknown name fails the assertion and comes back empty rather than as some layer number, so
// that callers can leave the object on the layer it has.
std::optional<int> FindLayer(const std::string& name) {
    const std::optional<int> layer = Engine::LayerNames::Find(name);
    KW::Assert::Test(layer.has_value(), "Unable to find layer named '" + name + "'");
    return layer;
}

}  // namespace

/// Follows a device setting that is on or off. While the setting is unknown, nothing changes.
class DeviceSettingSwitch : public Component {
public:
    static void Describe(Type<DeviceSettingSwitch>& type) { type.Field("m_setting", &DeviceSettingSwitch::m_setting); }

private:
    // Called only with a value that was really read. It can be called repeatedly with the same
    // value, from OnEnable and again from the routine, so an override must give the same result
    // each time.
    virtual void Switch(bool isOn) = 0;

    // The settings may not exist yet when this runs. Apply then does nothing, and the routine
    // begun in Start catches up. Enabling the component again later reads the setting afresh.
    void OnEnable() override { Apply(); }
    void Start() override { StartRoutine(ApplyWhenReady()); }

    Engine::Routine ApplyWhenReady() {
        while (!DeviceSettings::Instance()) co_await Engine::NextFrame();
        Apply();
    }

    void Apply() {
        bool isOn = false;
        // Switch runs only if GetSetting reports success, so the initial false in isOn is never
        // passed on as if it were the setting.
        if (const auto settings = DeviceSettings::Instance(); settings && settings->GetSetting(m_setting, isOn))
            Switch(isOn);
    }

    DeviceSettings::eSetting m_setting = DeviceSettings::eSetting::POST_PROCESSING;
};

// Sets the listed components both ways: they are disabled when the setting is off, and enabled
// when it is on, whatever state they had before.
class EnableComponentsByDeviceSetting final : public DeviceSettingSwitch {
public:
    static void Describe(Type<EnableComponentsByDeviceSetting>& type) {
        type.Base<DeviceSettingSwitch>().Field("m_components", &EnableComponentsByDeviceSetting::m_components);
    }

private:
    void Switch(bool isOn) override {
        for (const Handle<Component>& component : m_components) component->SetEnabled(isOn);
    }

    std::vector<Handle<Component>> m_components;
};
ENGINE_REGISTER(EnableComponentsByDeviceSetting);

// Changes only the camera's post-processing flag. The camera itself stays enabled.
class EnablePostProcessingByDeviceSetting final : public DeviceSettingSwitch {
public:
    static void Describe(Type<EnablePostProcessingByDeviceSetting>& type) {
        type.Base<DeviceSettingSwitch>().Field("m_camera", &EnablePostProcessingByDeviceSetting::m_camera);
    }

private:
    void Switch(bool isOn) override { m_camera->postProcessing = isOn; }

    Handle<Engine::Camera> m_camera;
};
ENGINE_REGISTER(EnablePostProcessingByDeviceSetting);

/// Enables components only on a device of at least that tier.
class EnableComponentsByPerformance final : public Component {
public:
    static void Describe(Type<EnableComponentsByPerformance>& type) {
        type.Field("m_minPerformanceLevel", &EnableComponentsByPerformance::m_minPerformanceLevel)
            .Field("m_components", &EnableComponentsByPerformance::m_components);
    }

private:
    // Both calls give the same result while the device's tier stays the same, so their order does
    // not matter.
    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }

    void Apply() {
        // Compares enumerators, so eDevicePerformance has to stay ordered from the weakest tier to
        // the strongest. Components on a device below the minimum are actively disabled, not just
        // left alone.
        for (const Handle<Component>& component : m_components)
            component->SetEnabled(DeviceSettings::CurrentPerformance() >= m_minPerformanceLevel);
    }

    KW::eDevicePerformance m_minPerformanceLevel = KW::eDevicePerformance::LOW;
    std::vector<Handle<Component>> m_components;
};
ENGINE_REGISTER(EnableComponentsByPerformance);

/// The states' values are names of layers.
class DD_SetLayerByState final : public KW::Frontend::SetValueByStateListener<std::string> {
    void Apply(const std::string& name) override {
        if (const std::optional<int> layer = FindLayer(name)) GetSceneObject()->SetLayer(*layer);
    }
    // Gives the layer back as a name, the same form that Apply takes, so a value read here can be
    // applied again later.
    std::string GetCurrentValue() const override { return Engine::LayerNames::NameOf(GetSceneObject()->Layer()); }
};
ENGINE_REGISTER(DD_SetLayerByState);

// Puts its object on one of two layers, chosen by a bool variable.
class DD_SetLayerFromBool final : public KW::Frontend::UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetLayerFromBool>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_onLayerName", &DD_SetLayerFromBool::m_onLayerName)
            .Field("m_offLayerName", &DD_SetLayerFromBool::m_offLayerName);
    }

private:
    // Names are resolved once, so a wrong one is reported here rather than at each change of the
    // variable. Changing a name afterwards has no effect until this runs again.
    void Initialise() override {
        m_onLayer = FindLayer(m_onLayerName);
        m_offLayer = FindLayer(m_offLayerName);
    }

    void OnVariableUpdated(const Engine::Value& val) override {
        // A value of another kind is logged and the layer stays as it is, rather than being
        // converted to a bool.
        if (val.Kind() != Engine::Value::eKind::Bool)
            return KW::Debug::LogErrorFormat("Trying to set layer from non-bool {0}", val.ToString());
        // A side whose name was not found changes nothing. If only the on layer exists, true moves
        // the object there and a later false leaves it there.
        if (const std::optional<int> layer = val.ToBool() ? m_onLayer : m_offLayer) GetSceneObject()->SetLayer(*layer);
    }

    std::string m_onLayerName;
    std::string m_offLayerName;
    std::optional<int> m_onLayer;
    std::optional<int> m_offLayer;
};
ENGINE_REGISTER(DD_SetLayerFromBool);

}  // namespace Brim
