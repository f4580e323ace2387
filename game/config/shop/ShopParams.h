#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/server/ServerGameParamsEntry.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/playerdata/ClientLink.h"

namespace Brim {

/// What the shop sells beside packs, the products that the store must know, and how the shop's tabs behave.
class ShopParams : public KW::GameParams<ShopParams> {
public:
    class ItemDefinition : public Engine::Object {
    public:
        ENGINE_ENUM(ePurchaseType, iap, currency);

        void Serialise(KW::DictSerialiser& serialiser);
        /// Looks the product up in the store. The two queries below answer from the last look-up.
        void Init();
        bool IsAvailable() const;
        std::string LocalisedPrice() const;

        std::string m_productId;
        std::string m_name;
        ePurchaseType m_purchaseType = ePurchaseType::iap;
        std::string m_shopTab;
        ResourceCollection m_cost;
        RewardsDefinition m_rewards;
        std::string m_description;
        std::string m_image;
        float m_referencePrice = 0.99f;  ///< Dollars.
        std::optional<ProductDefinition> m_productDefinition;
    };

    struct ProductConversion {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_productId;
        float m_dollars = 0;
        int m_credits = 0;
    };

    struct DuelCurrencyBehaviour {
        ENGINE_ENUM(eBehvaiour, None, ConvertToCredits, DuelCurrency);

        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_platform;  ///< As Engine::PlatformName gives it.
        eBehvaiour m_behaviour = eBehvaiour::None;
    };

    /// A pack definition, and how much of a resource it is sure to hold.
    struct MinimumResourcesForPacks {
        void Serialise(KW::DictSerialiser& serialiser);

        int m_minimumResourceCount = 0;
        std::string m_packId;
    };

    struct RecommendedResourcePacks {
        void Serialise(KW::DictSerialiser& serialiser);

        eResourceType m_key{};
        std::vector<MinimumResourcesForPacks> m_packs;
    };

    ShopParams() : GameParams("shop") {}

    /// Also has the store configured, as soon as there is one.
    void ReadGameData(const Engine::Dictionary& data) override;
    /// Writing first adds every item's product to m_productIds.
    void Serialise(KW::DictSerialiser& serialiser) override;
    void ClearLists();

    Engine::Ref<ItemDefinition> FindItem(const std::string& productId) const;
    bool HasItemForCurrency(eResourceType resourceType) const;
    /// Lower comes first; an unlisted tab comes last.
    int GetTabPriority(const std::string& tab) const;
    /// The pack definitions that hold more than `minRequired`, the smallest first.
    std::vector<std::string> GetResourcePackIds(eResourceType resourceType, int minRequired) const;
    std::vector<std::string> GetCXPPackIds(int minRequired) const;

    std::string m_battlePassProductId = "battle_pass";
    std::vector<Engine::Ref<ItemDefinition>> m_items;
    std::vector<ProductConversion> m_productConversions;
    std::vector<DuelCurrencyBehaviour> m_duelCurrencyBehaviour;
    std::vector<std::string> m_productIds;
    bool m_enableIAPs = true;
    std::string m_defaultPackTab = "player_pack";
    std::vector<std::string> m_highlightedTabs;
    std::vector<std::string> m_highlightedExchangeStoreTabs;
    std::vector<std::string> m_resourceTabPriorities;
    float m_creditsPerDollar = 70;
    bool m_enableLoyaltyCurrency = true;
    std::vector<std::string> m_ignoreFreePackSortingInTabs;
    bool m_ignoreSKErrorClientInvalid = true;
    std::vector<RecommendedResourcePacks> m_recommendedResourcePacks;
    std::vector<MinimumResourcesForPacks> m_recommendedCXPPacks;

private:
    void ListItemProducts();
    Engine::Routine DoConfigureIaps();

    Engine::RoutineHandle m_configureRoutine;
};

}  // namespace Brim
