/*
 * Sends the player's id with either collect request and reads the granted rewards from the reply;
 * the subclasses differ only in handler id.
 */
#include "game/playerdata/passes/CollectPassLogic.h"

#include "game/playerdata/PlayerData.h"

namespace Brim {

CollectPassLogic::CollectPassLogic() : TransactionLogic(ORDER_DEPENDENT) {
    m_data.Serialise("player_id", PlayerData::Instance()->PlayerId());
}

bool CollectPassLogic::HandleResponse(const std::string& json) {
    KW::DictReader(json).Serialise("rewards", Rewards);
    return true;
}

}  // namespace Brim
