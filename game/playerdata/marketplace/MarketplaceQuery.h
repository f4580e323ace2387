#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/cards/inventory/FilterGroup.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"
#include "game/playerdata/marketplace/MarketplaceItemData.h"
#include "game/playerdata/marketplace/MarketplaceRequests.h"

namespace Brim {

class GetMarketplaceListingsLogic;

/// One search of the marketplace, with the server's last answer.
class MarketplaceQuery : public Engine::Object {
public:
    ENGINE_ENUM(eState, Invalid, Processing, Ready);
    using FilterOptions = std::vector<Engine::Ref<FilterOption>>;

    MarketplaceQuery(std::string hash, FilterOptions filters, std::string nameFilter, std::string sort,
                     std::optional<MarketplaceConfig> config);

    /// Sends the search, unless its answer is current or on its way.
    void UpdateListings();
    eState GetState() const;

    const MarketplaceListings& Listings() const { return m_listings; }
    /// A listing that is no longer for sale leaves the answer at once, without waiting for the next search.
    void RemoveListing(const std::string& listingId) {
        std::erase_if(m_listings, [&](const auto& listing) { return listing->m_listingId == listingId; });
    }
    const FilterOptions& Filters() const { return m_filters; }
    const std::string& Search() const { return m_nameFilter; }
    const std::string& Sort() const { return m_sort; }

    const std::string Hash;

private:
    void GetListingsCallback();
    void ReadResult(KW::DictReader& result);

    MarketplaceListings m_listings;
    FilterOptions m_filters;
    std::optional<MarketplaceConfig> m_config;
    std::string m_nameFilter;
    std::string m_sort;
    double m_expireTS = 0;
    Engine::Ref<GetMarketplaceListingsLogic> m_updateLogic;  ///< While one is in flight.
};

/// Every search made so far, one for each combination of options, text, order and preset.
class MarketplaceQueryCache : public Engine::Object {
public:
    Engine::Ref<MarketplaceQuery> DoQuery(const MarketplaceQuery::FilterOptions& filters, const std::string& nameFilter,
                                          const std::string& sort, const std::optional<MarketplaceConfig>& config);
    const std::vector<Engine::Ref<MarketplaceQuery>>& Queries() const { return m_marketplaceQueries; }

private:
    void OnDestroy() override;

    std::vector<Engine::Ref<MarketplaceQuery>> m_marketplaceQueries;
};

class GetMarketplaceListingsLogic : public MarketplaceLookupLogic {
public:
    GetMarketplaceListingsLogic(const std::string& hash, const MarketplaceQuery::FilterOptions& filters,
                                const std::string& sort, const std::string& search,
                                const std::optional<MarketplaceConfig>& config);
    std::string GetHandlerID() const override { return "getMarketplaceListings"; }
};

}  // namespace Brim
