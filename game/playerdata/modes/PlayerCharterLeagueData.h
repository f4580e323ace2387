#pragma once

#include "engine/core/Value.h"
#include "game/playerdata/mail/Mailbox.h"

namespace Brim {

/// The charter leagues that the player owns, each known by a clan id. Every request says whether there are any.
class PlayerCharterLeagueData : public Engine::Object {
public:
    const std::vector<std::string>& OwnedRarityIds() const { return m_rarityIds; }

    /// Whether the player owns the league and has its season's mail, read or not.
    bool HasRewards(const std::string& clanId) const;
    bool HasRewards() const;
    /// Only while it is unread, whoever owns the league.
    Engine::Ref<KW::Server::Mailbox::Mail> GetRewardsMail(const std::string& clanId) const;

private:
    void OnCreated() override;
    void SetOwnedCharterLeague(const std::string& json);
    void AddGlobalTransactionData(const Engine::Dictionary& data) const;

    std::vector<std::string> m_rarityIds;
};

}  // namespace Brim
