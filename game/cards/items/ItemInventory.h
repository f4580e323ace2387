#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"

namespace KW {
class DictReader;
}

namespace Brim {

/// The items of one kind that the player owns, kept in step with the server by four client commands that carry the
/// inventory's name: `Make<ItemInventory<BrimPlayerItem>>("BrimPlayer")` answers "setBrimPlayerItems",
/// "setBrimPlayerItem", "deleteBrimPlayerItems" and "clearAllBrimPlayerItems". Any failed request empties it.
/// One that answers commands keeps the rows of its items in this thread's CardTable. T is BrimPlayerItem or
/// BrimBlueprintItem.
template <class T>
class ItemInventory : public Engine::Object {
public:
    /// Without a name it answers no commands: for the server, which has no connection to listen to.
    ItemInventory() = default;
    explicit ItemInventory(std::string itemName);
    ~ItemInventory() override;

    /// Empty when there is none.
    Engine::Ref<T> FindItem(const std::string& id) const;
    bool TryGetItem(const std::string& id, Engine::Ref<T>& item) const;
    /// In the order they first arrived.
    const std::vector<Engine::Ref<T>>& Items() const { return m_items; }
    const std::unordered_map<std::string, Engine::Ref<T>>& ItemsDictionary() const { return m_itemsDictionary; }

    /// Adds the item that the reader stands in, or updates it in place. A new item that cannot be read is not added.
    void SerialiseItem(KW::DictReader& reader);

    // The client commands.
    void SetItems(const std::string& json);
    void SetItem(const std::string& json);
    void DeleteItems(const std::string& json);
    void ClearAllItems();

    /// Raised for each item that is added, updated or deleted, but not when all are cleared.
    Engine::Event<Engine::Ref<T>> ItemUpdatedEvents;
    /// Raised once after each command.
    Engine::Event<> UpdatedEvents;

private:
    void OnCreated() override;

    std::string m_itemName;
    std::vector<Engine::Ref<T>> m_items;
    std::unordered_map<std::string, Engine::Ref<T>> m_itemsDictionary;
};

}  // namespace Brim
