#pragma once

#include <optional>
#include <string>

#include "engine/core/Handle.h"
#include "game/cards/lineups/RequirementOperator.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"

namespace Brim {

class RosterFilter;

/// The lineup rules of one section of the saga map. It is only ever read.
class TeamLineupRestrictions {
public:
    using eOperator = eRequirementOperator;

    void Serialise(KW::DictSerialiser& s);

    bool HasRosterFilter() const { return bool(RosterFilter); }
    bool HasRequirements() const { return bool(RequirementFilter); }
    RequirementRange DetermineRequirementRange() const;
    int RequirementCount() const { return m_requirementCount; }
    eOperator RequirementOperator() const { return m_requirementOperator; }

    /// Text keys.
    std::string FilterText() const { return "TEXT_LineupFilterText_" + m_filterText; }
    std::string RequirementText() const { return "TEXT_LineupRequirementText_" + m_requirementText; }

    Engine::Ref<Brim::RosterFilter> RosterFilter;       ///< The cards that may play; empty for all.
    Engine::Ref<Brim::RosterFilter> RequirementFilter;  ///< The cards that count as required.
    /// Searches for cards that meet each rule; none for a rule that the section lacks.
    std::optional<MarketplaceConfig> FilterMarketplaceConfig = MarketplaceConfig();
    std::optional<MarketplaceConfig> RequirementMarketplaceConfig = MarketplaceConfig();

private:
    void ReadFilter(KW::DictSerialiser& s);
    void ReadRequirement(KW::DictSerialiser& s);

    std::string m_filterText;
    std::string m_requirementText;
    int m_requirementCount = 0;
    eOperator m_requirementOperator = eOperator::eq;
};

}  // namespace Brim
