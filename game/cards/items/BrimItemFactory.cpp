/*
 * Picks a card's class by its is_blueprint flag, then has the new card read its keys from the same
 * reader.
 */
#include "game/cards/items/BrimItemFactory.h"

#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"

namespace Brim::BrimItemFactory {

Engine::Ref<BrimItem> CreateItem(KW::DictSerialiser& reader) {
    bool isBlueprint = false;
    reader.Serialise("is_blueprint", isBlueprint);
    if (isBlueprint) return Engine::Make<BrimBlueprintItem>();
    return Engine::Make<BrimPlayerItem>();
}

Engine::Ref<BrimItem> SerialiseItem(KW::DictSerialiser& reader) {
    const Engine::Ref<BrimItem> item = ReadKeys(reader);
    // Needs the keys read first, as it works from the fields they fill, such as a player card's
    // level.
    item->TakeGameData();
    return item;
}

Engine::Ref<BrimItem> ReadKeys(KW::DictSerialiser& reader) {
    const Engine::Ref<BrimItem> item = CreateItem(reader);
    item->ReadKeys(reader);
    return item;
}

}  // namespace Brim::BrimItemFactory
