#include "game/playerdata/modes/PlayerCharterLeagueData.h"

#include "framework/server/ServerTransactionController.h"

namespace Brim {

using KW::Server::ServerTransactionController;

void PlayerCharterLeagueData::OnCreated() {
    ServerTransactionController::RegisterClientCommand("setOwnedCharterLeague",
                                                       {this, &PlayerCharterLeagueData::SetOwnedCharterLeague});
    ServerTransactionController::Instance()->m_addGlobalTransactionData.Add(
        this, &PlayerCharterLeagueData::AddGlobalTransactionData);
}

void PlayerCharterLeagueData::SetOwnedCharterLeague(const std::string& json) {
    KW::DictReader(json).Serialise("ids", m_rarityIds);
}

void PlayerCharterLeagueData::AddGlobalTransactionData(const Engine::Dictionary& data) const {
    if (!m_rarityIds.empty()) data.Set("is_charter_league_owner", true);
}

}  // namespace Brim
