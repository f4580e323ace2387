#pragma once

#include "framework/server/ServerGameParamsEntry.h"

namespace Brim {

/// The gains, in yards, that the players think worth celebrating.
class AnimationParams : public KW::GameParams<AnimationParams> {
public:
    AnimationParams() : GameParams("animation") {}

    void Serialise(KW::DictSerialiser& serialiser) override;

    int m_kickOffCelebrateIfYardsGained = 25;
    int m_kickOffBigCelebrationIfYardsGained = 50;
    int m_bigCelebrationIfYardsGainedAfterFirstDown = 25;
};

}  // namespace Brim
