#pragma once

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"

namespace Engine {
class RectTransform;
class ScrollView;
}  // namespace Engine

namespace Brim {

/// Brings a child of a scroll view's content into the middle, at once or in a glide that a drag interrupts.
class ScrollRectUtility final : public Engine::Component {
public:
    static void Describe(Engine::Type<ScrollRectUtility>& type);

    void SnapToElement(const Engine::Handle<Engine::SceneObject>& target);
    void ScrollToElement(const Engine::Handle<Engine::SceneObject>& target);

private:
    void Awake() override;
    Engine::Routine Glide(Engine::Handle<Engine::SceneObject> target);
    Engine::Vector2 GoalFor(const Engine::SceneObject& target) const;

    Engine::Handle<Engine::ScrollView> m_scrollRect;  ///< By default, the one on this object.
    Engine::Curve m_animationCurve = Engine::Curve::EaseInOut(0, 0, 1, 1);
    float m_speed = 1500;  ///< Units a second, horizontally.
    float m_maxScrollTime = 3;
    Engine::RoutineHandle m_scrollRoutine;
};

}  // namespace Brim
