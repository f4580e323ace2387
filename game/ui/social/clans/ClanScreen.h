#pragma once

#include <vector>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/clans/ClanData.h"

namespace Engine {
class Button;
}

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class ClanChatWidget;
class ClanInviteListWidget;
class ClanLeagueData;
class ClanLeaguePage;
class ClanMemberListWidget;

/// The home of one clan, the one that the player's clan state calls viewed: its overview, chat, members, applications,
/// and its league's table and rewards. From here the player joins or leaves it, and opens its settings.
class ClanScreen final : public Engine::Component,
                         public KW::Frontend::IScreenActivatedHandler,
                         public KW::Frontend::IScreenDisabledHandler,
                         public KW::Frontend::IFocusHandler {
public:
    ENGINE_ENUM(eTabs, Overview, Chat, Members, Review, Leaderboard, Rewards);

    static void Describe(Engine::Type<ClanScreen>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnFocus(bool isInitialFocus) override;

    /// Shows the clan as its record now is.
    void Refresh();
    /// Nothing happens for the tab that is shown.
    void SetTab(eTabs newTab);
    eTabs Tab() const { return m_tab; }
    /// The owner may, and a leader when the clan lets leaders edit.
    bool CanEdit() const;
    const Engine::Ref<KW::Server::ClanData>& Clan() const { return m_clanData; }

    // The tabs' toggles; each is heard when its tab is switched on.
    void SetOverviewTab(bool on);
    void SetChatTab(bool on);
    void SetMembersTab(bool on);
    void SetReviewTab(bool on);
    void SetLeaderboardTab(bool on);
    void SetRewardsTab(bool on);

    void OnJoinClanClicked();
    void OnLeaveClicked();
    void OpenClanEditDialog();
    void ForceUpdateClanData();

private:
    void TakeViewedClan();
    void SetupTitleBar();
    void RefreshSeasonEnd();
    void FollowSeason(const Engine::Ref<ClanLeagueData>& table);
    void CompareClanData(const Engine::Ref<KW::Server::ClanData>& data);
    void AskToJoin();
    void Join();
    void ConfirmLeave();
    void OnTab(eTabs tab, bool enable);
    Engine::Routine UpdateBanTime();
    void PublishBan();
    void StartExplainLesson();
    Engine::Routine StartExplainLessonWhenFree();

    Engine::Handle<ClanMemberListWidget> m_membersWidget;
    Engine::Handle<ClanInviteListWidget> m_invitesWidget;
    Engine::Handle<ClanLeaguePage> m_clanLeaguePage;
    Engine::Handle<ClanChatWidget> m_chatWidget;
    eTabs m_tab = eTabs::Overview;
    Engine::Ref<KW::Server::ClanData> m_clanData;
    std::string m_clanId;
    Engine::Ref<KW::Server::ClanMember> m_localMember;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::RoutineHandle m_banCheck;
    Engine::RoutineHandle m_lessonStart;
    double m_leagueEndTs = 0;                   ///< Synced seconds.
    Engine::Ref<ClanLeagueData> m_seasonTable;  ///< Whose season end is shown.
    bool m_wasMember = false;                   ///< As the screen last showed the clan.
};

/// The applications to a clan, for its owner or leaders to answer.
class ClanInviteListWidget final : public Engine::Component {
public:
    static void Describe(Engine::Type<ClanInviteListWidget>& type);

    void Init(const Engine::Ref<KW::Server::ClanData>& clan);
    /// A player who was blocked before is looked at first, in a panel whose button then answers.
    void OnRespondInvite(const Engine::Ref<KW::Server::ClanInvite>& invite, bool accept);
    void SetInspectingInvite(bool inspecting);
    void ConfirmInspected();

private:
    void Respond(const Engine::Ref<KW::Server::ClanInvite>& invite, bool accept);

    Engine::Ref<KW::Server::ClanData> m_clanData;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::vector<Engine::Ref<KW::Server::ClanInvite>> m_inviteList;
    Engine::Ref<KW::Server::ClanInvite> m_inspected;
};

/// One application.
class ClanInviteItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<ClanInviteItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void OnRespondClicked(bool accept);

private:
    Engine::Ref<KW::Server::ClanInvite> m_invite;
};

}  // namespace Brim
