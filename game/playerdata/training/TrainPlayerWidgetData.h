#pragma once

#include <optional>
#include <string>

#include "engine/core/Callback.h"
#include "game/config/cards/TrainingParams.h"

namespace Brim {

/// One ingredient on offer for a training: a card, a blueprint, or some of a resource.
class TrainPlayerWidgetData : public Engine::Object {
public:
    /// Only a rank-up needs the trained card.
    TrainPlayerWidgetData(const Engine::Ref<BrimItem>& trainingItem, Engine::Ref<BrimItem> item, eTrainingType type);
    /// Starts with none of the resource chosen.
    TrainPlayerWidgetData(eResourceType resource, eTrainingType type);

    const Engine::Ref<BrimItem>& PlayerItem() const { return m_playerItem; }
    bool HasPlayerItem() const { return static_cast<bool>(m_playerItem); }
    eResourceType Resource() const { return m_resource; }
    bool HasResource() const { return m_resource != eResourceType::NUM; }
    /// The card's id or the resource's name. Lists are rebuilt often, so entries are known by this, not by identity.
    std::string Key() const;
    bool operator==(const TrainPlayerWidgetData& other) const { return Key() == other.Key(); }

    int MaxXpContribution() const { return m_maxXpContribution; }
    int ResourceCount() const { return m_resourceCount; }
    // A card ignores both.
    void SetResourceCount(int count);
    /// Chooses as many units as those points need, or as the player has.
    void ChangeContribution(int requiredXP);

    /// What makes a card of use elsewhere; all false for a blueprint or a resource.
    struct Uses {
        bool inLineup = false;
        bool contributesSynergy = false;
        bool appliesEventBonus = false;
        bool hasSynergy = false;
    };
    /// Worked out once, since tiles ask on every refresh.
    const Uses& CardUses() const;
    static Uses UsesOf(const Engine::Ref<BrimItem>& card);
    /// Whether the card is of use elsewhere, and the first reason why.
    bool IsImportant(std::string& reason) const;
    static bool AppliesEventBonus(const Engine::Ref<BrimItem>& card);

    int XpContribution = 0;
    int MaxResourceCount = 0;
    Engine::Callback<> m_onAutoSelection;

private:
    Engine::Ref<BrimItem> m_playerItem;
    eResourceType m_resource = eResourceType::NUM;
    eTrainingType m_trainingType;
    int m_maxXpContribution = 0;
    int m_resourceCount = 0;
    mutable std::optional<Uses> m_uses;
};

/// A chosen ingredient. Lists are rebuilt often, so a pick is known by its card or resource, not by its object.
struct TrainingPick {
    Engine::Ref<TrainPlayerWidgetData> entry;

    bool operator==(const TrainingPick& other) const { return *entry == *other.entry; }
};

}  // namespace Brim
