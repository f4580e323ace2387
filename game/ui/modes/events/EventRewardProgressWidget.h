#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace Brim {

/// Shows the player's climb through an event's reward tiers since they last looked: the score and rank run from the
/// values last seen to the current ones, with the progress towards the next better tier. Ranks are written from 1.
class EventRewardProgressWidget final : public Engine::Component {
public:
    static void Describe(Engine::Type<EventRewardProgressWidget>& type);

    /// Starts the climb now, or when the widget is next shown.
    void Init(const std::string& eventId);

    /// How many tiers lie between the two; a missing tier (-1) counts as one past the last.
    static int GetRewardTierDelta(int start, int target, int numTiers);

private:
    void OnEnable() override;
    Engine::Routine Animate();

    float m_animationDelay = 0.3f;  ///< Seconds before the first climb.
    std::string m_eventId;
    Engine::RoutineHandle m_animation;
};

}  // namespace Brim
