/*
 * Holds cards in a list and in a map by id, and changes them through commands that carry JSON.
 * Changes also go to this thread's CardTable, whose rows point at the cards without owning them,
 * so a row must go before its card does. An inventory with an empty item name registers no
 * commands and leaves the table alone. Listeners hear of single items through ItemUpdatedEvents
 * and of the whole through UpdatedEvents.
 */
#include "game/cards/items/ItemInventory.h"

#include "engine/core/Format.h"
#include "engine/core/ScopeGuard.h"
#include "framework/core/Debug.h"
#include "framework/server/ServerTransactionController.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/CardTable.h"

namespace Brim {

template <class T>
ItemInventory<T>::ItemInventory(std::string itemName) : m_itemName(std::move(itemName)) {}

template <class T>
ItemInventory<T>::~ItemInventory() {
    // Uses IfAny because a table need not be made just to remove from it, and it may be gone
    // already as the thread ends.
    if (CardTable* table = m_itemName.empty() ? nullptr : CardTable::IfAny())
        for (const auto& item : m_items) table->Remove(*item);
}

template <class T>
void ItemInventory<T>::OnCreated() {
    if (m_itemName.empty()) return;
    using Controller = KW::Server::ServerTransactionController;
    // An item name of "Foo" gives setFooItems, setFooItem, deleteFooItems and clearAllFooItems.
    Controller::RegisterClientCommand(Engine::Format("set{0}Items", m_itemName), {this, &ItemInventory::SetItems});
    Controller::RegisterClientCommand(Engine::Format("set{0}Item", m_itemName), {this, &ItemInventory::SetItem});
    Controller::RegisterClientCommand(Engine::Format("delete{0}Items", m_itemName),
                                      {this, &ItemInventory::DeleteItems});
    Controller::RegisterClientCommand(Engine::Format("clearAll{0}Items", m_itemName),
                                      {this, &ItemInventory::ClearAllItems});
    Controller::RegisterTransactionFailedHandler({this, &ItemInventory::ClearAllItems});
}

template <class T>
Engine::Ref<T> ItemInventory<T>::FindItem(const std::string& id) const {
    if (id.empty()) return nullptr;
    const auto found = m_itemsDictionary.find(id);
    return found == m_itemsDictionary.end() ? nullptr : found->second;
}

template <class T>
bool ItemInventory<T>::TryGetItem(const std::string& id, Engine::Ref<T>& item) const {
    item = FindItem(id);
    return item != nullptr;
}

template <class T>
void ItemInventory<T>::SerialiseItem(KW::DictReader& reader) {
    // The id is read first to find a card held already, which is then read in place, so that
    // others who refer to it see the new values.
    const auto id = reader.Read<std::string>("id");
    const auto held = m_itemsDictionary.find(id);
    const Engine::Ref<T> item = held == m_itemsDictionary.end() ? Engine::Make<T>() : held->second;
    {
        // A card held already has changed even when reading it fails half-way.
        const Engine::ScopeGuard keep([&] {
            if (!m_itemName.empty() && held != m_itemsDictionary.end()) CardTable::OfThisThread().Update(*item);
        });
        item->Serialise(reader);
    }
    // Inserts nothing for a held card, which keeps its place in the list. A new one is stored and
    // gets its row only after it was read whole, so a failed read leaves nothing of it behind.
    if (m_itemsDictionary.emplace(id, item).second) {
        m_items.push_back(item);
        if (!m_itemName.empty()) CardTable::OfThisThread().Update(*item);
    }
    ItemUpdatedEvents.Raise(item);
}

template <class T>
void ItemInventory<T>::SetItems(const std::string& json) {
    // The items before a malformed one have changed all the same.
    const Engine::ScopeGuard announce([this] { UpdatedEvents.Raise(); });
    // An item that cannot be read is left out, and the rest are read all the same.
    KW::DictReader(json).IterateArray("items", [this](int index, KW::DictReader* item) {
        if (!item) return;
        try {
            SerialiseItem(*item);
        } catch (const std::exception& error) {
            KW::Debug::LogError(
                Engine::Format("Item {0} of set{1}Items cannot be read: {2}", index, m_itemName, error.what()));
        }
    });
}

template <class T>
void ItemInventory<T>::SetItem(const std::string& json) {
    KW::DictReader reader(json);
    SerialiseItem(reader);
    UpdatedEvents.Raise();
}

template <class T>
void ItemInventory<T>::DeleteItems(const std::string& json) {
    for (const std::string& id : KW::DictReader(json).Read<std::vector<std::string>>("ids")) {
        // The extracted node keeps the card alive until its event is raised, after the list and
        // the table have let go of it. An unknown or repeated id is skipped.
        const auto removed = m_itemsDictionary.extract(id);
        if (!removed) continue;
        std::erase(m_items, removed.mapped());
        if (!m_itemName.empty()) CardTable::OfThisThread().Remove(*removed.mapped());
        ItemUpdatedEvents.Raise(removed.mapped());
    }
    UpdatedEvents.Raise();
}

template <class T>
void ItemInventory<T>::ClearAllItems() {
    if (CardTable* table = m_itemName.empty() ? nullptr : CardTable::IfAny())
        for (const auto& item : m_items) table->Remove(*item);
    m_items.clear();
    m_itemsDictionary.clear();
    UpdatedEvents.Raise();
}

// The member templates are defined in this source file, so a further card type needs a line here
// to link.
template class ItemInventory<BrimPlayerItem>;
template class ItemInventory<BrimBlueprintItem>;

}  // namespace Brim
