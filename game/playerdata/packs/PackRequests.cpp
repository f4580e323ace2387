/*
 * Fills each request's data in its constructor and reads the reply into members that the caller
 * inspects afterwards.
 */
#include "game/playerdata/packs/PackRequests.h"

#include "game/playerdata/packs/PackData.h"

namespace Brim {

BuyPackLogic::BuyPackLogic(const PackData& pack) : TransactionLogic(ORDER_DEPENDENT) {
    m_data.Serialise("pack_id", pack.m_id);
    // The same offer id goes out under two keys; the definition id travels separately, since
    // several offers may share it.
    m_data.Serialise("id", pack.m_id);
    m_data.Serialise("def_id", pack.m_defId);
    m_data.Serialise("cost", pack.m_cost);
}

bool BuyPackLogic::HandleResponse(const std::string& json) {
    KW::DictReader reply(json);
    reply.Serialise("status", m_status);
    reply.Serialise("rewards", m_rewards);
    // The result is true for a sold-out pack as well, so callers must look at m_status to learn
    // whether the purchase succeeded.
    return true;
}

void DropTable::Pool::Serialise(KW::DictSerialiser& s) {
    s.Serialise("item_type", m_itemType);
    s.Serialise("pool_id", m_poolId);
    s.Serialise("score", m_score);
}

void DropTable::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("pools", m_pools);
}

GetDropTablesLogic::GetDropTablesLogic(const std::vector<std::string>& dropTableIds)
    : TransactionLogic(HANDLE_TIMEOUTS) {
    m_data.Serialise("drop_table_ids", dropTableIds);
}

bool GetDropTablesLogic::HandleResponse(const std::string& json) {
    // The tables sit in an array under "response".
    KW::DictReader(json).Serialise("response", m_dropTables);
    return true;
}

}  // namespace Brim
