// Components that pass the interface's events on to another object, swallow them, or turn them into authored calls.

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/events/UiEvents.h"

namespace KW::Frontend {

using namespace Engine;

class EventForwarder : public Component {
public:
    static void Describe(Type<EventForwarder>& type) { type.Field("m_target", &EventForwarder::m_target); }

protected:
    template <class Interface, class Data>
    void Forward(void (Interface::*handler)(Data&), Data& event, bool wanted = true) const {
        if (wanted) UiEvents::Send(m_target, handler, event);
    }
    /// To the nearest handler at or above the target.
    template <class Interface, class Data>
    void ForwardUp(void (Interface::*handler)(Data&), Data& event, bool wanted) const {
        if (wanted) UiEvents::SendUp(m_target, handler, event);
    }

private:
    Handle<SceneObject> m_target;
};

class UIForwardPressEvents final : public EventForwarder,
                                   public IPointerDownHandler,
                                   public IPointerUpHandler,
                                   public IPointerClickHandler {
public:
    static void Describe(Type<UIForwardPressEvents>& type) {
        type.Base<EventForwarder>()
            .Field("m_pointerDown", &UIForwardPressEvents::m_pointerDown)
            .Field("m_pointerUp", &UIForwardPressEvents::m_pointerUp)
            .Field("m_pointerClick", &UIForwardPressEvents::m_pointerClick);
    }

    void OnPointerDown(PointerEventData& event) override {
        Forward(&IPointerDownHandler::OnPointerDown, event, m_pointerDown);
    }
    void OnPointerUp(PointerEventData& event) override { Forward(&IPointerUpHandler::OnPointerUp, event, m_pointerUp); }
    void OnPointerClick(PointerEventData& event) override {
        Forward(&IPointerClickHandler::OnPointerClick, event, m_pointerClick);
    }

private:
    bool m_pointerDown = false;
    bool m_pointerUp = false;
    bool m_pointerClick = false;
};
ENGINE_REGISTER(UIForwardPressEvents);

class UIForwardDragEvents final : public EventForwarder,
                                  public IInitializePotentialDragHandler,
                                  public IBeginDragHandler,
                                  public IDragHandler,
                                  public IEndDragHandler {
public:
    void OnInitializePotentialDrag(PointerEventData& event) override {
        Forward(&IInitializePotentialDragHandler::OnInitializePotentialDrag, event);
    }
    void OnBeginDrag(PointerEventData& event) override { Forward(&IBeginDragHandler::OnBeginDrag, event); }
    void OnDrag(PointerEventData& event) override { Forward(&IDragHandler::OnDrag, event); }
    void OnEndDrag(PointerEventData& event) override { Forward(&IEndDragHandler::OnEndDrag, event); }
};
ENGINE_REGISTER(UIForwardDragEvents);

class UIForwardOtherEvents final : public EventForwarder,
                                   public IPointerEnterHandler,
                                   public IPointerExitHandler,
                                   public ISubmitHandler,
                                   public ICancelHandler,
                                   public IScrollHandler,
                                   public ISelectHandler,
                                   public IDeselectHandler,
                                   public IUpdateSelectedHandler,
                                   public IMoveHandler,
                                   public IDropHandler {
public:
    static void Describe(Type<UIForwardOtherEvents>& type) {
        using Self = UIForwardOtherEvents;
        type.Base<EventForwarder>()
            .Field("m_pointerEnterExit", &Self::m_pointerEnterExit)
            .Field("m_submit", &Self::m_submit)
            .Field("m_cancel", &Self::m_cancel)
            .Field("m_scroll", &Self::m_scroll)
            .Field("m_selectAndDeselect", &Self::m_selectAndDeselect)
            .Field("m_updateSelected", &Self::m_updateSelected)
            .Field("m_axisMove", &Self::m_axisMove)
            .Field("m_drop", &Self::m_drop);
    }

    void OnPointerEnter(PointerEventData& event) override {
        Forward(&IPointerEnterHandler::OnPointerEnter, event, m_pointerEnterExit);
    }
    void OnPointerExit(PointerEventData& event) override {
        ForwardUp(&IPointerExitHandler::OnPointerExit, event, m_pointerEnterExit);
    }
    void OnSubmit(BaseEventData& event) override { Forward(&ISubmitHandler::OnSubmit, event, m_submit); }
    void OnCancel(BaseEventData& event) override { Forward(&ICancelHandler::OnCancel, event, m_cancel); }
    void OnScroll(PointerEventData& event) override { ForwardUp(&IScrollHandler::OnScroll, event, m_scroll); }
    void OnSelect(BaseEventData& event) override { Forward(&ISelectHandler::OnSelect, event, m_selectAndDeselect); }
    void OnDeselect(BaseEventData& event) override {
        Forward(&IDeselectHandler::OnDeselect, event, m_selectAndDeselect);
    }
    void OnUpdateSelected(BaseEventData& event) override {
        Forward(&IUpdateSelectedHandler::OnUpdateSelected, event, m_updateSelected);
    }
    void OnMove(AxisEventData& event) override { Forward(&IMoveHandler::OnMove, event, m_axisMove); }
    void OnDrop(PointerEventData& event) override { ForwardUp(&IDropHandler::OnDrop, event, m_drop); }

private:
    bool m_pointerEnterExit = false;
    bool m_submit = false;
    bool m_cancel = false;
    bool m_scroll = false;
    bool m_selectAndDeselect = false;
    bool m_updateSelected = false;
    bool m_axisMove = false;
    bool m_drop = false;
};
ENGINE_REGISTER(UIForwardOtherEvents);

/// Takes drags, so that they do not reach a scroll view above it.
class UIBlockDragEvents final : public Component, public IDragHandler {
public:
    void OnDrag(PointerEventData&) override {}
};
ENGINE_REGISTER(UIBlockDragEvents);

/// Makes a drag on its object scroll another view, as the wheel would.
class DragOtherScrollRect final : public Component,
                                  public IInitializePotentialDragHandler,
                                  public IBeginDragHandler,
                                  public IDragHandler,
                                  public IEndDragHandler {
public:
    static void Describe(Type<DragOtherScrollRect>& type) {
        type.Field("m_scroll", &DragOtherScrollRect::m_scroll).Requires<RectTransform>();
    }

    void OnInitializePotentialDrag(PointerEventData& event) override {
        UiEvents::Send(Target(), &IInitializePotentialDragHandler::OnInitializePotentialDrag, event);
    }
    void OnBeginDrag(PointerEventData& event) override {
        UiEvents::Send(Target(), &IBeginDragHandler::OnBeginDrag, event);
        m_pointerStartPos = LocalPointer(event).value_or(Vector2(0));
    }
    void OnDrag(PointerEventData& event) override {
        const std::optional<Vector2> point = LocalPointer(event);
        if (!point || !m_scroll || !m_scroll->IsActive()) return;
        PointerEventData scroll;
        scroll.scrollDelta = *point - std::exchange(m_pointerStartPos, *point);
        UiEvents::Send(Target(), &IScrollHandler::OnScroll, scroll);
    }
    void OnEndDrag(PointerEventData& event) override { UiEvents::Send(Target(), &IEndDragHandler::OnEndDrag, event); }

private:
    Handle<SceneObject> Target() const { return m_scroll ? m_scroll->GetSceneObject() : nullptr; }
    std::optional<Vector2> LocalPointer(const PointerEventData& event) const {
        return GetComponent<RectTransform>()->ScreenPointToLocal(event.position, event.PressCamera());
    }

    Handle<ScrollView> m_scroll;  ///< A unit of drag counts as a notch, so give it a scrollSensitivity of 1.
    Vector2 m_pointerStartPos{0};
};
ENGINE_REGISTER(DragOtherScrollRect);

/// The base of the components that raise an authored event for one kind of pointer event.
template <class... Args>
class PointerEventRelay : public Component {
public:
    static void Describe(Type<PointerEventRelay>& type) { type.Field("m_target", &PointerEventRelay::m_target); }

protected:
    Event<Args...> m_target;
};

class UIBeginDragEvent final : public PointerEventRelay<PointerEventData>, public IBeginDragHandler {
public:
    void OnBeginDrag(PointerEventData& event) override { m_target.Raise(event); }
};
ENGINE_REGISTER(UIBeginDragEvent);

class UIEndDragEvent final : public PointerEventRelay<PointerEventData>, public IEndDragHandler {
public:
    void OnEndDrag(PointerEventData& event) override { m_target.Raise(event); }
};
ENGINE_REGISTER(UIEndDragEvent);

class UIPointerDownEvent final : public PointerEventRelay<>, public IPointerDownHandler {
public:
    void OnPointerDown(PointerEventData&) override { m_target.Raise(); }
};
ENGINE_REGISTER(UIPointerDownEvent);

class UIPointerUpEvent final : public PointerEventRelay<>, public IPointerUpHandler {
public:
    void OnPointerUp(PointerEventData&) override { m_target.Raise(); }
};
ENGINE_REGISTER(UIPointerUpEvent);

}  // namespace KW::Frontend
