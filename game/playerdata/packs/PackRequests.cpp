#include "game/playerdata/packs/PackRequests.h"

#include "game/playerdata/packs/PackData.h"

namespace Brim {

BuyPackLogic::BuyPackLogic(const PackData& pack) : TransactionLogic(ORDER_DEPENDENT) {
    m_data.Serialise("pack_id", pack.m_id);
    m_data.Serialise("id", pack.m_id);
    m_data.Serialise("def_id", pack.m_defId);
    m_data.Serialise("cost", pack.m_cost);
}

bool BuyPackLogic::HandleResponse(const std::string& json) {
    KW::DictReader reply(json);
    reply.Serialise("status", m_status);
    reply.Serialise("rewards", m_rewards);
    return true;
}

}  // namespace Brim
