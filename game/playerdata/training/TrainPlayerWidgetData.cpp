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
    XpContribution = m_maxXpContribution = TrainingParams::Instance()->ConvertToXP(*m_playerItem, trainingItem, type);
}

TrainPlayerWidgetData::TrainPlayerWidgetData(eResourceType resource, eTrainingType type)
    : MaxResourceCount(PlayerData::GetResources()->GetResource(resource)), m_resource(resource), m_trainingType(type) {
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
    SetResourceCount(Engine::Clamp(needed, 0, MaxResourceCount));
}

bool TrainPlayerWidgetData::IsImportant(std::string& reason) const {
    if (!m_importance) m_importance = FindImportance();
    reason = *m_importance;
    return reason != kUnimportant;
}

std::string TrainPlayerWidgetData::FindImportance() const {
    if (!m_playerItem.Is<BrimPlayerItem>()) return kUnimportant;
    const BrimItem& card = *m_playerItem;
    if (PlayerData::GetTeamData()->PlayerInLineups().contains(card.m_id)) return "InLineup";
    if (PlayerData::GetSynergyData()->IsContributingSynergy(card)) return "ContributesSynergy";
    if (AppliesEventBonus(m_playerItem)) return "EventBonus";
    const float ratingBonus = std::accumulate(card.m_synergyBonus.begin(), card.m_synergyBonus.end(), 0.0f);
    return card.m_synergyPower > 0 || ratingBonus > 0 ? "HasSynergy" : kUnimportant;
}

bool TrainPlayerWidgetData::AppliesEventBonus(const Ref<BrimItem>& card) {
    return std::ranges::any_of(PlayerData::GetEventsData()->Events(), [&](const Ref<EventData>& event) {
        return event->HasEntered() && event->IsPlayerApplyingBonus(card.As<BrimPlayerItem>());
    });
}

}  // namespace Brim
