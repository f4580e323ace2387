#pragma once

#include "framework/frontend/binders/IClanIdentity.h"
#include "game/playerdata/clans/ClanRecords.h"

namespace KW::Server {

/// One clan. It is updated in place, and so are its members, so a screen that holds either sees every change.
class ClanData : public Engine::Object, public Frontend::IClanIdentity {
public:
    ENGINE_ENUM(eJoinCriteria, UNKNOWN = -1, EVERYONE, INVITE_ONLY, APPLICATION, DISBANDED);
    ENGINE_ENUM(eBlockReason, NONE, INACTIVE, SPAM, OTHER);

    static constexpr int kNoRole = -1;

    // The letters on the wire; the first two tables are indexed by the enums above.
    static constexpr std::array JOIN_CRITERIA_SHORT{"E", "I", "A", "D"};
    static constexpr std::array BLOCK_REASON_SHORT{"N", "I", "S", "O"};
    static constexpr std::array CHAT_BAN_REASON_SHORT{"S", "P", "I", "O"};
    static constexpr std::array CHAT_BAN_OPTIONS{"H", "D", "W", "F"};
    // The choices of the clan's settings.
    static constexpr std::array POWER_CRITERIA_OPTIONS{1000, 1250, 1500, 1750, 2000, 2250,
                                                       2500, 2750, 3000, 3250, 3500};
    static constexpr std::array LEVEL_CRITERIA_OPTIONS{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    static constexpr std::array TIER_CRITERIA_OPTIONS{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

    /// Reads only.
    void Serialise(DictSerialiser& s);

    const std::string& ClanId() const override { return m_clanId; }
    const std::string& GetOwnerName() const { return m_ownerName; }
    bool IsValid() const { return !m_clanId.empty(); }
    bool IsUpToDate() const;
    /// A summary comes without members.
    bool HasFullData() const { return !m_members.empty(); }
    void SetOutOfDate() { m_expireTime = 0; }

    Engine::Ref<ClanMember> GetMember(std::string_view playerId) const;
    /// A ClanRoles::eRole, or kNoRole for a stranger. The owner need not be listed.
    int GetMemberRole(std::string_view playerId) const;
    /// A text key for a stranger.
    std::string GetMemberName(std::string_view playerId) const;
    std::vector<Engine::Ref<ClanMember>> GetAllMembers(bool activeOnly) const;
    /// Adds the member if it is new.
    Engine::Ref<ClanMember> UpdateMember(std::string_view playerId, DictSerialiser& s);

    Engine::Ref<ClanInvite> GetInviteData(std::string_view playerId) const;
    /// Those that nobody has answered.
    std::vector<Engine::Ref<ClanInvite>> GetActiveInvites() const;
    /// Records the signed-in player's answer ahead of the server.
    void SetClanInviteResponse(std::string_view playerId, bool accepted);

    /// Looks at neither the join criteria nor the clan's size.
    bool GetCanJoin(std::string_view playerId, std::string_view lang, int power, int level, int tier) const;

    std::string m_clanId;
    std::string m_ownerId;
    std::string m_name;
    std::string m_motto;
    int m_symbol = 0;
    bool m_leaderEdit = false;
    eJoinCriteria m_joinCriteria = eJoinCriteria::EVERYONE;
    std::string m_languageCode;
    std::string m_owner_message;
    int m_rank = 0;
    int m_score = 0;
    bool m_blocked = false;  ///< This and the next two concern the signed-in player.
    bool m_canReapply = false;
    std::string m_inviteStatus;
    std::string m_ownerName;
    std::string m_ownerAvatar;
    int m_ownerLevel = 0;
    double m_expireTime = 0;
    bool m_languageCriteria = false;
    int m_powerCriteria = 0;
    int m_levelCriteria = 0;
    int m_tierCriteria = 0;
    float m_inactiveKick = 0;  ///< This and the next are in days.
    float m_inactiveDemote = 0;
    bool m_inactiveUpdate = false;
    bool m_kickReapply = false;
    HelmetData m_helmetInfo;
    std::vector<Engine::Ref<ClanMember>> m_members;
    std::vector<Engine::Ref<ClanInvite>> m_invites;

private:
    void Clear();
    void ReadRules(DictSerialiser& s);
    void ReadMembers(DictSerialiser& s);
    void ReadMember(ClanMember& member, DictSerialiser& s) const;
};

/// The short form of a clan, as offered to a player who is looking for one.
struct RecruitingClanData : Engine::Object {
    /// Reads only.
    void Serialise(DictSerialiser& s);

    std::string m_clanId;
    std::string m_name;
    std::string m_motto;
    int m_symbol = 0;
    ClanData::eJoinCriteria m_joinCriteria = ClanData::eJoinCriteria::EVERYONE;
    std::string m_languageCode;
    std::string m_ownerName;
    std::string m_ownerId;
    int m_numMembers = 0;
    int m_score = 0;
    int m_rank = 0;
    std::string m_ownerAvatar;
    int m_ownerLevel = 0;
};

}  // namespace KW::Server
