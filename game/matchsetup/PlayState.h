#pragma once

#include "engine/core/Enum.h"

namespace Brim {

/// Where the match stands. Rules scripts and match logs hold these values, so new ones go at the end.
ENGINE_ENUM(ePlayState, None, Prep, Snap, Thrown, Runner, Touchdown, Tackled, Intercept, Incomplete, Sacked,
            OutOfBounds, ConversionChoice, FieldGoal4thDownChoice, Punt4thDownChoice, GoalPrep, GoalSnap, GoalKicked,
            OnePointConversionSuccess, OnePointConversionFail, TwoPointConversionSuccess, TwoPointConversionFail,
            FieldGoalSuccess, FieldGoalFail, KickOffPrep, KickOffKicked, KickOffRunner, SimulationKickoff,
            SimulationOpponentPossession, SimulationTouchdown, SimulationHandover, SimulationOnePointConversion,
            SimulationTwoPointConversion, SimulationOnePointConversionSuccess, SimulationOnePointConversionFail,
            SimulationTwoPointConversionSuccess, SimulationTwoPointConversionFail, EndOfQuarter, EndOfPlay,
            InterceptionTouchdown, InterceptionEndOfPlay, Safety, OvertimeSuccess, SimulationKickoffReturn,
            SimulationPunt, SimulationFieldGoal, SimulationFieldGoalSuccess, SimulationFieldGoalFail,
            FieldGoalOrPunt4thDownChoice, SimulationPlayerPunt, Timeout, SimulationKickoffCatch, SimulationInterception,
            DefenceTestIntro, DefenceTest, DefenceTestOutro, SimulationRunDownClock, EndOfGame);

/// Whether someone is running with the ball in the open.
constexpr bool IsRunnerState(ePlayState state) {
    return state == ePlayState::Runner || state == ePlayState::Intercept || state == ePlayState::KickOffRunner;
}

/// Whether the ball is in play.
constexpr bool IsLiveState(ePlayState state) {
    using enum ePlayState;
    return IsRunnerState(state) || state == Snap || state == Thrown || state == GoalSnap || state == GoalKicked ||
           state == KickOffKicked;
}

}  // namespace Brim
