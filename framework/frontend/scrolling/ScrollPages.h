#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/events/EventHandlers.h"

namespace Engine {
class RectTransform;
class ScrollView;
}  // namespace Engine

namespace KW::Frontend {

/// Makes the horizontal scroll view on its object settle on one of the content's children, which are already laid out.
/// A page's number is its place among all the children.
class ScrollPages final : public Engine::Component, public Engine::IBeginDragHandler, public Engine::IEndDragHandler {
public:
    enum class eState { Idle, Dragging, Scrolling };

    static void Describe(Engine::Type<ScrollPages>& type);

    int GetClosestPage() const;
    void SetPage(int page);
    void ScrollToPage(int page, float time);
    bool IsScrolling() const { return m_state == eState::Scrolling; }
    int GetNumPages() const;
    float GetNormalisedPosition() const;

private:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnBeginDrag(Engine::PointerEventData&) override { m_state = eState::Dragging; }
    void OnEndDrag(Engine::PointerEventData& event) override;

    Engine::RectTransform& Content() const;
    float TargetOf(const Engine::Transform& page) const;
    void AimAt(const Engine::RectTransform& page, float speed);
    void MoveContentTo(float x) const;

    bool m_setToClosestOnEnable = true;
    float m_minSpeed = 0;
    Engine::Handle<Engine::ScrollView> m_scrollRect;
    eState m_state = eState::Idle;
    float m_targetX = 0;
    float m_speed = 0;
    float m_easeDistance = 0;
};

}  // namespace KW::Frontend
