/*
 * Puts a canvas, raycaster, event system and input module on one object, so that fake fingers can
 * reach whatever a test lays out on it. Each gesture method hands one event to Input and then
 * steps, so a press and its release land in separate frames.
 */
#include "tests/support/engine/PointerTest.h"

#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/StandaloneInputModule.h"

namespace Tests {

using namespace Engine;

PointerTest::PointerTest() {
    const Handle<SceneObject> canvas = SceneObject::Create<RectTransform>("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->GetOrAddComponent<GraphicRaycaster>();
    canvas->AddComponent<EventSystem>();
    canvas->AddComponent<StandaloneInputModule>();
    m_canvas = canvas->GetComponent<RectTransform>();
}

Handle<RectTransform> PointerTest::AddArea(std::string name, Rect area, const Handle<Transform>& parent) {
    const Handle<SceneObject> object =
        SceneObject::Create<RectTransform>(std::move(name), parent ? parent : Handle<Transform>(m_canvas));
    const Handle<RectTransform> rect = object->GetComponent<RectTransform>();
    // With both anchors on the parent's zero corner, the offsets are plain coordinates there: an
    // area from (10, 20) to (110, 70) is 100 by 50 whatever the parent's size.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetOffsets(area.Min(), area.Max());
    object->AddComponent<Image>()->SetRaycastTarget(true);
    return rect;
}

void PointerTest::Press(Vector2 point, int finger) {
    Input::PressFinger(finger, point);
    Step();
}

void PointerTest::Move(Vector2 point, int finger) {
    Input::MoveFinger(finger, point);
    Step();
}

void PointerTest::Release(Vector2 point, int finger) {
    Input::ReleaseFinger(finger, point);
    Step();
}

void PointerTest::Tap(Vector2 point) {
    // Goes through Press and Release with finger 0, and so takes two frames.
    Press(point);
    Release(point);
}

}  // namespace Tests
