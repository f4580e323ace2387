#pragma once

#include <string>
#include <vector>

#include "game/config/ResourceType.h"

namespace Brim {

/// A bundle of rewards: {"items": [{"type": "resource", "resource_type": "cash", "num": 500}, {"type": "pack", ...}]}.
/// It and its items are values; in UI data they travel boxed (Value::From, Value::Unbox).
struct RewardsDefinition {
    struct Item {
        ENGINE_ENUM(eType, resource, player, event_points, pack, training_points, league_points, drop_id, ogs_drop_id,
                    rarity_helmet, program_points, avatar, xp, power_pass, invalid, trophies, crate, squad_points,
                    stadium_trophies, NUM);

        void Serialise(KW::DictSerialiser& serialiser);
        /// One line for the player's eyes.
        std::string GetShortDescription() const;

        bool operator==(const Item&) const = default;

        eType m_type = eType::invalid;
        eResourceType m_resourceType = eResourceType::NUM;  ///< Only a resource item has one.
        int m_num = 0;
        std::string m_id;  ///< Of the card definition, pack, avatar or crate.
    };

    void Serialise(KW::DictSerialiser& serialiser);

    bool ContainsItemType(Item::eType itemType) const;
    bool ContainsResourceType(eResourceType resourceType) const;
    /// The sum over all items of that resource.
    int GetResourceTypeAmount(eResourceType resourceType) const;

    bool operator==(const RewardsDefinition&) const = default;

    std::string m_id;  ///< Empty unless the bundle is a named one.
    std::vector<Item> m_items;
};

}  // namespace Brim
