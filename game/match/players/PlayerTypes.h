#pragma once

#include <vector>

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"
#include "game/match/players/SpecialPlayerType.h"

namespace Brim {

class Player;
using PlayerHandle = Engine::Handle<Player>;
using PlayerList = std::vector<PlayerHandle>;

/// What a player is doing, step after step, until he is told otherwise.
ENGINE_ENUM(ePlan, None, Dive, StandUp, Jump, ReceiveSnap, FollowRoute, Block, Catch, SackQuarterback, Cover,
            HeadForDir, InterceptPlayer, InterceptGrab, PushAwayFrom, HoldPosition, FaceTarget, SupportKickReturner,
            PlaceBallForKicker, KickBall, FakeSack, PlannedCatch, TouchdownCelebration, TouchdownCelebrationSupport,
            FaceDir, GuardZone, BlockRoute, HeadForPos, FaceTargetNoCatch);

/// Every way of going to the ground. The animation controller holds these values.
ENGINE_ENUM(eDive, Tackle, Tackled, GrappleFail, Shockwave, PassRush, PowerMove, DiveWithBall, DiveCatch, BlockedDive,
            DiveCatchFumble, CelebrationDive, SwatDiveLeft, SwatDiveRight);

/// A fall that another player's special move has caused.
constexpr bool IsSpecialKnockDown(eDive dive) {
    return dive == eDive::Shockwave || dive == eDive::PassRush || dive == eDive::PowerMove;
}

/// How a blocker fights: he gives ground, stands, drives his man, or stands between him and a team-mate.
ENGINE_ENUM(eGrabPlan, Retreat, Hold, Push, HoldAndCover);

/// Fixes how well one receiver is covered, in place of chance.
struct CoverDifficultySettings {
    float m_rawDificulty = 0;
    float m_normalisedDifficulty = 0;
    float m_fakeOut = 0;    ///< The strength of his cuts.
    float m_direction = 0;  ///< The side on which he is covered, from 0 to 1.
    float m_lookahead = 0;  ///< Seconds.
    float m_distance = 0;   ///< Metres.
    float m_speedMultiplier = 0;
    float m_accelerationMultiplier = 0;
};

/// The developer pages' switches.
struct PlayerSwitches {
    static PlayerSwitches& Get();

    bool g_disableFriendlyTackles = false;  ///< No dive brings down one of ours.
    bool g_disableOpponentTackles = false;
    bool g_lockPlayerdirection = false;  ///< Everybody faces the way of the attack.
};

}  // namespace Brim
