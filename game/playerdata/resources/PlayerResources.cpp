/*
 * Caps cash rewards before the base class credits them, and asks the seasonal program for the
 * icons of its two currencies.
 */
#include "game/playerdata/resources/PlayerResources.h"

#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"

namespace Brim {

PlayerResources::PlayerResources() : PlayerResourcesBase(true) { AlwaysLogResource(xp); }

void PlayerResources::RewardResource(eResourceType type, int amount, bool sendUpdateSignal) {
    if (type == cash) {
        // With 1,999,999,990 held, a reward of 50 shrinks to 10. At the cap it shrinks to 0, and
        // the base class is not called.
        amount = static_cast<int>(std::min<std::int64_t>(amount, std::int64_t{kMaxCash} - GetResource(cash)));
        if (amount < 1) return;
    }
    PlayerResourcesBase::RewardResource(type, amount, sendUpdateSignal);
}

std::string PlayerResources::GetResourceIconString(eResourceType type) {
    if (type != program_cash_a && type != program_cash_b) return Engine::EnumName(type);
    return PlayerData::GetSeasonalProgramData()->GetProgramCashUIType(type);
}

}  // namespace Brim
