#pragma once

#include <vector>

#include "framework/server/ServerGameParamsEntry.h"

namespace Brim {

/// The experience that each account level takes.
class LevelingParams : public KW::GameParams<LevelingParams> {
public:
    LevelingParams() : GameParams("leveling") {}

    void Serialise(KW::DictSerialiser& serialiser) override;

    /// Levels beyond the table take its last threshold. An empty table gives 0.
    int GetXpThreshold(int level) const;

    std::vector<int> m_xpThresholds{10, 40, 60, 80, 100, 130, 150};
};

}  // namespace Brim
