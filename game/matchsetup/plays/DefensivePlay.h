#pragma once

#include "game/matchsetup/plays/BasePlay.h"

namespace Brim {

ENGINE_ENUM(eDefensivePlayType, Standard, FieldGoal, KickOff, Tutorial);
ENGINE_ENUM(ePlayStrategy, Blitz, ManCoverage, ZoneCoverage, Press);

/// A defender's job.
class DefensivePlayerPlay : public BasePlayerPlay {
public:
    ePlayStrategy m_strategy = ePlayStrategy::Blitz;
    std::vector<Engine::Vector3> m_route{Engine::Vector3(0)};  ///< The centre of his zone, or his path.
    float m_zoneWidth = 2;
    float m_zoneHeight = 2;
    std::string m_markedPosition;  ///< The attacker whom he covers man to man.
    bool m_stayBehindScrimmage = false;
    bool m_stayInZone = false;
};

class DefensivePlay : public BasePlay<DefensivePlayerPlay> {
public:
    eDefensivePlayType m_type = eDefensivePlayType::Standard;
};

}  // namespace Brim
