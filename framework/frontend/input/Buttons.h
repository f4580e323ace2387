#pragma once

#include "engine/ui/controls/Button.h"

namespace KW::Frontend {

/// A button that also reports the press.
class PressButton final : public Engine::Button {
public:
    static void Describe(Engine::Type<PressButton>& type);

    void OnPointerDown(Engine::PointerEventData& event) override;

    Engine::Event<> m_onPress;
};

/// Fills while it is held and drains when it is not. Once full it triggers, and stays so until it is enabled again.
/// It writes "is_holding" and "fill" into its object's dictionary.
class HoldButton final : public Engine::Component,
                         public Engine::IPointerDownHandler,
                         public Engine::IPointerUpHandler {
public:
    static void Describe(Engine::Type<HoldButton>& type);

    void SetHold(bool hold);
    void SetFill(float fill);

    void OnPointerDown(Engine::PointerEventData&) override { SetHold(true); }
    void OnPointerUp(Engine::PointerEventData&) override { SetHold(false); }

    Engine::Event<> m_onTrigger;

private:
    void OnEnable() override;
    void Update() override;

    float m_holdTime = 2;      ///< Seconds to fill.
    float m_emptyTime = 0.5f;  ///< Seconds to drain.
    bool m_hold = false;
    float m_fill = 0;
};

}  // namespace KW::Frontend
