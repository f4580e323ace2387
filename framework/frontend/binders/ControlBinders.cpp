// Binders that set the state of controls, canvases and masks.

#include "engine/core/Type.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"

using namespace Engine;

namespace KW::Frontend {

// Asks for a Selectable, so it serves other controls that derive from it as well as buttons.
class DD_SetButtonInteractable final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override { GetComponent<Selectable>()->SetInteractable(val.ToBool()); }
};
ENGINE_REGISTER(DD_SetButtonInteractable);

class DD_SetButtonInteractableIfEqualsState final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetButtonInteractableIfEqualsState>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_states", &DD_SetButtonInteractableIfEqualsState::m_states);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // Null switches the control off without being compared, whatever the states are.
        GetComponent<Selectable>()->SetInteractable(!val.IsNull() && std::ranges::count(m_states, val.ToString()) > 0);
    }

    // Starts empty, and until it is filled no value makes the control interactable.
    std::vector<std::string> m_states;
};
ENGINE_REGISTER(DD_SetButtonInteractableIfEqualsState);

// The value that changed is not looked at. The conditions are judged afresh as a whole, whichever
// of the variables set this off.
class DD_SetButtonInteractableOnMultipleVariables final : public UIMultiDataDictionaryListener {
    void OnVariableUpdated(const Value&) override { GetComponent<Selectable>()->SetInteractable(MeetsConditions()); }
};
ENGINE_REGISTER(DD_SetButtonInteractableOnMultipleVariables);

class DD_SetInputField final : public UIDataDictionaryListener {
    // Each update replaces what is in the field, including anything the player has typed.
    void OnVariableUpdated(const Value& val) override { GetComponent<InputField>()->SetText(val.ToString()); }
};
ENGINE_REGISTER(DD_SetInputField);

class DD_SetSlider final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        // An object without a slider ignores the value.
        if (const auto slider = GetComponent<Slider>()) slider->SetValue(val.ToFloat());
    }
};
ENGINE_REGISTER(DD_SetSlider);

/// Switches on the toggle that the value is mapped to, or else the one of that name in its object's group.
class DD_SetToggle final : public UIDataDictionaryListener {
public:
    // Ties a value to a toggle directly, for toggles whose name differs from the value or that lie
    // outside the object's group.
    struct Mapping {
        static void Describe(Type<Mapping>& type) {
            type.Field("m_id", &Mapping::m_id).Field("m_toggle", &Mapping::m_toggle);
        }

        std::string m_id;
        Handle<Toggle> m_toggle;
    };

    static void Describe(Type<DD_SetToggle>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_mappings", &DD_SetToggle::m_mappings)
            .Field("m_sendCallback", &DD_SetToggle::m_sendCallback);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        if (val.IsNull()) return;
        const Handle<Toggle> toggle = FindToggle(val.ToString());
        // Only ever switches a toggle on. Switching off the one that was on before is left to
        // their group.
        if (!toggle)
            Debug::LogError("Failed to find toggle matching " + val.ToString(), this);
        else if (m_sendCallback)
            toggle->SetIsOn(true);
        else
            toggle->SetIsOnWithoutNotify(true);
    }
    Handle<Toggle> FindToggle(const std::string& id) const {
        const auto mapping = std::ranges::find(m_mappings, id, &Mapping::m_id);
        // A mapping wins over the names even if its toggle is empty. The search does not go on,
        // and the caller logs the error.
        if (mapping != m_mappings.end()) return mapping->m_toggle;
        const auto group = GetComponent<ToggleGroup>();
        for (const auto& toggle : GetComponentsInChildren<Toggle>(true)) {
            // The group is compared too, so that a toggle of the same name in a group further down
            // is not taken by mistake. Without a group on this object, only toggles that have none
            // can match.
            if (toggle->GetName() == id && toggle->Group() == group) return toggle;
        }
        return nullptr;
    }

    std::vector<Mapping> m_mappings;
    // While false, the toggle's listeners are not told. One that writes the bound variable is then
    // not set off by the variable's own update.
    bool m_sendCallback = false;
};
ENGINE_REGISTER(DD_SetToggle);

class DD_SetCanvasOrder final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetCanvasOrder>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_offset", &DD_SetCanvasOrder::m_offset)
            .Field("m_inverse", &DD_SetCanvasOrder::m_inverse);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // With an offset of 10, a value of 3 gives 13, or 7 when inverted. Only the value changes
        // sign, so m_offset stays the starting point both ways and higher values go further back.
        GetComponent<Canvas>()->sortingOrder = m_offset + (m_inverse ? -val.ToInt() : val.ToInt());
    }

    int m_offset = 0;
    bool m_inverse = false;
};
ENGINE_REGISTER(DD_SetCanvasOrder);

class DD_EnableMask final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        // An object without a mask ignores the value.
        if (const auto mask = GetComponent<RectMask>()) mask->SetEnabled(val.ToBool());
    }
};
ENGINE_REGISTER(DD_EnableMask);

// The update itself is the signal and its value is not read. The layout is rebuilt at once rather
// than later in the frame, so that sizes read straight afterwards are the new ones. The object has
// to have a RectTransform.
class DD_RebuildLayoutOnUpdate final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value&) override {
        LayoutRebuilder::ForceRebuildImmediate(*GetComponent<RectTransform>());
    }
};
ENGINE_REGISTER(DD_RebuildLayoutOnUpdate);

}  // namespace KW::Frontend
