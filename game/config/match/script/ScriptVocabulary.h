#pragma once

#include <span>

#include "engine/core/Enum.h"

namespace Brim {

ENGINE_ENUM(eScriptComparison, Equal, NotEqual, LessThan, LessThanOrEqual, GreaterThanOrEqual, GreaterThan);

/// What an action expects of an operand. A script's own variables are Float, String or FloatList.
ENGINE_ENUM(eScriptVariableType, None, Float, Bool, String, FloatVariable, Curve, FlowEvent, FloatList, StringVariable,
            FloatListVariable, StringCast, AnyVariable, FirstVariableType);

/// What an operand reads: a fact of the match, Custom for one of the script's variables, or None for a literal.
ENGINE_ENUM(eScriptVariable, None, PlayerScore, OpponentScore, Quarter, Down, TimeRemaining, ScrimmageYards,
            YardsRemaining, PlayState, IsClockStopped, IsOvertime, IsConversion, IsKickOff, ScoreDelta,
            ReceivedInitialKickoff, TimeoutsRemaining, TimeoutRequested, IsSimulationActive, SimulationState,
            IsOutOfBoundsX, BallYards, IsKnockedDown, IsOutOfBoundsZ, YardsImprovement, HasBallHitGround, IsRealtime,
            IsBallholderFriendly, UnbankedPlayerPoints, ScoreLineYards, Custom, UnbankedOpponentPoints, YardsToEndzone,
            BallHolderRole, IsRunningPlay, LastPlayState, CanClickThroughState, CanAutoProgressState, Realtime,
            TimeInState, WasCatchBlocked, QuarterDuration, HasForfeited, ClockCountsDown, TimeElapsed);

ENGINE_ENUM(eScriptAction, None, Set, Increment, Decrement, ChangeState, Stop, SetupDown, SetupGoal, SetupKickoff,
            StartSimulation, LogError, Comment, FlipPlayDirection, NextSimulationState, TriggerCustomEvent,
            RestoreLastPlayState, TouchdownCelebration, UpdateScrimmageToBall, ApplyOffensivePlay, ApplyDefensivePlay,
            BankPoints, RefreshUi, AddUnbankedPoints, WipePoints, PointsBreak, Multiply, Divide, Max, Min,
            StartAiPlayer, GenerateBiasedRandom, SampleCurve, Round, Random, TriggerFallbackFlow, Break, EndDown,
            ApplyGameplayMods, FocusBallHolder, FocusFriendlyRole, FocusOpponentRole, FocusNoPlayer, Floor, Ceil,
            SetHudString, SetHudFloat, StartDrive, EndDrive, FocusTackler, FocusCatchBlocker, UpdateCrashDataInt,
            UpdateCrashDataFloat, UpdateCrashDataString, GetListAtIndex, SetListAtIndex, GetListSize, ClampToValidIndex,
            WrapAroundListSize, SetResultsString, SetResultsFloat, NetSyncVariable, Log, LogWarning, SetPauseString,
            SetPauseFloat, GetDifficultyBias);

inline constexpr size_t kMaxScriptOperands = 3;

/// The operands that an action takes, in order.
std::span<const eScriptVariableType> OperandTypes(eScriptAction action);

/// These read as numbers, and are compared with the names of play states.
constexpr bool HoldsPlayState(eScriptVariable variable) {
    using enum eScriptVariable;
    return variable == PlayState || variable == SimulationState || variable == LastPlayState;
}

}  // namespace Brim
