#pragma once

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"

namespace Brim {

class BrimPlayerItem;

/// Counts the bonuses of the event being prepared that a card earns, and says whether the event's lineup still has
/// room for it to earn them.
class PlayerCardEventBonusPip final : public Engine::Component {
public:
    static void Describe(Engine::Type<PlayerCardEventBonusPip>& type);

    ENGINE_ENUM(eProgramPipState, EligibleOpenSpaces, EligibleAllFull, Off);

    /// Off outside an event's lineup, and on the main lineup's editor.
    void Init(const Engine::Ref<BrimPlayerItem>& player, bool show);
    eProgramPipState State() const { return m_state; }

private:
    void Show(int count, eProgramPipState state);

    eProgramPipState m_state = eProgramPipState::Off;
};

}  // namespace Brim
