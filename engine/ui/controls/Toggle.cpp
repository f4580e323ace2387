/*
 * Shows an on or off state by activating one list of objects and deactivating another, and lets a
 * group hold its toggles to one choice. A toggle is listed in its group only between OnEnable and
 * OnDisable, so the group's decisions leave out inactive ones. Changes go through Set, which
 * settles the matter with the group before it shows the state and raises the event.
 */
#include "engine/ui/controls/Toggle.h"

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"

namespace Engine {
namespace {

void SetAllActive(const std::vector<Handle<SceneObject>>& objects, bool active) {
    for (const Handle<SceneObject>& object : objects) {
        if (object) object->SetActive(active);
    }
}

}  // namespace

ENGINE_REGISTER(Toggle);
ENGINE_REGISTER(ToggleGroup);

void Toggle::Describe(Type<Toggle>& type) {
    type.Base<Selectable>()
        .Property("m_isOn", &Toggle::IsOn, &Toggle::SetIsOnWithoutNotify)
        .Field("m_group", &Toggle::m_group)
        .Field("m_useParentGroup", &Toggle::m_useParentGroup)
        .Field("m_whenOn", &Toggle::m_whenOn)
        .Field("m_whenOff", &Toggle::m_whenOff)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Handler("SetIsOn", &Toggle::SetIsOn);
}

Handle<ToggleGroup> Toggle::Group() const {
    return m_group || !m_useParentGroup ? m_group : GetComponentInParent<ToggleGroup>(true);
}

void Toggle::SetGroup(const Handle<ToggleGroup>& group) {
    LeaveGroup();
    m_group = group;
    // While the toggle is inactive only the field changes, and OnEnable joins the new group.
    if (IsActiveAndEnabled()) JoinGroup();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (AcceptsInput()) SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    JoinGroup();
    ShowValue();
}

void Toggle::OnDisable() {
    LeaveGroup();
    Selectable::OnDisable();
}

void Toggle::Set(bool on, bool notify) {
    if (on == m_isOn) return;
    // Stored before the group is asked, because ActiveToggle reads it. Switching off the only
    // choice finds none on and turns it back on; switching on another lets the old choice go off,
    // since ActiveToggle then finds the new one.
    m_isOn = on;
    if (m_joinedGroup && m_joinedGroup->IsEnabled()) {
        // The only choice stays on, but its listeners still hear of the tap.
        if (!m_joinedGroup->allowSwitchOff && !m_joinedGroup->ActiveToggle()) m_isOn = true;
        if (m_isOn) m_joinedGroup->SwitchOffOthers(*this, notify);
    }
    if (HasAwoken()) ShowValue();
    // Raises a copy, so a listener that changes the toggle does not alter the value being passed.
    if (notify) onValueChanged.Raise(bool{m_isOn});
}

void Toggle::JoinGroup() {
    m_joinedGroup = Group();
    if (!m_joinedGroup) return;
    m_joinedGroup->m_toggles.emplace_back(this);
    // A toggle that arrives switched on takes the choice from the one that had it, whose listeners
    // are told.
    if (m_isOn && m_joinedGroup->IsEnabled()) m_joinedGroup->SwitchOffOthers(*this, true);
}

void Toggle::LeaveGroup() {
    // Uses the group that was joined, since Group may by now give another.
    if (m_joinedGroup) std::erase(m_joinedGroup->m_toggles, this);
    m_joinedGroup = nullptr;
}

void Toggle::ShowValue() {
    SetAllActive(m_whenOn, m_isOn);
    SetAllActive(m_whenOff, !m_isOn);
}

void ToggleGroup::Describe(Type<ToggleGroup>& type) { type.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

Handle<Toggle> ToggleGroup::ActiveToggle() const {
    const auto found = std::ranges::find_if(m_toggles, [](const Handle<Toggle>& toggle) { return toggle->IsOn(); });
    return found == m_toggles.end() ? nullptr : *found;
}

void ToggleGroup::Start() {
    // The first is the one that joined earliest, and its listeners hear of the choice.
    if (!allowSwitchOff && !m_toggles.empty() && !ActiveToggle()) m_toggles.front()->SetIsOn(true);
}

void ToggleGroup::SwitchOffOthers(const Toggle& chosen, bool notify) {
    // Goes through a copy, because a listener may enable or disable toggles and so change the list
    // during the loop.
    for (const Handle<Toggle>& toggle : std::vector(m_toggles)) {
        if (toggle && toggle != &chosen) toggle->Set(false, notify);
    }
}

}  // namespace Engine
