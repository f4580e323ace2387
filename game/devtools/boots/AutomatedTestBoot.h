#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/cards/league/BrimStructure.h"

namespace Brim {

/// Boots the game in a scene of a test's own, reaches the front end, skipping the lessons if a lesson's match comes
/// first, and starts a match between two random clubs; a subclass then drives it without a player, forever.
class AutomatedTestBoot : public Engine::Component {
protected:
    /// The match of StartMatch has kicked off.
    virtual Engine::Routine AfterKickOff() = 0;

    /// From the front end: a new match, through the mode select.
    Engine::Routine StartMatch();

private:
    void Start() override;
    Engine::Routine Run();

    BrimStructure::eTeam m_home{};
    BrimStructure::eTeam m_away{};
};

}  // namespace Brim
