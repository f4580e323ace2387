#pragma once

#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace Brim {

/// An amount of one resource, as "type", "value", "owned" and "can_afford". It does not follow the balance.
class SingleResourceWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    void OnInitItem(int index, const Engine::Value& data) override;

    void Set(eResourceType type, int value);
    void Set(const ResourceCollection::Item& entry) { Set(entry.m_resourceType, entry.m_amount); }
    void Set(const RewardsDefinition::Item& item) { Set(item.m_resourceType, item.m_num); }

    eResourceType ResourceType() const { return m_resourceType; }

private:
    eResourceType m_resourceType = eResourceType::xp;
};

/// The items of a bundle or the entries of a cost as a list, or the value itself if it is a list. Otherwise null.
Engine::Value RewardEntriesOf(const Engine::Value& value);
/// What kind of value a widget was given, for its complaint.
std::string TypeNameOf(const Engine::Value& value);

}  // namespace Brim
