#pragma once

#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace Brim {

class Player;

/// How a player fared in a catch decision, as a catcher or against one.
ENGINE_ENUM(eCatchEligibility, NotCatching, TooFar, InterceptFail, BehindCatcher, StatFail, Blocked, HardCatchFail,
            Valid, AlreadyTested);

/// The ways of reaching the ball, in the order in which they are tried.
ENGINE_ENUM(eCatchPass, Standard, Stretch, Dive);

/// One player's way to the ball.
struct CatchAttempt {
    Engine::Handle<Player> m_player;
    float m_distanceToCatch = 0;
    float m_distanceCovered = 0;
    eCatchEligibility m_eligibility = eCatchEligibility::NotCatching;
};

struct PlayerSnapShot : CatchAttempt {
    Engine::Vector3 m_position{0};
    Engine::Vector3 m_velocity{0};
    Engine::Vector3 m_forward{0};
    std::vector<CatchAttempt> m_interference;  ///< The opponents who were tried against him.
};

/// The record of one pass of a catch decision, for the developers' page.
struct CatchSnapShot {
    eCatchPass m_pass = eCatchPass::Standard;
    std::vector<PlayerSnapShot> m_players;
    Engine::Vector3 m_ballPos{0};
    Engine::Quaternion m_ballRot = Engine::NoRotation;
    Engine::Vector3 m_catchAreaPos{0};  ///< Where the catch area lay on the ground.
    float m_catchRadius = 0;
    float m_interferenceRadius = 0;
    float m_timeToArrive = 0;
    float m_timeToSwat = -1;  ///< Negative when it was not looked at.
};

}  // namespace Brim
