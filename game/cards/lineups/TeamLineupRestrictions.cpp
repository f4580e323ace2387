/*
 * Reads the two lineup rules of a section, the filter and the requirement, from a dictionary; when
 * the serialiser is writing, nothing happens. Both rules go through ReadRule, and the requirement
 * then adds an operator and a count. DetermineRequirementRange turns those two into a range on
 * each call, so it follows whatever was read last.
 */
#include "game/cards/lineups/TeamLineupRestrictions.h"

#include "framework/core/DictSerialiser.h"
#include "game/cards/filters/RosterFilter.h"

namespace Brim {
namespace {

/// What both rules have. An absent rule has no text, no filter and no search; a member absent from a rule that is
/// there keeps what it held.
void ReadRule(KW::DictReader& rule, bool present, std::string& text, Engine::Ref<RosterFilter>& filter,
              std::optional<MarketplaceConfig>& config) {
    text = present ? rule.Read("text", text) : "";
    // An absent rule goes in here too, which drops a filter left from an earlier read.
    if (!present || rule.HasKey("filter")) {
        const std::string json = rule.Read<std::string>("filter");
        filter = json.empty() ? nullptr : Engine::Make<RosterFilter>(json);
    }
    config = present ? std::optional(rule.Read<MarketplaceConfig>("mp_config")) : std::nullopt;
}

}  // namespace

void TeamLineupRestrictions::Serialise(KW::DictSerialiser& s) {
    if (s.IsWriting()) return;
    ReadFilter(s);
    ReadRequirement(s);
}

void TeamLineupRestrictions::ReadFilter(KW::DictSerialiser& s) {
    KW::DictReader rule(s.GetValue("filter"));
    ReadRule(rule, s.HasKey("filter"), m_filterText, RosterFilter, FilterMarketplaceConfig);
}

void TeamLineupRestrictions::ReadRequirement(KW::DictSerialiser& s) {
    const bool present = s.HasKey("requirement");
    KW::DictReader rule(s.GetValue("requirement"));
    ReadRule(rule, present, m_requirementText, RequirementFilter, RequirementMarketplaceConfig);
    // Without a requirement, both members return to their initial values, so no earlier count
    // survives a second read.
    m_requirementOperator = present ? rule.Read("op", m_requirementOperator) : eOperator::eq;
    m_requirementCount = present ? rule.Read("count", m_requirementCount) : 0;
}

RequirementRange TeamLineupRestrictions::DetermineRequirementRange() const {
    return RequirementRange::Of(m_requirementOperator, m_requirementCount);
}

}  // namespace Brim
