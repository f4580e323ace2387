#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "framework/server/ResourceCollection.h"

namespace KW::Server {

class TransactionLogic;

/// What PlayerResourcesBase does whatever its enum: it keeps the server's balances, and reports their changes to
/// analytics.
class ResourceBalances : public Engine::Object {
public:
    void SignalResourcesUpdated() const { m_resourcesUpdatedEvent.Raise(); }

    Engine::Event<> m_resourcesUpdatedEvent;

protected:
    ResourceBalances(const Engine::EnumInfo& types, bool omitLastResource);

    /// Stops at the ends of the 32-bit range.
    void SetBalance(int type, std::int64_t amount, bool sendUpdateSignal);

    std::vector<int> m_resources;  ///< By the number of the type.
    std::vector<int> m_alwaysLoggedResources;

private:
    void SetPlayerResources(const std::string& json) { SetResourcesFromJson(json, true, true); }
    void UpdatePlayerResources(const std::string& json) { SetResourcesFromJson(json, false, false); }
    void SetResourcesFromJson(const std::string& json, bool clearValues, bool defaultSendSignal);

    void LogResourcesChanged(const std::string& json, const Engine::Ref<TransactionLogic>& logic);
    void LogChange(DictReader& change, const std::string& handlerId) const;
    void LogToBI(const std::string& eventId, const Engine::Dictionary& parameters) const;

    const Engine::EnumInfo& m_types;
};

/// The player's wallet: one balance for each value of T, which counts up from 0. The steps whose names begin with an
/// underscore run ahead of the server, whose next command overwrites them. They may leave a balance negative.
template <class T>
class PlayerResourcesBase : public ResourceBalances {
public:
    using Collection = ResourceCollection<T>;

    /// Every type that has a balance.
    std::vector<T> ResourceTypes() const {
        std::vector<T> types = Engine::EnumValues<T>();
        types.resize(m_resources.size());
        return types;
    }
    int GetResource(T type) const { return m_resources.at(static_cast<size_t>(type)); }

    bool CanAfford(const typename Collection::Item& item) const {
        return GetResource(item.m_resourceType) >= item.m_amount;
    }
    bool CanAfford(const Collection& cost) const {
        return std::ranges::all_of(cost.m_items, [this](const auto& item) { return this->CanAfford(item); });
    }
    /// How many times the cost can be paid: without limit when it is empty, and never when an amount is 0.
    int GetQuantityAffordable(const Collection& cost) const {
        std::int64_t quantity = std::numeric_limits<int>::max();
        for (const auto& [type, amount] : cost.m_items)
            quantity = std::min(quantity, amount == 0 ? 0 : std::int64_t{GetResource(type)} / amount);
        return static_cast<int>(quantity);
    }

    void SetResource(T type, int amount, bool sendUpdateSignal) {
        SetBalance(static_cast<int>(type), amount, sendUpdateSignal);
    }
    void SpendResource(T type, int amount, bool sendUpdateSignal) {
        SetBalance(static_cast<int>(type), std::int64_t{GetResource(type)} - amount, sendUpdateSignal);
    }
    void SpendResources(const Collection& cost, bool sendUpdateSignal) {
        for (const auto& [type, amount] : cost.m_items) SpendResource(type, amount, false);
        if (sendUpdateSignal) SignalResourcesUpdated();
    }
    virtual void RewardResource(T type, int amount, bool sendUpdateSignal) {
        SetBalance(static_cast<int>(type), std::int64_t{GetResource(type)} + amount, sendUpdateSignal);
    }
    void RewardResource(const Collection& reward, bool sendUpdateSignal) {
        for (const auto& [type, amount] : reward.m_items) RewardResource(type, amount, false);
        if (sendUpdateSignal) SignalResourcesUpdated();
    }

    /// Adds this balance to every currency event.
    void AlwaysLogResource(T resource) { m_alwaysLoggedResources.push_back(static_cast<int>(resource)); }

protected:
    explicit PlayerResourcesBase(bool omitLastResource) : ResourceBalances(Engine::EnumInfoOf<T>(), omitLastResource) {}
};

}  // namespace KW::Server
