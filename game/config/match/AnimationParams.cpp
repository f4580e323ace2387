/*
 * Reads and writes the yardage thresholds for celebrations; by default a kick-off return needs 25
 * yards for a celebration and 50 for a big one.
 */
#include "game/config/match/AnimationParams.h"

namespace Brim {

KW_REGISTER_PARAMS(AnimationParams);

void AnimationParams::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("kick_off_celebrate_if_yards_gained", m_kickOffCelebrateIfYardsGained);
    serialiser.Serialise("kick_off_big_celebration_if_yards_gained", m_kickOffBigCelebrationIfYardsGained);
    serialiser.Serialise("big_celebration_if_yards_gained_after_first_down",
                         m_bigCelebrationIfYardsGainedAfterFirstDown);
}

}  // namespace Brim
