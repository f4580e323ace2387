/*
 * Keeps the ids of the owned leagues as the setOwnedCharterLeague command last gave them, and
 * combines them with the mailbox to tell whether season rewards are there. It also hooks into the
 * transaction controller to add the ownership flag to outgoing data.
 */
#include "game/playerdata/modes/PlayerCharterLeagueData.h"

#include "framework/server/ServerTransactionController.h"

namespace Brim {

using KW::Server::Mailbox;
using KW::Server::ServerTransactionController;

namespace {

// Shared by the check and the fetch, so that both look in the same place: clan "c7" gives
// "clan_rarity_season:c7".
std::string RewardsLocation(const std::string& clanId) { return "clan_rarity_season:" + clanId; }

}  // namespace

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
    // Without any league the key is left out, not set to false.
    if (!m_rarityIds.empty()) data.Set("is_charter_league_owner", true);
}

bool PlayerCharterLeagueData::HasRewards(const std::string& clanId) const {
    // Mail for a league that is not in the owned list does not count.
    return std::ranges::count(m_rarityIds, clanId) > 0 && Mailbox::Instance()->HasMail(RewardsLocation(clanId));
}

bool PlayerCharterLeagueData::HasRewards() const {
    return std::ranges::any_of(m_rarityIds, [this](const std::string& clanId) { return HasRewards(clanId); });
}

Engine::Ref<Mailbox::Mail> PlayerCharterLeagueData::GetRewardsMail(const std::string& clanId) const {
    return Mailbox::Instance()->GetFirstMailAtLocation(RewardsLocation(clanId), true);
}

}  // namespace Brim
