#pragma once

#include <map>

#include "engine/ui/events/BaseInputModule.h"

namespace Engine {

struct Touch;

/// The usual input module: every finger is a pointer, the wheel scrolls, and keys go to the selected object.
class StandaloneInputModule : public BaseInputModule {
public:
    void Process() override;
    /// Cancels every press, so that a drag in progress gets its end-drag, and clears the selection.
    void DeactivateModule() override;

protected:
    /// Handles Input::Touches, and returns whether there were any.
    virtual bool ProcessTouchEvents();

    /// The touch's record, made on first use, with this frame's position and raycast.
    PointerEventData& GetTouchPointerData(const Touch& touch);
    /// Presses, moves, drags or releases as the touch's phase says. A release forgets the record.
    void ProcessTouch(const Touch& touch, PointerEventData& pointer);
    /// Forgets a record, cancelling its press if it has one.
    void RemovePointerData(int pointerId);

private:
    /// Those whose release was missed, or cannot arrive since the focus has gone.
    void CancelLostPointers();
    void ProcessDrag(PointerEventData& pointer);
    void ProcessWheel();
    bool SendMoveEventToSelectedObject();
    void SendSubmitEventToSelectedObject();

    std::map<int, PointerEventData> m_pointers;
};

}  // namespace Engine
