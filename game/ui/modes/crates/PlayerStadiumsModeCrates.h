#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// The crate slots screen: one dictionary a slot, filled from the server's crate list, with "FREE" for a slot that
/// holds none. While a crate unlocks, the server is asked to finish it once its time has come.
class PlayerStadiumsModeCrates final : public Engine::Component,
                                       public KW::Frontend::IScreenActivatedHandler,
                                       public KW::Frontend::IFocusHandler,
                                       public KW::Frontend::IScreenDisabledHandler {
public:
    /// The preference with the ids of the crates that the player has seen in the slots.
    static constexpr const char* SeenKey = "crates::seen";

    static void Describe(Engine::Type<PlayerStadiumsModeCrates>& type);

    void OnScreenActivated() override;
    void OnFocus(bool initial) override;
    void OnScreenDisabled() override;

    /// Asks the server whether a wait has run out, then redraws.
    void RefreshUI();

    /// While set, skipping the wait costs nothing and asks nothing: the lesson that shows how sets it.
    bool ForceSkipUnlockIsFree() const { return m_forceSkipUnlockIsFree; }
    void SetForceSkipUnlockIsFree(bool isFree);

private:
    /// Redraws from the player data without asking the server again: the server's own update calls this, and asking
    /// then would be answered by another update, without end.
    void RefreshSlots();
    void WriteSlot(KW::Frontend::UIDataDictionary& dd, int index) const;
    void RememberSeenCrates() const;
    Engine::Routine WaitForStadiums();
    Engine::Routine CheckWhenUnlocked(double finishTs);

    std::vector<Engine::Handle<KW::Frontend::UIDataDictionary>> m_crates_dd;
    bool m_forceSkipUnlockIsFree = false;
    Engine::RoutineHandle m_unlockCheck;
};

}  // namespace Brim
