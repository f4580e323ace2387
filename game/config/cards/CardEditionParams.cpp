/*
 * Reads the card editions, variants and periods from game data, and finds editions by number or by
 * whether the roster can be filtered by them.
 */
#include "game/config/cards/CardEditionParams.h"

#include <algorithm>

namespace Brim {

KW_REGISTER_PARAMS(CardEditionParams);

void CardEditionParams::CardEditionDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("edition_num", m_editionNum);
    serialiser.Serialise("edition_name", m_name);
    serialiser.Serialise("roster_filtering_enabled", m_isRosterFilterable);
    serialiser.Serialise("season", m_season);
}

void CardEditionParams::CardVariantDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("variant_name", m_name);
}

void CardEditionParams::CardPeriodDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("period_name", m_name);
    serialiser.Serialise("grouping", m_grouping);
}

void CardEditionParams::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("editions", m_cardEditions);
    serialiser.Serialise("variants", m_cardVariants);
    serialiser.Serialise("periods", m_cardPeriods);
}

const CardEditionParams::CardEditionDefinition* CardEditionParams::GetDefinition(int editionNum) const {
    // Searches in list order, so if two editions share a number the first one is returned.
    const auto found = std::ranges::find(m_cardEditions, editionNum, &CardEditionDefinition::m_editionNum);
    // The pointer leads into m_cardEditions itself, so it must not be kept across another read of
    // these params, which may move or replace the entries.
    return found == m_cardEditions.end() ? nullptr : &*found;
}

std::vector<CardEditionParams::CardEditionDefinition> CardEditionParams::GetRosterFilterableEditions() const {
    std::vector<CardEditionDefinition> editions;
    // Copies the flagged editions in list order, so the result stays valid after a later read; it
    // is empty when none is flagged.
    std::ranges::copy_if(m_cardEditions, std::back_inserter(editions), &CardEditionDefinition::m_isRosterFilterable);
    return editions;
}

}  // namespace Brim
