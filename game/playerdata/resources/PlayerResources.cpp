#include "game/playerdata/resources/PlayerResources.h"

namespace Brim {

PlayerResources::PlayerResources() : PlayerResourcesBase(true) { AlwaysLogResource(xp); }

void PlayerResources::_RewardResource(eResourceType type, int amount, bool sendUpdateSignal) {
    if (type == cash) {
        amount = static_cast<int>(std::min<std::int64_t>(amount, std::int64_t{kMaxCash} - GetResource(cash)));
        if (amount < 1) return;
    }
    PlayerResourcesBase::_RewardResource(type, amount, sendUpdateSignal);
}

std::string PlayerResources::GetResourceIconString(eResourceType type) {
    // TODO: ask the seasonal program for the icons of its two currencies.
    return Engine::EnumName(type);
}

}  // namespace Brim
