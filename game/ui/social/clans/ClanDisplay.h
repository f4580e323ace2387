#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/playerdata/clans/ClanData.h"

namespace KW::Frontend {
class UIDataDictionary;
}

// What every clan screen shows of a clan, and the lists and badge that recur on them.
namespace Brim {

/// Whether the signed-in player passes the clan's criteria: language, power, level and tier, not its size.
bool CanPlayerJoin(const KW::Server::ClanData& clan);
/// Whether the clan's active members fill it.
bool IsClanFull(const KW::Server::ClanData& clan);
/// The team power of the player's default lineup, as it is now.
int OwnTeamPower();
/// The key of the name of a role, "TEXT_Unknown" for a role that the clans' data does not name.
std::string RoleNameOf(int role);

/// A screen whose list of clans leads to each one.
class IClanItemOwner {
public:
    virtual void OnViewOwnedClan(const Engine::Ref<KW::Server::ClanData>& clan) = 0;

protected:
    ~IClanItemOwner() = default;
};

/// One clan of a list. A tap hands it to the screen that holds the list.
class ClanItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<ClanItem>& type);
    /// Writes the clan's variables. With `activeOnly`, "members" and its count are the active members only.
    static void PopulateDD(KW::Frontend::UIDataDictionary& dd, const KW::Server::ClanData& clan, bool activeOnly);

    void OnInitItem(int index, const Engine::Value& data) override;
    void OnViewClicked();

    Engine::Ref<KW::Server::ClanData> Clan;

private:
    bool m_activeOnly = true;
};

/// The members of a clan, active ones first and the best scorers at the top.
class ClanMemberListWidget final : public Engine::Component {
public:
    static void Describe(Engine::Type<ClanMemberListWidget>& type);
    static bool CompareMembers(const KW::Server::ClanMember& a, const KW::Server::ClanMember& b, double now);

    void Init(const KW::Server::ClanData& clan);

private:
    bool m_activeOnly = false;
    std::vector<Engine::Ref<KW::Server::ClanMember>> m_memberList;
};

/// One member of that list; a tap on the name opens the member's gamer card.
class ClanMemberItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<ClanMemberItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    /// Says when the clan season ends, for a member whose points do not count this season.
    void OnShowCantScore();
    void OnOpenGamerCard();

private:
    std::string m_clanId;
    std::string m_playerId;
};

/// The badge that says a clan needs the player: applications to answer, or chat not yet read.
class ClanCTAWidget final : public Engine::Component {
public:
    static void Describe(Engine::Type<ClanCTAWidget>& type);
    /// With the chat's last-seen time read from the player's preferences.
    static bool CanShowCTA(const KW::Server::ClanData& clan);

    void Refresh(const Engine::Ref<KW::Server::ClanData>& clan);
    void Refresh(const std::vector<Engine::Ref<KW::Server::ClanData>>& clans);

private:
    void Awake() override;
    void Publish(bool show);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

}  // namespace Brim
