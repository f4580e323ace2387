/*
 * Works out the mood of one player from the state that ended the play and, for a run or a stop,
 * from the figures that Game holds at that moment. The public function sorts the states and hands
 * them to helpers that mostly mirror the result: what pleases the player's team is Negative for
 * the other side. A few personal feats override the team's view.
 */
#include "game/match/figure/PostPlayMood.h"

#include "game/config/match/AnimationParams.h"
#include "game/match/ball/Ball.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"

namespace Brim {
namespace {

constexpr float LONG_CATCH_METRES = 25;
// Downs count from zero here, so the third is 2.
constexpr int THIRD_DOWN = 2;
/// The yard line from which a kick is still worth trying.
constexpr int KICKING_RANGE_YDS = 10;

eIdleType AfterSuccess(const Player& player, eIdleType joy) {
    return player.IsPlayerTeam() ? joy : eIdleType::Negative;
}

eIdleType AfterSetback(const Player& player) {
    return player.IsPlayerTeam() ? eIdleType::Negative : eIdleType::Positive;
}

// Whoever knocked the carrier down gets PositiveBig on either team; with no tackled carrier
// recorded, everyone falls back to the team's view.
eIdleType AfterStop(const Player& player, const Game& game) {
    const bool madeTheStop = game.TackledCarrier && game.TackledCarrier->KnockedDownSource.Get() == &player;
    return madeTheStop ? eIdleType::PositiveBig : AfterSetback(player);
}

eIdleType AfterRun(const Player& player, const Game& game, ePlayState playState) {
    const AnimationParams& params = *AnimationParams::Instance();
    const int gain = game.YardsImprovement();
    // Tested before the lesser threshold, as a return that beats both would otherwise stop at
    // Positive.
    if (game.IsKickOff() && gain > params.m_kickOffBigCelebrationIfYardsGained)
        return AfterSuccess(player, eIdleType::PositiveBig);
    if (game.IsKickOff() && gain > params.m_kickOffCelebrateIfYardsGained)
        return AfterSuccess(player, eIdleType::Positive);

    // The direction's sign makes a pass downfield positive either way: from z 10 to z -18 with
    // direction -1 gives 28, which passes the 25 metre test.
    const float passLength = (game.m_ball->CatchPos.z - game.m_ball->FromPos.z) * game.PlayDirection.z;
    if (game.BallCatcher.Get() == &player && passLength >= LONG_CATCH_METRES) return eIdleType::PositiveBig;
    // Yards left fall below zero once the gain goes past the first down marker.
    if (game.YardsLeft() < -params.m_bigCelebrationIfYardsGainedAfterFirstDown)
        return AfterSuccess(player, eIdleType::PositiveBig);
    if (game.YardsLeft() < 0) return AfterSuccess(player, eIdleType::Positive);
    // A tackle is settled here, so the checks below decide only for a play that went out of
    // bounds.
    if (playState == ePlayState::Tackled) return AfterStop(player, game);

    const bool mustPunt = game.Down() == THIRD_DOWN && game.ScrimmageYards() < KICKING_RANGE_YDS;
    if (mustPunt || gain < 0 || game.Down() == Game::LAST_DOWN) return AfterSetback(player);
    return player.SuccessfulJuke ? eIdleType::PositiveBig : eIdleType::Neutral;
}

}  // namespace

std::optional<eIdleType> TryGetPostPlayIdleStateType(const Player& player, ePlayState playState) {
    using enum ePlayState;
    switch (playState) {
        case Touchdown:
        case OnePointConversionSuccess:
        case TwoPointConversionSuccess:
        case FieldGoalSuccess:
        case OvertimeSuccess: return AfterSuccess(player, eIdleType::PositiveBig);
        case InterceptionEndOfPlay: return player.HasBall ? eIdleType::PositiveBig : AfterSetback(player);
        case Incomplete:
        case Sacked:
        case OnePointConversionFail:
        case TwoPointConversionFail:
        case FieldGoalFail:
        case InterceptionTouchdown:
        case Safety: return AfterStop(player, *Game::Instance());
        case Tackled:
        case OutOfBounds: return AfterRun(player, *Game::Instance(), playState);
        default: return std::nullopt;
    }
}

}  // namespace Brim
