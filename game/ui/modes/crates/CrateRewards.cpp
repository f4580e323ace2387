/*
 * Converts the loosely typed reward data of server replies into a RewardsDefinition. The two entry
 * points share ReadItems, and the free crate's adds ReadDirectRewards; both helpers append to a
 * result that the caller owns. Type names from the server pass through ParseExactly, which yields
 * nothing for a value it does not know, so that the entry can be left out.
 */
#include "game/ui/modes/crates/CrateRewards.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Brim {
namespace {

using Item = RewardsDefinition::Item;

/// By name, exactly as spelt, or by number.
template <class E>
std::optional<E> ParseExactly(const Engine::Value& value) {
    // Taken as text first, so that the number 3 and the string "3" are read alike.
    const std::string text = value.ToString();
    if (const auto named = Engine::ParseEnum<E>(text)) return named;
    // Digits only: std::stoi alone would accept a sign or leading spaces, and would read "12abc"
    // as 12.
    if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    const auto values = Engine::EnumValues<E>();
    // Throws when the number does not fit an int. Parse and ParseWithDirectRewards catch that,
    // which ends their reading there.
    const int number = std::stoi(text);
    // The number is checked against the count of values: with five of them, 4 is accepted and 5 is
    // not. This relies on enums that run from 0 without gaps.
    return number < std::ssize(values) ? std::optional<E>(static_cast<E>(number)) : std::nullopt;
}

void ReadItems(const Engine::Dictionary& rewards, RewardsDefinition& parsed) {
    const Engine::Value& items = rewards.Get("items");
    if (!items.IsList()) return;
    for (const Engine::Value& element : items.AsList()) {
        if (!element.IsDictionary()) continue;
        if (auto item = CrateRewards::ParseItem(element.AsDictionary())) parsed.m_items.push_back(*item);
    }
}

void ReadDirectRewards(const Engine::Dictionary& rewards, RewardsDefinition& parsed) {
    if (const Engine::Value& resources = rewards.Get("resources"); resources.IsDictionary()) {
        for (const auto& [key, amount] : resources.AsDictionary()) {
            // The key goes through the same parser as a "resource_type", so names and numbers both
            // work here; an unknown one is skipped.
            const auto type = ParseExactly<eResourceType>(Engine::Value(key));
            if (type)
                parsed.m_items.push_back(
                    {.m_type = Item::eType::resource, .m_resourceType = *type, .m_num = amount.ToInt()});
        }
    }
    if (const Engine::Value& cards = rewards.Get("cards"); cards.IsList()) {
        for (const Engine::Value& card : cards.AsList()) {
            if (!card.IsDictionary() || !card.AsDictionary().Has("id")) continue;
            // A card entry has no amount of its own: each one adds a single player item, and a
            // repeated id adds another.
            parsed.m_items.push_back(
                {.m_type = Item::eType::player, .m_num = 1, .m_id = card.AsDictionary().At("id").ToString()});
        }
    }
}

}  // namespace

std::optional<Item> CrateRewards::ParseItem(const Engine::Dictionary& entry) {
    if (!entry.Has("type")) return std::nullopt;
    const auto type = ParseExactly<Item::eType>(entry.At("type"));
    if (!type) return std::nullopt;
    // The amount is 1 unless "num" says otherwise.
    Item item{.m_type = *type, .m_num = 1};
    if (entry.Has("id")) item.m_id = entry.At("id").ToString();
    if (entry.Has("num")) item.m_num = entry.At("num").ToInt();
    if (*type == Item::eType::resource && entry.Has("resource_type")) {
        if (const auto resource = ParseExactly<eResourceType>(entry.At("resource_type")))
            item.m_resourceType = *resource;
    }
    return item;
}

RewardsDefinition CrateRewards::Parse(const Engine::Value& rewards) {
    // Declared outside the try block, so that items added before an exception are still returned.
    RewardsDefinition parsed;
    if (!rewards.IsDictionary()) return parsed;
    try {
        ReadItems(rewards.AsDictionary(), parsed);
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("Error parsing crate rewards: ") + error.what());
    }
    return parsed;
}

RewardsDefinition CrateRewards::ParseWithDirectRewards(const Engine::Value& rewards) {
    RewardsDefinition parsed;
    if (!rewards.IsDictionary()) return parsed;
    try {
        // One try block covers both readers, so an exception among the items also leaves the
        // resources and cards unread.
        ReadItems(rewards.AsDictionary(), parsed);
        ReadDirectRewards(rewards.AsDictionary(), parsed);
    } catch (const std::exception& error) {
        Engine::Log::Error(std::string("Error parsing free crate rewards: ") + error.what());
    }
    return parsed;
}

}  // namespace Brim
