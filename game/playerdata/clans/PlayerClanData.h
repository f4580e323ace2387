#pragma once

#include "framework/server/socket/ChatRoom.h"
#include "game/playerdata/clans/ClanData.h"

namespace KW::Server {

/// The player's own clan, and every other that the server has described. Only the player's own member record makes a
/// clan theirs, so the server sends the clan first.
class PlayerClanData : public Engine::Object {
public:
    static Engine::Handle<PlayerClanData> Instance();

    void Login();

    // The player's own clan. Without one, these give empty answers and ClanData::kNoRole.
    bool IsPlayerInClan() const { return bool(m_playerClanData); }
    const Engine::Ref<ClanData>& GetPlayerClan() const { return m_playerClanData; }
    std::string GetPlayerClanId() const;
    Engine::Ref<ClanMember> FindPlayerData(std::string_view playerId) const;
    bool IsOwner() const;
    std::string GetOwnerId() const;
    int GetOwnRole() const;

    /// Empty for a clan that was never described.
    Engine::Ref<ClanData> TryGetClanData(const std::string& clanId) const;
    Engine::Ref<ClanData> GetCurrentViewedClan() const { return TryGetClanData(CurrentViewedClanId); }
    const std::vector<Engine::Ref<RecruitingClanData>>& RecruitingClans() const { return m_recruitingClans; }
    /// Whether that list is fresh, however short it is.
    bool HasRecruitingClans() const;

    Engine::Ref<ClanHelp> GetHelpData(std::string_view uid) const;
    /// Those of every member of the player's clan.
    const std::vector<Engine::Ref<ClanHelp>>& Helps() const { return m_helps; }
    /// Those that the player has asked for.
    std::vector<Engine::Ref<ClanHelp>> GetPlayerHelps() const;
    /// The first of them with something to collect.
    Engine::Ref<ClanHelp> GetNextPlayerHelp() const;

    void LeaveClan();
    void UpdateClan(const Engine::Ref<ClanData>& clan) const { m_clanUpdatedEvents.Raise(clan); }
    void UpdateClanHelp() const { m_clanHelpUpdated.Raise(); }

    std::string CurrentViewedClanId;  ///< The clan that the clan screens show.
    std::optional<Engine::Dictionary> RecommendedClan;

    Engine::Event<> m_playerUpdatedEvents;  ///< The player's own member record has arrived.
    Engine::Event<Engine::Ref<ClanData>> m_clanUpdatedEvents;
    Engine::Event<> m_clanHelpUpdated;
    Engine::Event<Engine::Ref<ChatRoom::Message>> m_clanMessageUpdated;

private:
    void OnCreated() override;
    void ViewOwnClan();
    void RefreshPlayerClanMember();

    void SetClanMemberData(const std::string& json);
    void SetClanData(const std::string& json);
    void SetClanOutOfDate();
    void RefreshClanData(const std::string& json);
    void SetClanMessage(const std::string& json);
    void SetAllClanHelps(const std::string& json);
    void SetClanHelp(const std::string& json);
    void DeleteClanHelp(const std::string& json);
    void SetRecommendedClan(const std::string& json);
    void SetRecruitingClans(const std::string& json);

    Engine::Ref<ClanMember> m_playerClanMember;
    Engine::Ref<ClanData> m_playerClanData;
    std::map<std::string, Engine::Ref<ClanData>> m_clanDatas;
    std::vector<Engine::Ref<RecruitingClanData>> m_recruitingClans;
    double m_recruitingClansExpireTs = 0;
    std::vector<Engine::Ref<ClanHelp>> m_helps;
};

}  // namespace KW::Server
