/*
 * Keeps each search under a hash of its inputs, so that asking for the same one again reaches the
 * same object. DoQuery finds or creates the search and calls UpdateListings, which sends a request
 * only when GetState yields Invalid. The reply comes back to GetListingsCallback, which stores it
 * and raises marketplaceSearchAnswered. A caller therefore gets its search at once, perhaps still
 * with an earlier answer or with none.
 */
#include "game/playerdata/marketplace/MarketplaceQuery.h"

#include <tsl/ordered_map.h>

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/platform/Crypto.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/SyncedTime.h"
#include "game/playerdata/ClientLink.h"

namespace Brim {
namespace {

using FilterOptions = MarketplaceQuery::FilterOptions;

constexpr double kLeastCurrentSeconds = 10;

// The order of the options counts: the same two given the other way round yield another hash,
// hence a second search in the cache.
std::string ComputeHash(const FilterOptions& filters, const std::string& nameFilter, const std::string& sort,
                        const std::string& configId) {
    std::string text;
    for (const auto& option : filters) text += Engine::Format("{0}${1}", option->Name, option->GroupType);
    return Engine::ToHex(Engine::Hash(Engine::eHash::MD5, text + nameFilter + sort + configId));
}

// The map yields its types in the order in which they first appear. Options of types A, B, A with
// values 1, 2, 3 become two groups: A with 1 and 3, then B with 2.
Engine::List GroupByType(const FilterOptions& filters) {
    tsl::ordered_map<eFilterType, Engine::List> valuesByType;
    for (const auto& option : filters) valuesByType[option->GroupType].Add(option->Value);

    Engine::List groups;
    for (const auto& [type, values] : valuesByType)
        groups.Add(Engine::Dictionary{{"type", Engine::EnumName(type)}, {"values", values}});
    return groups;
}

}  // namespace

MarketplaceQuery::MarketplaceQuery(std::string hash, FilterOptions filters, std::string nameFilter, std::string sort,
                                   std::optional<MarketplaceConfig> config)
    : Hash(std::move(hash)),
      m_filters(std::move(filters)),
      m_config(std::move(config)),
      m_nameFilter(std::move(nameFilter)),
      m_sort(std::move(sort)) {}

MarketplaceQuery::eState MarketplaceQuery::GetState() const {
    // A request that is refused outright fails without a callback.
    if (m_updateLogic && m_updateLogic->GetState() != GetMarketplaceListingsLogic::eState::FAILED)
        return eState::Processing;
    // m_expireTS starts at zero, so a new search is Invalid until its first answer.
    return KW::SyncedTime::GetCurrentTimeInSeconds() > m_expireTS ? eState::Invalid : eState::Ready;
}

void MarketplaceQuery::UpdateListings() {
    if (GetState() != eState::Invalid) return;
    m_updateLogic = Engine::Make<GetMarketplaceListingsLogic>(Hash, m_filters, m_sort, m_nameFilter, m_config);
    m_updateLogic->Submit({this, &MarketplaceQuery::GetListingsCallback});
}

void MarketplaceQuery::GetListingsCallback() {
    // m_updateLogic is emptied first, since GetState could otherwise still yield Processing and
    // the retry below would send nothing. The local reference keeps the request alive while its
    // result is read.
    const Engine::Ref<GetMarketplaceListingsLogic> logic = std::exchange(m_updateLogic, nullptr);
    if (logic->HasSucceded()) {
        ReadResult(logic->ResultData);
        ClientLink::Get().marketplaceSearchAnswered.Raise(m_listings);
        return;
    }
    m_listings.clear();
    // Only a timeout is retried from here. After another failure m_expireTS is still in the past,
    // so the next DoQuery for this search sends it again.
    if (logic->HasTimedOut()) UpdateListings();
}

void MarketplaceQuery::ReadResult(KW::DictReader& result) {
    if (result.HasKey("listings")) m_listings = MarketplaceItemData::ReadListings(result);
    result.Serialise("filters", m_filters);
    result.Serialise("name_filter", m_nameFilter);
    result.Serialise("sort", m_sort);
    result.Serialise("expire_ts", m_expireTS);
    // An expiry that is past or very near would make each DoQuery send the search again. At time
    // 1000, an expiry of 1003 becomes 1010, while one of 1060 stays.
    m_expireTS = std::max(m_expireTS, KW::SyncedTime::GetCurrentTimeInSeconds() + kLeastCurrentSeconds);
}

Engine::Ref<MarketplaceQuery> MarketplaceQueryCache::DoQuery(const FilterOptions& filters,
                                                             const std::string& nameFilter, const std::string& sort,
                                                             const std::optional<MarketplaceConfig>& config) {
    const std::string hash = ComputeHash(filters, nameFilter, sort, config ? config->Id() : "");
    Engine::Ref<MarketplaceQuery> query =
        KW::ListExtensions::FirstOrDefault(m_marketplaceQueries, &MarketplaceQuery::Hash, hash);
    if (!query)
        query =
            m_marketplaceQueries.emplace_back(Engine::Make<MarketplaceQuery>(hash, filters, nameFilter, sort, config));
    query->UpdateListings();
    return query;
}

void MarketplaceQueryCache::OnDestroy() {
    // A screen may still hold a search, whose reply must not be read without the player's data.
    for (const auto& query : m_marketplaceQueries) query->Destroy();
}

GetMarketplaceListingsLogic::GetMarketplaceListingsLogic(const std::string& hash, const FilterOptions& filters,
                                                         const std::string& sort, const std::string& search,
                                                         const std::optional<MarketplaceConfig>& config) {
    m_data.Serialise("filters", GroupByType(filters));
    m_data.Serialise("name_filter", search);
    m_data.Serialise("sort", sort);
    m_data.Serialise("hash", hash);
    m_data.Serialise("config", config);
}

}  // namespace Brim
