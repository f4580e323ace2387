/*
 * Finds card definitions in the library and turns them into dictionaries. FindDefinition looks up
 * one id, and AthleteDefinitions gathers those that pass a filter, from which PickAmong can draw.
 * MakeCard copies a definition's data and has SetCardLevel work out the power, and ClubDefinition
 * builds a club's starters that way.
 */
#include "localserver/cards/CardMaker.h"

#include <algorithm>

#include "framework/core/ListExtensions.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/league/BrimTeamDefinition.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "localserver/Refusal.h"

namespace Brim::LocalServer {

namespace {

bool IsAthlete(const BrimItem& definition) { return BrimStructure::IsClub(definition.m_team); }

}  // namespace

Engine::Ref<BrimItem> FindDefinition(const std::string& defId) {
    Engine::Ref<BrimItem> definition = BrimPlayerDefinitionLibrary::Instance()->GetDefinition(defId);
    if (!definition) Reject("There is no card \"" + defId + "\"");
    return definition;
}

Engine::Ref<BrimItem> FindStarter(BrimStructure::eTeam club, const std::string& position) {
    return FindDefinition(Engine::EnumName(club) + "_" + position);
}

Engine::Ref<BrimItem> PickDefinition(Engine::Random& random, Engine::FunctionRef<bool(const BrimItem&)> filter) {
    return PickAmong(random, AthleteDefinitions(filter));
}

std::vector<Engine::Ref<BrimItem>> AthleteDefinitions(Engine::FunctionRef<bool(const BrimItem&)> filter) {
    return BrimPlayerDefinitionLibrary::Instance()->GetDefinitions(
        [&](const BrimItem& definition) { return IsAthlete(definition) && filter(definition); });
}

Engine::Ref<BrimItem> PickAmong(Engine::Random& random, const std::vector<Engine::Ref<BrimItem>>& candidates) {
    // Refused before the draw, so a failed pick takes no number from the generator.
    if (candidates.empty()) Reject("No card fits");
    return KW::ListExtensions::GetRandomElement(candidates, random.NextFloat());
}

Dictionary MakeCard(const std::string& defId, const std::string& id, int level) {
    const Engine::Ref<BrimItem> definition = FindDefinition(defId);
    // A deep copy, as the changes below would otherwise reach the definition that the library
    // shares.
    const Dictionary card = Value(definition->Data).DeepCopy().AsDictionary();
    card.Set("id", id);
    // A blueprint keeps its definition's data, with no level or power worked out.
    if (!definition->m_isBlueprint) SetCardLevel(card, level);
    return card;
}

void SetCardLevel(const Dictionary& card, int level) {
    // The level goes in first because the item is read from the card. The item's own level is then
    // written back, so that the card's level is the one its power was worked out for. A level of
    // -3 goes in as 0.
    card.Set("level", std::max(level, 0));
    const auto item = KW::DictSerialiser::GenericRead<Engine::Ref<BrimPlayerItem>>(card);
    const UpgradePlayerParams::Power power = UpgradePlayerParams::Instance()->CalculatePower(*item, item->m_level);
    card.Set("level", item->m_level);
    card.Set("upgraded_power", power.upgraded);
    card.Set("morph_power", power.boost);
}

Dictionary ClubDefinition(BrimStructure::eTeam club) {
    BrimTeamDefinition::PositionIds positions = BrimTeamDefinition::ALL_POSITIONS;
    // Lowest minimum power first, and the progression list keeps this order. The sort works on a
    // copy, so ALL_POSITIONS stays as it was.
    KW::ListExtensions::SortAscending(
        positions, [&](const std::string& position) { return FindStarter(club, position)->m_minPower; });

    const Dictionary players;
    const List progression;
    for (const std::string& position : positions) {
        const std::string defId = FindStarter(club, position)->m_defId;
        // A starter's card takes its definition's id as its own.
        players.Set(defId, MakeCard(defId, defId));
        progression.Add(Dictionary{{"id", defId}, {"position", position}});
    }
    return {{"players", players}, {"progression", progression}};
}

}  // namespace Brim::LocalServer
