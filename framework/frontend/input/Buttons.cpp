#include "framework/frontend/input/Buttons.h"

#include "engine/core/ScopeGuard.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/StateMachine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/UiEvents.h"
#include "engine/ui/layout/LayoutElement.h"
#include "framework/core/Assert.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {

using namespace Engine;

ENGINE_REGISTER(PressButton);

void PressButton::Describe(Type<PressButton>& type) { type.Base<Button>().Field("m_onPress", &PressButton::m_onPress); }

void PressButton::OnPointerDown(PointerEventData& event) {
    Button::OnPointerDown(event);
    m_onPress.Raise();
}

ENGINE_REGISTER(HoldButton);

void HoldButton::Describe(Type<HoldButton>& type) {
    type.Field("m_holdTime", &HoldButton::m_holdTime)
        .Field("m_emptyTime", &HoldButton::m_emptyTime)
        .Field("m_onTrigger", &HoldButton::m_onTrigger)
        .Requires<UIDataDictionary>();
}

void HoldButton::SetHold(bool hold) {
    m_hold = hold;
    GetComponent<UIDataDictionary>()->SetVariable("is_holding", m_hold);
}

void HoldButton::SetFill(float fill) {
    m_fill = Clamp01(fill);
    GetComponent<UIDataDictionary>()->SetVariable("fill", m_fill);
}

void HoldButton::OnEnable() {
    SetHold(false);
    SetFill(0);
}

void HoldButton::Update() {
    if (m_fill == 1 || (m_fill == 0 && !m_hold)) return;
    SetFill(m_fill + Time::DeltaTime() / (m_hold ? m_holdTime : -m_emptyTime));
    if (m_fill == 1) m_onTrigger.Raise();
}

/// Makes Back click its object.
class SendClickOnBackButton final : public Component, public IBackButtonHandler {
public:
    bool OnBackButton() override {
        if (!IsActiveAndEnabled()) return false;
        PointerEventData pointer;
        UiEvents::Send(GetSceneObject(), &IPointerClickHandler::OnPointerClick, pointer);
        return true;
    }
};
ENGINE_REGISTER(SendClickOnBackButton);

/// Sends a graph an event when the button on its object is clicked, or the toggle is switched on.
class SendFsmEventOnClick final : public Component {
public:
    static void Describe(Type<SendFsmEventOnClick>& type) {
        type.Field("m_fsm", &SendFsmEventOnClick::m_fsm).Field("m_eventName", &SendFsmEventOnClick::m_eventName);
    }

private:
    void Awake() override {
        if (!m_fsm) m_fsm = GetComponentInParent<StateMachine>();
        if (!m_fsm) Assert::LogError("SendFsmEventOnClick: Failed to find FSM. " + GetName(), this);

        if (const auto button = GetComponent<Button>()) {
            button->onClick.Add(this, &SendFsmEventOnClick::Send);
        } else if (const auto toggle = GetComponent<Toggle>()) {
            toggle->onValueChanged.Add(this, [this](bool on) {
                if (on) Send();
            });
        } else {
            Assert::LogError("SendFsmEventOnClick: No UI element to hook into. " + GetName(), this);
        }
    }
    void Send() {
        if (m_fsm) m_fsm->SendEvent(m_eventName);
    }

    Handle<StateMachine> m_fsm;  ///< By default the nearest above.
    std::string m_eventName = "ON_CLICK";
};
ENGINE_REGISTER(SendFsmEventOnClick);

class SwitchOffToggleGroupOnEnable final : public Component {
    void OnEnable() override {
        const Handle<ToggleGroup> group = GetComponent<ToggleGroup>();
        const ScopedValue allowed(group->allowSwitchOff, true);
        for (const Handle<Toggle>& toggle : GetComponentsInChildren<Toggle>(true)) {
            if (toggle && toggle->Group() == group) toggle->SetIsOn(false);
        }
    }
};
ENGINE_REGISTER(SwitchOffToggleGroupOnEnable);

/// Shows a highlight, clipped to an image's rounded rectangle, while its object is pressed.
class CreateMaskHighlightOnPress final : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    static void Describe(Type<CreateMaskHighlightOnPress>& type) {
        using Self = CreateMaskHighlightOnPress;
        type.Field("m_image", &Self::m_image)
            .Field("m_highlightSprite", &Self::m_highlightSprite)
            .Field("m_pressColour", &Self::m_pressColour);
    }

    void OnPointerDown(PointerEventData&) override {
        if (!m_mask) CreateHighlight();
        m_mask->SetActive(true);
        m_highlight->SetTint(m_pressColour);
    }
    void OnPointerUp(PointerEventData&) override {
        if (m_mask) m_mask->SetActive(false);
    }

private:
    static Handle<SceneObject> CreateCover(std::string name, const Handle<Transform>& parent) {
        const Handle<SceneObject> cover = SceneObject::Create<RectTransform>(std::move(name), parent);
        cover->GetComponent<RectTransform>()->Stretch();
        return cover;
    }

    void CreateHighlight() {
        m_mask = CreateCover("Mask", m_image->GetTransform());
        m_mask->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
        m_mask->AddComponent<RectMask>()->cornerRadius = m_image->Radius();
        m_highlight = CreateCover("Highlight", m_mask->GetTransform())->AddComponent<Image>();
        m_highlight->SetSprite(m_highlightSprite);
        m_highlight->SetRaycastTarget(false);
    }

    Handle<Image> m_image;
    Ref<Sprite> m_highlightSprite;
    Color m_pressColour = Color::White();
    Handle<SceneObject> m_mask;
    Handle<Image> m_highlight;
};
ENGINE_REGISTER(CreateMaskHighlightOnPress);

}  // namespace KW::Frontend
