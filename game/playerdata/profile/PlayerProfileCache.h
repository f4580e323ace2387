#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

/// Other players' gamer cards, each kept for a minute so that not every view has to ask the server.
class PlayerProfileCache : public Engine::Object {
public:
    /// A clan that the viewer could invite the player to.
    struct PlayerProfileInvite {
        void Serialise(KW::DictSerialiser& s);

        std::string m_clanId;
        std::string m_name;
        int m_symbol = 0;
        int m_rank = 0;
        int m_role = 0;
        int m_members = 0;
        bool m_canInvite = false;
        double m_clanJoinTs = 0;
    };

    class PlayerProfileData : public Engine::Object {
    public:
        explicit PlayerProfileData(const Engine::Dictionary& data);

        /// 0 when the card has none.
        int GetTeamPower() const { return GetIntData("team_power", 0); }
        bool isPowerEqual(int power) const { return power == GetTeamPower(); }
        /// Despite its name, true when the difference is too large.
        bool isPowerInAcceptableRange(int power) const;
        bool isChatBanned() const { return m_chatBan != 0; }
        bool GetCanInvite() const;
        bool GetInvitesValid() const { return !Invites.empty(); }
        /// By rank.
        std::vector<PlayerProfileInvite> GetSortedInvites() const;
        std::string GetStringData(std::string_view key, const std::string& defaultStr) const;
        int GetIntData(std::string_view key, int defaultInt) const;

        Engine::Dictionary Data;  ///< The whole card, as the server sent it.
        double Timestamp;         ///< When it goes stale.
        std::string Name;
        bool IsInClan = false;
        int ClanRole = -1;
        double LastActiveTS = 0;
        std::string ClanId;
        bool CanPromote = false;
        bool CanDemote = false;
        bool CanChatBan = false;
        double ClanJoinTs = 0;
        bool ClanCanScore = false;
        std::vector<PlayerProfileInvite> Invites;

    private:
        int m_chatBan = 0;
    };

    /// Asks the server. Poll HasPlayer for the answer.
    void FetchPlayer(const std::string& playerId);
    /// Fresh or stale.
    bool HasPlayer(const std::string& playerId) const { return m_dataCache.contains(playerId); }
    /// Drops a card that it finds stale.
    bool TryGetInDatePlayer(const std::string& playerId, Engine::Ref<PlayerProfileData>& data);
    void Expire(const std::string& playerId) { m_dataCache.erase(playerId); }
    void ExpirePlayerIfPowerMismatch(const std::string& playerId, int power);

private:
    std::map<std::string, Engine::Ref<PlayerProfileData>> m_dataCache;
};

}  // namespace Brim
