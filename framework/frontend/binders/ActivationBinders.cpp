// Binders that show, hide and make objects.

#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/presentation/localisation/Localization.h"

using namespace Engine;

namespace KW::Frontend {

/// Shows its own object exactly when the value passes a test.
class ActivationListener : public UIDataDictionaryListener {
    // Has to give an answer for null as well, as no value is filtered out before it gets here.
    virtual bool Shows(const Value& val) const = 0;
    void OnVariableUpdated(const Value& val) override { GetSceneObject()->SetActive(Shows(val)); }
};

// Zero and negative numbers hide the object.
class DD_ActivateIfCountPositive final : public ActivationListener {
    bool Shows(const Value& val) const override { return ConvertValueToInt(val) > 0; }
};
ENGINE_REGISTER(DD_ActivateIfCountPositive);

// Any text at all will do, even a single space.
class DD_ActivateIfNotEmptyString final : public ActivationListener {
    bool Shows(const Value& val) const override { return !val.ToString().empty(); }
};
ENGINE_REGISTER(DD_ActivateIfNotEmptyString);

class DD_ActivateIfEqualsState : public ActivationListener {
public:
    static void Describe(Type<DD_ActivateIfEqualsState>& type) {
        type.Base<ActivationListener>().Field("m_states", &DD_ActivateIfEqualsState::m_states);
    }

protected:
    // The states are alternatives, and one match is enough. Text is compared exactly, so "true"
    // does not match "True".
    bool Shows(const Value& val) const override { return std::ranges::count(m_states, ConvertValueToString(val)) > 0; }

private:
    // The default makes the binder an on/off switch for a value whose text is "True".
    std::vector<std::string> m_states{"True"};
};
ENGINE_REGISTER(DD_ActivateIfEqualsState);

// The exact opposite, with the same field and default: it hides on "True" unless given other
// states. With an empty list nothing matches, so the object is always shown.
class DD_DisableIfEqualsState final : public DD_ActivateIfEqualsState {
    bool Shows(const Value& val) const override { return !DD_ActivateIfEqualsState::Shows(val); }
};
ENGINE_REGISTER(DD_DisableIfEqualsState);

/// Without values of its own, it looks for its object's name.
class DD_ActivateIfListContains final : public ActivationListener {
public:
    static void Describe(Type<DD_ActivateIfListContains>& type) {
        type.Base<ActivationListener>().Field("m_values", &DD_ActivateIfListContains::m_values);
    }

private:
    // A value that is not a list hides the object, and so does an empty list.
    bool Shows(const Value& val) const override {
        return val.IsList() && std::ranges::any_of(val.AsList(), [this](const Value& item) { return Matches(item); });
    }
    bool Matches(const Value& item) const {
        // Turned away before ToString, so that a null item cannot match by whatever text it would
        // give.
        if (item.IsNull()) return false;
        const std::string text = item.ToString();
        // With "gold" and "gem" in m_values, a list holding "gem" shows the object. With m_values
        // empty, the same list shows it only if the object itself is called "gem".
        return m_values.empty() ? text == GetName() : std::ranges::count(m_values, text) > 0;
    }

    std::vector<std::string> m_values;
};
ENGINE_REGISTER(DD_ActivateIfListContains);

class DD_ActivateIfLocalisedString final : public ActivationListener {
public:
    static void Describe(Type<DD_ActivateIfLocalisedString>& type) {
        type.Base<ActivationListener>()
            .Field("m_keyPrefix", &DD_ActivateIfLocalisedString::m_keyPrefix)
            .Field("m_keyPostfix", &DD_ActivateIfLocalisedString::m_keyPostfix);
    }

private:
    // With the prefix "ITEM_", the value 7 and the postfix "_DESC" it looks for the key
    // "ITEM_7_DESC". The object is thus hidden where there is no text for the value.
    bool Shows(const Value& val) const override {
        return Localization::Exists(m_keyPrefix + ConvertValueToString(val) + m_keyPostfix);
    }

