/*
 * Values one training ingredient in points and finds out what else a card is used for. A card
 * gives its full value from the start, while a resource starts at nothing and is then adjusted by
 * unit count or by the points required; TrainingParams does the conversion both ways. The
 * questions about a card read the player's lineups, synergies and events, and the entry keeps the
 * combined answer after it is first asked.
 */
#include "game/playerdata/training/TrainPlayerWidgetData.h"

#include <algorithm>
#include <numeric>

#include "game/cards/items/BrimPlayerItem.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/team/SynergyData.h"

namespace Brim {

using Engine::Ref;

namespace {

constexpr const char* kUnimportant = "Unimportant";

}  // namespace

TrainPlayerWidgetData::TrainPlayerWidgetData(const Ref<BrimItem>& trainingItem, Ref<BrimItem> item, eTrainingType type)
    : m_playerItem(std::move(item)), m_trainingType(type) {
    // Reads m_playerItem because `item` has already been moved from.
    XpContribution = m_maxXpContribution = TrainingParams::Instance()->ConvertToXP(*m_playerItem, trainingItem, type);
}

TrainPlayerWidgetData::TrainPlayerWidgetData(eResourceType resource, eTrainingType type)
    : MaxResourceCount(PlayerData::GetResources()->GetResource(resource)), m_resource(resource), m_trainingType(type) {
    // This is the value of the whole stock; XpContribution stays 0 until a count is set.
    m_maxXpContribution = TrainingParams::Instance()->ConvertToXP(resource, MaxResourceCount, type);
}

std::string TrainPlayerWidgetData::Key() const {
    return m_playerItem ? m_playerItem->m_id : Engine::EnumName(m_resource);
}

void TrainPlayerWidgetData::SetResourceCount(int count) {
    if (!HasResource()) return;
    m_resourceCount = count;
    XpContribution = TrainingParams::Instance()->ConvertToXP(m_resource, count, m_trainingType);
}

void TrainPlayerWidgetData::ChangeContribution(int requiredXP) {
    const int needed =
        TrainingParams::Instance()->ConvertXPToResourceCount(m_resource, requiredXP, m_trainingType, false);
    // The stock caps the choice: if 45 units are needed and 30 are held, 30 are chosen.
    SetResourceCount(Engine::Clamp(needed, 0, MaxResourceCount));
}

const TrainPlayerWidgetData::Uses& TrainPlayerWidgetData::CardUses() const {
    // The answer is not refreshed, so an entry made before a lineup change keeps its old one;
    // UsesOf works it out anew.
    if (!m_uses) m_uses = UsesOf(m_playerItem);
    return *m_uses;
}

bool TrainPlayerWidgetData::IsImportant(std::string& reason) const {
    const Uses& uses = CardUses();
    // The order ranks the reasons: a card that is in a lineup and also has synergy reports
    // "InLineup".
    reason = uses.inLineup             ? "InLineup"
             : uses.contributesSynergy ? "ContributesSynergy"
             : uses.appliesEventBonus  ? "EventBonus"
             : uses.hasSynergy         ? "HasSynergy"
                                       : kUnimportant;
    return reason != kUnimportant;
}

TrainPlayerWidgetData::Uses TrainPlayerWidgetData::UsesOf(const Ref<BrimItem>& item) {
    if (!item.Is<BrimPlayerItem>()) return {};
    const BrimItem& card = *item;
    // The 0.0f keeps the sum a float; starting from an int 0 would cut off fractions at each step,
    // so 0.4 and 0.5 would add up to 0.
    const float ratingBonus = std::accumulate(card.m_synergyBonus.begin(), card.m_synergyBonus.end(), 0.0f);
    return {.inLineup = PlayerData::GetTeamData()->PlayerInLineups().contains(card.m_id),
            .contributesSynergy = PlayerData::GetSynergyData()->IsContributingSynergy(card),
            .appliesEventBonus = AppliesEventBonus(item),
            .hasSynergy = card.m_synergyPower > 0 || ratingBonus > 0};
}

bool TrainPlayerWidgetData::AppliesEventBonus(const Ref<BrimItem>& card) {
    return std::ranges::any_of(PlayerData::GetEventsData()->Events(), [&](const Ref<EventData>& event) {
        return event->HasEntered() && event->IsPlayerApplyingBonus(card.As<BrimPlayerItem>());
    });
}

}  // namespace Brim
