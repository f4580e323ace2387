#pragma once

#include "engine/scene/Component.h"

namespace Brim {

class BrimItem;
class TeamLineup;

/// Marks a card that the event being prepared requires: "Green" while the lineup has room for it, "Red" when taking
/// it, or keeping it, would pass the event's maximum, and "Grey" when the lineup already holds enough required cards.
class PlayerCardRequirementsPip final : public Engine::Component {
public:
    static void Describe(Engine::Type<PlayerCardRequirementsPip>& type);

    void RefreshPip(const Engine::Ref<BrimItem>& player, bool show);
    /// The lineup being edited, else the event's own. Null, with an error logged, outside an event.
    Engine::Ref<TeamLineup> GetTeamLineup() const;
    bool IsShowing() const { return m_isShowing; }

private:
    bool ShouldShow() const;
    const char* RequirementState() const;

    Engine::Ref<BrimItem> m_player;
    bool m_isShowing = false;
};

}  // namespace Brim
