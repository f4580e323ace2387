#pragma once

namespace Brim {

struct SimulationSettings;

/// The course of a simulated drive, rolled down by down. The opponent attacks towards yard line -50.
struct OpponentDrive {
    enum class eEnding { Touchdown, Interception, FailedFourthDown, OutOfTime, FourthDownKick };

    /// `defence` is the player's defence against the opponent's offence, from 0, outclassed, to 1.
    static OpponentDrive Roll(int scrimmage, float timeRemaining, float defence, const SimulationSettings& settings);
    /// From 0 to 1, leaning towards 1 against a weak defence and towards 0 against a strong one.
    static float GenerateBiasedRandom(float defence);

    eEnding ending = eEnding::Touchdown;
    int scrimmage = 0;
    float seconds = 0;
    bool wasSacked = false;  ///< Since the last first down.
};

}  // namespace Brim
