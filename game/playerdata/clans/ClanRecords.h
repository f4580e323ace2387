#pragma once

#include "engine/core/Value.h"

// The small records of a clan. All are only ever read from the server, and their times are on the synced clock.
namespace KW {
class DictSerialiser;
}

namespace KW::Server {

struct ClanMember : Engine::Object {
    void Serialise(DictSerialiser& s);
    bool GetIsActive(double serverTime) const;

    std::string m_clanId;
    std::string m_playerId;
    std::string m_name;
    std::string m_avatar;
    int m_role = 0;  ///< A ClanRoles::eRole.
    int m_score = 0;
    double m_joinTs = 0;
    double m_updatedTs = 0;
    double m_inactiveTs = 0;  ///< Seconds without activity that the clan allows; negative for no limit.
    int m_teamPower = 0;
    double m_chatBanTs = 0;  ///< When the ban ends.
    bool m_canScore = false;
};

/// An application or an invitation, with the answer once it is given.
struct ClanInvite : Engine::Object {
    void Serialise(DictSerialiser& s);
    /// Whether the player had been blocked from the clan.
    bool IsReapply() const { return m_blockTs != 0; }

    std::string m_clanId;
    std::string m_playerId;
    int m_expireTs = -1;
    std::string m_name;
    std::string m_namePrev;
    std::string m_avatar;
    int m_level = 0;
    int m_teamPower = 0;
    double m_blockTs = 0;
    std::string m_message;
    bool m_accepted = false;
    std::string m_responseFrom;  ///< A player's id; empty while unanswered.
    int m_responseTs = -1;
    std::string m_acceptStatus;
};

/// A member's request for help.
struct ClanHelp : Engine::Object {
    /// Ignores an update that is older than the last.
    void Serialise(DictSerialiser& s);
    void CollectHelp() { --m_numToCollect; }

    std::string m_helpId;
    std::string m_playerId;
    std::vector<int> m_helpers;
    int m_helpRequired = 0;
    int m_numToCollect = 0;
    double m_expireTS = 0;
    double m_updatedTS = 0;
    int m_version = -1;
    Engine::Dictionary m_request;
};

struct HelmetData {
    void Serialise(DictSerialiser& s);
    void Clear();

    std::string m_name;
    Engine::Dictionary m_properties;
};

}  // namespace KW::Server
