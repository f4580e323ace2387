#pragma once

#include <map>
#include <string>

#include "engine/scene/Component.h"

namespace Brim {

class BrimPlayerItem;

/// One card of a TeamLineupWidget.
class TeamLineupPlayerWidget final : public Engine::Component {
public:
    void Init(const BrimPlayerItem& card, bool shadow);
};

/// A picture of a lineup. Its children are named after their positions, such as "qb_0".
class TeamLineupWidget final : public Engine::Component {
public:
    /// Does nothing for a position that the picture lacks.
    void SetPlayer(const std::string& positionId, const BrimPlayerItem& card, bool shadow);

private:
    void Awake() override;

    std::map<std::string, Engine::Handle<TeamLineupPlayerWidget>> m_players;
};

}  // namespace Brim
