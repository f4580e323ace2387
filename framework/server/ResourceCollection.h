#pragma once

#include <algorithm>
#include <vector>

#include "framework/core/DictSerialiser.h"

namespace KW::Server {

/// A cost or a reward: amounts of the resources that the enum T names, in the order they were put in.
/// In JSON, {"cash": 500, "gems": 20}.
template <class T>
class ResourceCollection {
public:
    struct Item {
        bool operator==(const Item&) const = default;

        T m_resourceType{};
        int m_amount = 0;
    };

    /// Reading throws at a key that names no resource.
    void Serialise(DictSerialiser& serialiser) {
        if (serialiser.IsWriting()) {
            for (Item& item : m_items) serialiser.Serialise(Engine::EnumName(item.m_resourceType), item.m_amount);
            return;
        }
        Clear();
        for (const auto& [key, amount] : serialiser.GetHashtable()) {
            const T type = DictSerialiser::ConvertType<T>(key);
            // A number names its member, but one that names none would index past the balances later.
            if (!IsMember(type)) throw Engine::ConversionError(key + " is not a " + Engine::EnumInfoOf<T>().Name());
            SetResource(type, DictSerialiser::ConvertType<int>(amount));
        }
    }

    void Copy(const ResourceCollection& source) { m_items = source.m_items; }
    void CopyNegative(const ResourceCollection& source) {
        Copy(source);
        for (Item& item : m_items) item.m_amount = Wrap(-std::int64_t{item.m_amount});
    }
    void Clear() { m_items.clear(); }

    /// Appends an item, even when there is one of that type already.
    void SetResource(T type, int amount) { m_items.push_back({type, amount}); }
    /// Adds to the first item of that type, or appends one.
    void AddResource(T type, int amount) {
        const auto item = std::ranges::find(m_items, type, &Item::m_resourceType);
        if (item == m_items.end()) return SetResource(type, amount);
        item->m_amount = Wrap(std::int64_t{item->m_amount} + amount);
    }
    void AddResources(const ResourceCollection& collection, int multiple = 1) {
        for (const Item& item : collection.m_items)
            AddResource(item.m_resourceType, Wrap(std::int64_t{item.m_amount} * multiple));
    }
    void RemoveResources(const ResourceCollection& collection) { AddResources(collection, -1); }

    /// Whatever its amount.
    bool HasResource(T type) const { return std::ranges::count(m_items, type, &Item::m_resourceType) > 0; }
    /// Of the first item of that type.
    int GetResourceAmount(T type) const {
        const auto item = std::ranges::find(m_items, type, &Item::m_resourceType);
        return item == m_items.end() ? 0 : item->m_amount;
    }
    bool HasAnyAmount() const {
        return std::ranges::any_of(m_items, [](const Item& item) { return item.m_amount > 0; });
    }

    /// Appends the types that the list lacks.
    void AddTypesTo(std::vector<T>& types) const {
        for (const Item& item : m_items)
            if (std::ranges::count(types, item.m_resourceType) == 0) types.push_back(item.m_resourceType);
    }

    bool operator==(const ResourceCollection&) const = default;

    std::vector<Item> m_items;

private:
    static bool IsMember(T type) {
        return std::ranges::count(Engine::EnumInfoOf<T>().Entries(), static_cast<int>(type),
                                  &Engine::EnumInfo::Entry::value) > 0;
    }
    static int Wrap(std::int64_t amount) { return static_cast<int>(amount); }
};

}  // namespace KW::Server
