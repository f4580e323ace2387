/*
 * Feeds the frame's touches to the base module's touch handling, but holds each finger after the
 * first in the list to objects that carry UIEnableMultitouchEvents. A refused finger is remembered
 * by id, so its later touches are dropped without another look at what it presses.
 */
#include "framework/frontend/input/FEInputModule.h"

#include "engine/core/Type.h"
#include "engine/platform/Input.h"

namespace KW::Frontend {

using namespace Engine;

ENGINE_REGISTER(UIEnableMultitouchEvents);
ENGINE_REGISTER(FEInputModule);

void FEInputModule::Describe(Type<FEInputModule>& type) {
    type.Base<StandaloneInputModule>().Field("m_enableMultitouchControl", &FEInputModule::m_enableMultitouchControl);
}

bool FEInputModule::ProcessTouchEvents() {
    const std::vector<Touch>& touches = Input::Touches();
    for (const Touch& touch : touches) {
        // An ignored finger may have become the first before it lifted, and its id is used again.
        if (touch.phase == eTouchPhase::Began) m_ignoredMultiTouches.erase(touch.fingerId);
        if (m_enableMultitouchControl && &touch != &touches.front()) {
            ProcessMultitouchControlledTouchEvents(touch);
        } else {
            ProcessTouch(touch, GetTouchPointerData(touch));
        }
    }
    return !touches.empty();
}

void FEInputModule::ProcessMultitouchControlledTouchEvents(const Touch& touch) {
    if (!m_ignoredMultiTouches.contains(touch.fingerId)) {
        PointerEventData& pointer = GetTouchPointerData(touch);
        // A touch that has just begun has no press recorded yet, so the object under it decides.
        // Later the pressed object does, so a drag may leave a marked object and go on.
        const RaycastResult& pressed =
            touch.phase == eTouchPhase::Began ? pointer.currentRaycast : pointer.pressRaycast;
        if (pressed.object && pressed.object->GetComponent<UIEnableMultitouchEvents>()) {
            return ProcessTouch(touch, pointer);
        }
        m_ignoredMultiTouches.insert(touch.fingerId);
    }
    // Drops the data that GetTouchPointerData made for a refused finger.
    RemovePointerData(touch.fingerId);
}

}  // namespace KW::Frontend
