/*
 * Rolls an opponent drive down by down until it scores, loses the ball, kicks or runs out of time.
 * One biased roll per down decides both the yards and whether the down is an interception or a
 * sack. The ending is returned with the final line and the seconds used, and the match state is
 * not touched.
 */
#include "game/match/rules/OpponentDrive.h"

#include "engine/core/Random.h"
#include "game/config/match/SimulationSettings.h"
#include "game/match/flow/Game.h"
#include "game/match/flow/ScriptHost.h"
#include "game/matchsetup/GameRandom.h"

namespace Brim {
namespace {

constexpr float INTERCEPTION_ROLL = 0.005f;
constexpr float SACK_ROLL = 0.02f;
// The upper ends are never reached.
constexpr int MIN_INTERCEPTION_RETURN_YDS = 10;
constexpr int MAX_INTERCEPTION_RETURN_YDS = 21;
constexpr int MIN_SACK_YDS = 1;
constexpr int MAX_SACK_YDS = 6;
constexpr int MAX_RUN_YDS = 30;

int GainFor(float roll) {
    Engine::Random& random = Engine::Random::Shared();
    if (roll < INTERCEPTION_ROLL) return -random.Range(MIN_INTERCEPTION_RETURN_YDS, MAX_INTERCEPTION_RETURN_YDS);
    if (roll < SACK_ROLL) return -random.Range(MIN_SACK_YDS, MAX_SACK_YDS);
    // Cubing makes long runs rare: a roll of 0.5 gives 3 yards, 0.9 gives 21, and rolls below
    // about 0.32 give none.
    return Engine::FloorToInt(roll * roll * roll * MAX_RUN_YDS);
}

bool GoesForFourthDown(int scrimmage, int toGo) { return toGo <= 2 && scrimmage <= -30; }

}  // namespace

float OpponentDrive::GenerateBiasedRandom(float defence) {
    // A defence of 0 gives a bias of 1, 0.5 gives 0 and 1 gives -1.
    return ScriptHost::BiasDraw(GameRandom::Value(), 1 - 2 * defence);
}

OpponentDrive OpponentDrive::Roll(int scrimmage, float timeRemaining, float defence,
                                  const SimulationSettings& settings) {
    float seconds = 0;
    bool wasSacked = false;
    const auto end = [&](eEnding ending) { return OpponentDrive{ending, scrimmage, seconds, wasSacked}; };

    for (int down = 0, toGo = Game::FIRST_DOWN_YDS; scrimmage > -Game::GOAL_LINE_YDS;) {
        if (down > Game::LAST_DOWN) return end(eEnding::FailedFourthDown);
        // Checked only between downs, so the last play may run over the time and still score.
        if (seconds >= timeRemaining) return end(eEnding::OutOfTime);
        if (down == Game::LAST_DOWN && !GoesForFourthDown(scrimmage, toGo)) return end(eEnding::FourthDownKick);

        const float roll = GenerateBiasedRandom(defence);
        // Losses stop one yard short of the opponent's own goal line, so a drive cannot end behind
        // it.
        const int gain = std::max(GainFor(roll), scrimmage - (Game::GOAL_LINE_YDS - 1));
        scrimmage -= gain;
        seconds += Engine::Random::Shared().Range(settings.m_downSecondsMin, settings.m_downSecondsMax);
        // Tested after the move, so the line and the seconds include the return.
        if (roll < INTERCEPTION_ROLL) return end(eEnding::Interception);

        wasSacked |= roll < SACK_ROLL;
        toGo -= gain;
        ++down;
        if (toGo <= 0) {
            down = 0;
            toGo = Game::FIRST_DOWN_YDS;
            // Only a sack since the last first down can explain a failed series.
            wasSacked = false;
        }
    }
    return end(eEnding::Touchdown);
}

}  // namespace Brim