    std::string m_keyPrefix;
    std::string m_keyPostfix;
};
ENGINE_REGISTER(DD_ActivateIfLocalisedString);

/// The threshold itself counts as both over and under.
class DD_ActivateOnValueThreshold final : public ActivationListener {
public:
    static void Describe(Type<DD_ActivateOnValueThreshold>& type) {
        type.Base<ActivationListener>()
            .Field("m_threshold", &DD_ActivateOnValueThreshold::m_threshold)
            .Field("m_activeUnderThreshold", &DD_ActivateOnValueThreshold::m_activeUnderThreshold);
    }

private:
    // The threshold is a whole number but the value need not be. With a threshold of 3, a value of
    // 2.5 shows only under it, 3.5 only over it, and 3 either way.
    bool Shows(const Value& val) const override {
        const float number = ConvertValueToFloat(val);
        return m_activeUnderThreshold ? number <= m_threshold : number >= m_threshold;
    }

    int m_threshold = 0;
    bool m_activeUnderThreshold = false;
};
ENGINE_REGISTER(DD_ActivateOnValueThreshold);

/// Shows the first so many of its objects.
class DD_ActivateBasedOnCount final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_ActivateBasedOnCount>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_offset", &DD_ActivateBasedOnCount::m_offset)
            .Field("m_objects", &DD_ActivateBasedOnCount::m_objects);
    }

private:
    // A value of 2 with an offset of 1 shows the objects at 0, 1 and 2 and hides the rest. A count
    // of zero or less hides them all, and one past the end shows them all. Each entry has to be
    // set, as none is tested.
    void OnVariableUpdated(const Value& val) override {
        const int count = ConvertValueToInt(val) + m_offset;
        for (int i = 0; i < std::ssize(m_objects); ++i) m_objects[i]->SetActive(i < count);
    }

    int m_offset = 0;
    std::vector<Handle<SceneObject>> m_objects;
};
ENGINE_REGISTER(DD_ActivateBasedOnCount);

// Reads the children afresh at each update, so they count by their present order. One added after
// an update keeps its own state until the next.
class DD_ActivateChildrenBasedOnCount final : public UIDataDictionaryListener {
    void OnVariableUpdated(const Value& val) override {
        const int count = ConvertValueToInt(val);
        const std::vector<Handle<Transform>> children = GetTransform()->Children();
        for (int i = 0; i < std::ssize(children); ++i) children[i]->GetSceneObject()->SetActive(i < count);
    }
};
ENGINE_REGISTER(DD_ActivateChildrenBasedOnCount);

/// Has a copy of a template as a child for as long as the value is its state.
class DD_InstantiateChildOnState final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_InstantiateChildOnState>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_state", &DD_InstantiateChildOnState::m_state)
            .Field("m_prefab", &DD_InstantiateChildOnState::m_prefab)
            .Field("m_orderAtBegining", &DD_InstantiateChildOnState::m_orderAtBegining);
    }

private:
    void OnVariableUpdated(const Value& val) override {
        // Null is no state: a copy that is there stays, and none is made.
        if (val.IsNull()) return;
        const bool wanted = val.ToString() == m_state;
        // An update that repeats the state keeps the copy it has, along with whatever has happened
        // to it since.
        if (wanted && !m_child) MakeChild();
        // The handle is emptied as the copy is destroyed, so that the next matching value makes a
        // new one.
        if (!wanted && m_child) std::exchange(m_child, nullptr)->Destroy();
    }
    void MakeChild() {
        // Put at the parent's own position and rotation.
        m_child =
            Instantiate(m_prefab, GetTransform(), Placement{GetTransform()->Position(), GetTransform()->Rotation()});
        // Moves the copy ahead of its siblings, which matters where their order decides the layout
        // or what is drawn on top.
        if (m_orderAtBegining) m_child->GetTransform()->SetAsFirstSibling();
    }

    std::string m_state;
    Handle<SceneObject> m_prefab;
    bool m_orderAtBegining = false;
    // The copy, as against the template in m_prefab. Empty means that one may be made.
    Handle<SceneObject> m_child;
};
ENGINE_REGISTER(DD_InstantiateChildOnState);

}  // namespace KW::Frontend
