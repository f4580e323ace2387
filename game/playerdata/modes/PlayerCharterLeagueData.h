#pragma once

#include "engine/core/Value.h"

namespace Brim {

/// The charter leagues that the player owns, each known by a clan id. Every request says whether there are any.
class PlayerCharterLeagueData : public Engine::Object {
public:
    const std::vector<std::string>& OwnedRarityIds() const { return m_rarityIds; }

    // TODO: HasRewards and GetRewardsMail, once there is a mailbox.

private:
    void OnCreated() override;
    void SetOwnedCharterLeague(const std::string& json);
    void AddGlobalTransactionData(const Engine::Dictionary& data) const;

    std::vector<std::string> m_rarityIds;
};

}  // namespace Brim
