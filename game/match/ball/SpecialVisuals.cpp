/*
 * Maps a kind of special player to its group of settings in the client tweaks, which are looked up
 * afresh on each call.
 */
#include "game/match/ball/SpecialVisuals.h"

#include "game/config/client/ClientTweakParams.h"

namespace Brim {

SpecialPlayerVisuals VisualsOf(eSpecialPlayerType type) {
    const auto tweaks = ClientTweakParams::Instance();
    switch (type) {
        case eSpecialPlayerType::Luminous: return tweaks->m_luminousVisuals;
        case eSpecialPlayerType::SnowMen: return tweaks->m_snowMenVisuals;
        case eSpecialPlayerType::Orvane: return tweaks->m_orvaneVisuals;
        case eSpecialPlayerType::Legends: return tweaks->m_legendsVisuals;
        case eSpecialPlayerType::Signature: return tweaks->m_signatureVisuals;
        // A kind without a case of its own lands here too, with trail, footsteps and knockdown
        // off.
        default: return {.m_enableBallTrail = false, .m_enableFootsteps = false, .m_enableKnockdown = false};
    }
}

}  // namespace Brim
