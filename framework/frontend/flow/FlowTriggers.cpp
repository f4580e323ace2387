// Components that drive the flow from the interface, without code.

#include "engine/assets/Shorthands.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/platform/OpenUrl.h"
#include "engine/ui/controls/Button.h"
#include "framework/core/Debug.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/flow/FrontendTweaks.h"
#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreen.h"

namespace KW::Frontend {

using namespace Engine;

namespace {

/// `flow="ON_SHOP"`: a click sends that flow event.
const AttributeShorthand g_flowShorthand("flow", [](const XmlAttribute& event, ObjectDraft& object) {
    // Writing `flow="ON_SHOP"` is the same as adding a SendFlowEventOnClick whose m_eventName is
    // "ON_SHOP". The node keeps the attribute's location.
    object.Add(XmlNode{"SendFlowEventOnClick", event.location}.Set("m_eventName", event.value));
    return true;
});

// Without a layer above the trigger the name is empty, which the controller takes as the primary
// stack.
std::string StackOfLayer(const Component& trigger) {
    const Handle<FELayer> layer = trigger.GetComponentInParent<FELayer>(true);
    return layer ? layer->StackName() : "";
}

// A screen takes precedence over a layer: in a screen on stack "Shop" inside a layer on stack
// "Main", the result is "Shop". The layer is asked only when there is no screen, not when the
// screen's name is empty.
std::string StackOfScreenOrLayer(const Component& trigger) {
    const Handle<FEScreen> screen = trigger.GetComponentInParent<FEScreen>(true);
    return screen ? screen->StackName() : StackOfLayer(trigger);
}

}  // namespace

/// Answers a click on its object, unless that is a control that has been switched off.
class ClickTrigger : public Component, public IPointerClickHandler {
public:
    // Final, so that derived triggers supply only OnClick and cannot bypass the check. An object
    // without a Selectable always answers.
    void OnPointerClick(PointerEventData&) final {
        const Handle<Selectable> control = GetComponent<Selectable>();
        if (!control || control->AcceptsInput()) OnClick();
    }

private:
    virtual void OnClick() = 0;
};

class SendFlowEventOnClick final : public ClickTrigger {
public:
    static void Describe(Type<SendFlowEventOnClick>& type) {
        type.Field("m_eventName", &SendFlowEventOnClick::m_eventName);
    }

private:
    // The stack is looked up at each click, so a trigger that has moved to another layer follows
    // that layer's stack.
    void OnClick() override { FEFlowController::Instance()->SendFlowEvent(m_eventName, StackOfLayer(*this)); }

    std::string m_eventName;
};
ENGINE_REGISTER(SendFlowEventOnClick);

// For a stack other than that of the layer around the trigger; an empty name means the primary
// one.
class SendFlowEventToNamedStackOnClick final : public ClickTrigger {
public:
    static void Describe(Type<SendFlowEventToNamedStackOnClick>& type) {
        type.Field("m_eventName", &SendFlowEventToNamedStackOnClick::m_eventName)
            .Field("m_stackName", &SendFlowEventToNamedStackOnClick::m_stackName);
    }

private:
    void OnClick() override { FEFlowController::Instance()->SendFlowEvent(m_eventName, m_stackName); }

    std::string m_eventName;
    std::string m_stackName;
};
ENGINE_REGISTER(SendFlowEventToNamedStackOnClick);

class OpenURLOnClick final : public ClickTrigger {
public:
    static void Describe(Type<OpenURLOnClick>& type) { type.Field("m_urlId", &OpenURLOnClick::m_urlId); }

private:
    void OnClick() override {
        const auto& urls = FrontendTweaks::Get().urls;
        // The layout holds only an id, and the address comes from the tweaks. An unknown id opens
        // nothing and logs an error.
        if (const auto url = urls.find(m_urlId); url != urls.end()) {
            OpenUrl(url->second);
        } else {
            Debug::LogError("URL not found: " + m_urlId, this);
        }
    }

    std::string m_urlId;
};
ENGINE_REGISTER(OpenURLOnClick);

// Listens to the Button's own onClick instead of deriving from ClickTrigger, so a Button must sit
// on the same object.
class PushFlowFsmOnClick final : public Component {
public:
    static void Describe(Type<PushFlowFsmOnClick>& type) {
        type.Field("m_fsmName", &PushFlowFsmOnClick::m_fsmName)
            .Field("m_enterEvent", &PushFlowFsmOnClick::m_enterEvent);
    }

private:
    void Awake() override { GetComponent<Button>()->onClick.Add(this, &PushFlowFsmOnClick::OnClick); }
    void OnClick() { FEFlowController::Instance()->PushFlowFsm(m_fsmName, m_enterEvent, StackOfLayer(*this)); }

    std::string m_fsmName;
    std::string m_enterEvent;  ///< By default the flow's own.
};
ENGINE_REGISTER(PushFlowFsmOnClick);

class SendFlowEventOnBackButton final : public Component, public IBackButtonHandler {
public:
    static void Describe(Type<SendFlowEventOnBackButton>& type) {
        type.Field("m_eventName", &SendFlowEventOnBackButton::m_eventName);
    }

    // Returns true once the event is sent, even if the flow has no transition for it. An inactive
    // or disabled trigger sends nothing and returns false.
    bool OnBackButton() override {
        if (!IsActiveAndEnabled()) return false;
        FEFlowController::Instance()->SendFlowEvent(m_eventName, StackOfScreenOrLayer(*this));
        return true;
    }

private:
    std::string m_eventName = "ON_BACK";
};
ENGINE_REGISTER(SendFlowEventOnBackButton);

class SendFlowEventOnKeyPress final : public Component {
public:
    static void Describe(Type<SendFlowEventOnKeyPress>& type) {
        type.Field("m_keyName", &SendFlowEventOnKeyPress::m_keyName)
            .Field("m_eventName", &SendFlowEventOnKeyPress::m_eventName);
    }

private:
    void Update() override {
        // None means that no key has been chosen, and is ruled out before the input is asked.
        if (m_keyName == eKey::None || !Input::WasKeyPressed(m_keyName)) return;
        FEFlowController::Instance()->SendFlowEvent(m_eventName, StackOfScreenOrLayer(*this));
    }

    eKey m_keyName = eKey::None;
    // With only a key set, this acts like SendFlowEventOnBackButton with its default: the same
    // event, to the same screen's or layer's stack.
    std::string m_eventName = "ON_BACK";
};
ENGINE_REGISTER(SendFlowEventOnKeyPress);

}  // namespace KW::Frontend
