#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/BaseInputModule.h"
#include "engine/ui/events/EventSystem.h"

namespace KW::Frontend {

using namespace Engine;

/// An input module whose one pointer stays at the centre of a camera's picture. Any finger presses it, and turning
/// the camera drags it.
class CrosshairInputModule final : public BaseInputModule {
public:
    static void Describe(Type<CrosshairInputModule>& type) {
        using Self = CrosshairInputModule;
        type.Field("m_uiCamera", &Self::m_uiCamera)
            .Field("m_dragThreshold", &Self::m_dragThreshold)
            .Field("m_uiDebugText", &Self::m_uiDebugText)
            .Field("m_isActive", &Self::m_isActive);
    }

    void Process() override {
        if (!m_isActive || !m_uiCamera) return;
        SendUpdateEventToSelectedObject();
        const bool changed = std::exchange(m_isButtonPressed, Input::IsPrimaryHeld()) != Input::IsPrimaryHeld();
        Aim();
        if (changed) PressOrRelease();
        HandlePointerExitAndEnter(m_pointer, m_pointer.currentRaycast.object);
        ProcessDrag();
    }

    void DeactivateModule() override { CancelPress(m_pointer); }

private:
    static constexpr int DebugLines = 5;

    void Start() override {
        if (!m_uiCamera) return;
        m_isActive = true;
        m_pointer.position = glm::trunc(m_uiCamera->PixelRect().Size() / 2.0f);
        WriteDebug(Format("Camera center: {0}", m_pointer.position));
    }

    /// The pointer's delta is not on the screen: its x is the squared distance that the point aimed at has moved.
    void Aim() {
        m_pointer.used = false;
        m_pointer.currentRaycast = EventSystem::Raycast(m_pointer.position);
        const Transform& eye = *m_uiCamera->GetTransform();
        const Vector3 point = eye.Position() + Normalized(eye.Forward()) * m_pointer.currentRaycast.distance;
        m_pointer.delta = {SqrLength(point - std::exchange(m_lastRaycastHitPoint, point)), 0};
        if (m_pointer.currentRaycast.object) WriteDebug("Raycast hit " + m_pointer.currentRaycast.object->Name());
    }

    void PressOrRelease() {
        m_pressedDistance = 0;
        if (m_isButtonPressed) {
            Press(m_pointer);
        } else {
            Release(m_pointer);
        }
    }

    void ProcessDrag() {
        WriteDebug(NumberToString(SqrLength(m_pointer.delta)));
        if (SqrLength(m_pointer.delta) == 0 || !m_pointer.pointerDrag) return;
        if (!m_pointer.dragging) {
            m_pressedDistance += m_pointer.delta.x;
            if (m_pressedDistance <= m_dragThreshold) return;
            BeginDrag(m_pointer);
        }
        Drag(m_pointer);
    }

    void WriteDebug(std::string line) {
        if (!m_uiDebugText) return;
        m_debugStrings.insert(m_debugStrings.begin(), std::move(line));
        m_debugStrings.resize(DebugLines);
        m_uiDebugText->SetText(Join(m_debugStrings, "\n"));
    }

    Handle<Camera> m_uiCamera;
    float m_dragThreshold = 0.1f;  ///< In squared world units.
    Handle<Text> m_uiDebugText;
    bool m_isActive = true;

    std::vector<std::string> m_debugStrings;  ///< Newest first.
    PointerEventData m_pointer;
    bool m_isButtonPressed = false;
    float m_pressedDistance = 0;
    Vector3 m_lastRaycastHitPoint{0};
};
ENGINE_REGISTER(CrosshairInputModule);

}  // namespace KW::Frontend
