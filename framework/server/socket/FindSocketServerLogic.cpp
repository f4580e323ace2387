/*
 * Sends the entries kept from earlier answers along with the request, and reads the new addresses
 * and entries from the reply.
 */
#include "framework/server/socket/FindSocketServerLogic.h"

namespace KW::Server {

FindSocketServerLogic::FindSocketServerLogic(const Engine::Dictionary& serverData) : TransactionLogic(ORDER_DEPENDENT) {
    for (const auto& [key, value] : serverData) m_data.GetHashtable().Set(key, value);
}

void FindSocketServerLogic::GetServerData(const Engine::Dictionary& serverDataOut) const {
    // Writes into the caller's own dictionary, replacing equal keys and leaving the others.
    for (const auto& [key, value] : m_serverData) serverDataOut.Set(key, value);
}

bool FindSocketServerLogic::HandleResponse(const std::string& json) {
    DictReader reader(json);
    reader.Serialise("urls", m_urls);
    reader.Serialise("server_data", m_serverData);
    return true;
}

}  // namespace KW::Server
