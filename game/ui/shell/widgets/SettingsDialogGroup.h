#pragma once

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/controls/Button.h"
#include "framework/core/utils/SceneObjectUtils.h"

namespace Brim {

/// A stepper over a fixed list of values: one shown at a time, with a button back and one on. The dialog that holds
/// it names the object whose children "Prev" and "Next" are its buttons.
template <class T>
class SettingsDialogGroup {
public:
    using ValueCallback = std::function<void(const T&)>;

    /// Finds the two buttons under the child of that name. The owner holds the group, and the buttons' listeners.
    void Bind(Engine::Component& owner, std::string_view childName) {
        m_owner = &owner;
        const auto root = KW::SceneObjectUtils::FindChildSceneObject(owner.GetSceneObject(), childName);
        buttonPrev = root ? KW::SceneObjectUtils::GetChildComponent<Engine::Button>(root, "Prev") : nullptr;
        buttonNext = root ? KW::SceneObjectUtils::GetChildComponent<Engine::Button>(root, "Next") : nullptr;
    }

    /// Shows `current`, or the first value when it is not among them, and tells the callback at once.
    void SetValues(const T& current, bool editable, std::vector<T> allowed, ValueCallback onValue) {
        ValueInit = current;
        canEdit = editable;
        values = std::move(allowed);
        callback = std::move(onValue);
        const auto found = std::ranges::find(values, current);
        Index = found == values.end() ? 0 : int(found - values.begin());
        m_shownIndex = Index;
        Listen(buttonPrev, &SettingsDialogGroup::OnValuePrev);
        Listen(buttonNext, &SettingsDialogGroup::OnValueNext);
        OnValueChanged();
    }

    void OnValuePrev() {
        if (Index <= 0) return;
        --Index;
        OnValueChanged();
    }

    void OnValueNext() {
        if (Index >= int(values.size()) - 1) return;
        ++Index;
        OnValueChanged();
    }

    /// The value shown; the first that a value-less group was given otherwise.
    T Value() const { return values.empty() ? ValueInit : T(values.at(Index)); }
    /// Whether the player has stepped away from the value first shown, which is not `current` when that was not listed.
    bool HasChanged() const { return Index != m_shownIndex; }

    Engine::Handle<Engine::Button> buttonPrev;
    Engine::Handle<Engine::Button> buttonNext;
    bool canEdit = false;
    std::vector<T> values;
    ValueCallback callback;
    int Index = 0;
    T ValueInit{};

private:
    void Listen(const Engine::Handle<Engine::Button>& button, void (SettingsDialogGroup::*step)()) {
        if (!button || !m_owner) return;
        button->onClick.Clear();
        button->onClick.Add(m_owner, [this, step] { (this->*step)(); });
    }

    void OnValueChanged() {
        const int last = int(values.size()) - 1;
        if (buttonPrev) buttonPrev->SetInteractable(canEdit && Index > 0);
        if (buttonNext) buttonNext->SetInteractable(canEdit && Index < last);
        if (callback && !values.empty()) callback(values.at(Index));
    }

    Engine::Handle<Engine::Component> m_owner;
    int m_shownIndex = 0;
};

}  // namespace Brim
