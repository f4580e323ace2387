/*
 * Queues the texts that a setTradeWireMessages command brings and hands them out oldest first. The
 * hash of a text stays in the seen set after it has been popped, so a later repeat is skipped.
 */
#include "game/playerdata/marketplace/TradeWireData.h"

#include "framework/core/encoding/FNV1a.h"
#include "framework/server/ServerTransactionController.h"

namespace Brim {

void TradeWireData::OnCreated() {
    KW::Server::ServerTransactionController::RegisterClientCommand("setTradeWireMessages",
                                                                   {this, &TradeWireData::SetMessages});
}

std::optional<std::string> TradeWireData::PopMessage() {
    if (m_unseenMessages.empty()) return std::nullopt;
    std::string message = std::move(m_unseenMessages.front());
    m_unseenMessages.pop_front();
    return message;
}

void TradeWireData::SetMessages(const std::string& json) {
    for (const std::string& message : KW::DictReader(json).Read<std::vector<std::string>>("messages")) {
        // The insert fails for a hash already held, so two texts that share a 32-bit hash count as
        // one text.
        if (!m_seenMessageIds.insert(KW::FNV1a_32::GetHash(message)).second) continue;
        m_unseenMessages.push_back(message);
        // One that is dropped was never shown, so it may come again.
        if (m_unseenMessages.size() > MAX_QUEUED_MESSAGE) m_seenMessageIds.erase(KW::FNV1a_32::GetHash(*PopMessage()));
    }
}

}  // namespace Brim
