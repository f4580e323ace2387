#pragma once

#include <vector>

#include "engine/ui/controls/Selectable.h"

namespace Engine {

class ToggleGroup;

/// A switch, or with a group one choice among several.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    static void Describe(Type<Toggle>& type);

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    /// The toggles that the group switches off stay silent too.
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    /// The one given, or with `m_useParentGroup` the nearest above.
    Handle<ToggleGroup> Group() const;
    void SetGroup(const Handle<ToggleGroup>& group);

    void OnPointerClick(PointerEventData& event) override;

    Event<bool> onValueChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;

    void Set(bool on, bool notify);
    void JoinGroup();
    void LeaveGroup();
    void ShowValue();

    bool m_isOn = false;
    Handle<ToggleGroup> m_group;
    bool m_useParentGroup = false;
    std::vector<Handle<SceneObject>> m_whenOn;   ///< Active only while the toggle is on.
    std::vector<Handle<SceneObject>> m_whenOff;  ///< Active only while it is off.
    Handle<ToggleGroup> m_joinedGroup;
};

/// Keeps at most one of its active toggles on.
class ToggleGroup : public Component {
public:
    static void Describe(Type<ToggleGroup>& type);

    /// Empty when all are off.
    Handle<Toggle> ActiveToggle() const;

    /// Without it the chosen toggle cannot be switched off, and the first is chosen at the start if none is.
    bool allowSwitchOff = false;

private:
    friend class Toggle;

    void Start() override;
    void SwitchOffOthers(const Toggle& chosen, bool notify);

    std::vector<Handle<Toggle>> m_toggles;
};

}  // namespace Engine
