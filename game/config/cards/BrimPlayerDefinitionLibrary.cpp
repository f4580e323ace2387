/*
 * Holds one card object for each definition id and fills it from readers, JSON text or copies of
 * cards read earlier. SerialiseItem is the usual way in, and both client commands end there.
 * SerialiseItemKeepingKeys and AddCopy split the making of a card in two, reading its keys and
 * then taking game data, so that the result of the first step can be used again.
 */
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"

#include <utility>

#include "engine/core/Type.h"
#include "framework/server/ServerTransactionController.h"
#include "game/cards/items/BrimItem.h"
#include "game/cards/items/BrimItemFactory.h"

namespace Brim {

ENGINE_REGISTER(BrimPlayerDefinitionLibrary);

Engine::Ref<BrimItem> BrimPlayerDefinitionLibrary::GetDefinition(const std::string& defId) const {
    const auto found = m_definitions.find(defId);
    return found == m_definitions.end() ? nullptr : found->second;
}

std::vector<Engine::Ref<BrimItem>> BrimPlayerDefinitionLibrary::GetDefinitions(
    Engine::FunctionRef<bool(const BrimItem&)> predicate) const {
    std::vector<Engine::Ref<BrimItem>> matches;
    for (const auto& [defId, definition] : m_definitions)
        if (predicate(*definition)) matches.push_back(definition);
    return matches;
}

std::vector<Engine::Ref<BrimItem>> BrimPlayerDefinitionLibrary::GetDefinitions(
    const std::vector<std::string>& defIds) const {
    std::vector<Engine::Ref<BrimItem>> definitions;
    // An unknown id leaves a null in its place, so that results line up with defIds by index;
    // check each one before use.
    for (const std::string& defId : defIds) definitions.push_back(GetDefinition(defId));
    return definitions;
}

void BrimPlayerDefinitionLibrary::SerialiseItem(KW::DictReader& reader) {
    const auto defId = reader.Read<std::string>("def_id");
    if (const Engine::Ref<BrimItem> definition = GetDefinition(defId)) {
        // Updates the same object rather than replacing it, so whoever already holds a reference
        // to the card sees the new values.
        definition->Serialise(reader);
    } else {
        m_definitions.emplace(defId, BrimItemFactory::SerialiseItem(reader));
    }
}

Engine::Ref<BrimItem> BrimPlayerDefinitionLibrary::SerialiseItemKeepingKeys(KW::DictReader& reader) {
    const auto defId = reader.Read<std::string>("def_id");
    if (const Engine::Ref<BrimItem> definition = GetDefinition(defId)) {
        definition->Serialise(reader);
        return nullptr;
    }
    const Engine::Ref<BrimItem> card = BrimItemFactory::ReadKeys(reader);
    // The copy has no use for the object that the card was read from, which it would otherwise copy.
    const Engine::Dictionary data = std::exchange(card->Data, {});
    // Cloned before TakeGameData, so the copy carries only what the keys gave and can be reused
    // when the rest of the game data differs.
    const Engine::Ref<BrimItem> keys = card->Clone();
    // The card gets its own Data back before it takes game data, the same order as in AddCopy.
    card->Data = data;
    card->TakeGameData();
    m_definitions.emplace(defId, card);
    return keys;
}

bool BrimPlayerDefinitionLibrary::AddCopy(const BrimItem& keys, const Engine::Dictionary& data) {
    // On false the caller still has the row to deal with, and can pass it to SerialiseItem to
    // update the existing card.
    if (HasDefinition(keys.m_defId)) return false;
    // Works on a clone, so `keys` stays as it was and can serve for further copies.
    const Engine::Ref<BrimItem> card = keys.Clone();
    card->Data = data;
    card->TakeGameData();
    m_definitions.emplace(keys.m_defId, card);
    return true;
}

void BrimPlayerDefinitionLibrary::AddBrimPlayerDefinition(const std::string& json) {
    KW::DictReader reader(json);
    SerialiseItem(reader);
}

void BrimPlayerDefinitionLibrary::AddBrimPlayerDefinitions(const std::string& json) {
    KW::DictReader(json).IterateArray("items", [this](int, KW::DictReader* item) {
        // An array item may come as null; it is skipped and the others are still added.
        if (item) SerialiseItem(*item);
    });
}

void BrimPlayerDefinitionLibrary::Start() { StartRoutine(RegisterClientCommands()); }

// Looks once a frame until the transaction controller exists, and only then registers the two
// commands.
Engine::Routine BrimPlayerDefinitionLibrary::RegisterClientCommands() {
    using Controller = KW::Server::ServerTransactionController;
    while (!Controller::Instance()) co_await Engine::NextFrame();
    const auto add = Controller::RegisterClientCommand;
    add("addBrimPlayerDefinition", {this, &BrimPlayerDefinitionLibrary::AddBrimPlayerDefinition});
    add("addBrimPlayerDefinitions", {this, &BrimPlayerDefinitionLibrary::AddBrimPlayerDefinitions});
}

}  // namespace Brim
