#pragma once

#include "engine/core/Handle.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

class BrimItem;

/// Makes a blueprint or a player card, whichever the object that a reader stands in describes.
namespace BrimItemFactory {

/// The card is still blank.
Engine::Ref<BrimItem> CreateItem(KW::DictSerialiser& reader);
Engine::Ref<BrimItem> SerialiseItem(KW::DictSerialiser& reader);
/// SerialiseItem's card before it takes the rest of the game data: BrimItem::TakeGameData finishes it.
Engine::Ref<BrimItem> ReadKeys(KW::DictSerialiser& reader);

}  // namespace BrimItemFactory

}  // namespace Brim
