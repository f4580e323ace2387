/*
 * Asks for a synergy row by sending the card's id, its synergy and its level as they stand at
 * construction, together with the data versions. The status from the reply is all that is kept.
 */
#include "game/playerdata/requests/PurchaseSynergyRowLogic.h"

#include "framework/core/DictSerialiser.h"
#include "framework/server/ServerGameParams.h"
#include "game/cards/items/BrimItem.h"

namespace Brim {

PurchaseSynergyRowLogic::PurchaseSynergyRowLogic(const BrimItem& card) : TransactionLogic(ORDER_DEPENDENT) {
    m_data.Serialise("item_id", card.ID());
    m_data.Serialise("synergy_id", card.m_synergyId);
    m_data.Serialise("synergy_level", card.m_synergyLevel);
    KW::ServerGameParams::Instance()->SerialiseDataVersions("data_versions", m_data);
}

bool PurchaseSynergyRowLogic::HandleResponse(const std::string& json) {
    // An empty status counts as not bought.
    m_status = KW::DictReader(json).Read("status", std::string());
    return true;
}

}  // namespace Brim
