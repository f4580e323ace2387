#pragma once

#include "engine/core/Event.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"
#include "game/playerdata/clans/ClanData.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class ClanMemberListWidget;

/// Any clan, over whatever screen it was tapped on: what it asks of a member, who is in it, and the way to join it, to
/// apply to it or to leave it.
class ClanCardDialog final : public KW::Frontend::SingletonFEScreen<ClanCardDialog>,
                             public KW::Frontend::IScreenActivatedHandler,
                             public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<ClanCardDialog>& type);
    static void Show(const std::string& clanId, const std::string& clanName);

    void OnScreenActivated() override;
    void OnScreenDisabled() override { OnScreenDeactivated(); }
    void OnScreenDeactivated();

    void OnJoinClanClicked();
    void OnApplyClanClicked();
    void OnLeave();

    const Engine::Ref<KW::Server::ClanData>& Clan() const { return m_clanData; }
    bool IsLoaded() const { return bool(m_clanData); }

    /// Raised each time the card has its clan to show.
    Engine::Event<> m_clanDataLoaded;

private:
    void SetUpScreen();
    void Refresh(const Engine::Ref<KW::Server::ClanData>& clanData);
    void CompareClanData(const Engine::Ref<KW::Server::ClanData>& data);
    void SetClanLeader();
    void AskToJoin();
    void Join();
    void Refetch();

    Engine::Handle<ClanMemberListWidget> m_membersWidget;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<KW::Server::ClanData> m_clanData;
    bool m_canScore = true;
};

/// A clan's badge, tapped: its summary, and the way to its screen or its card.
class ClanHelmetCardDialog final : public KW::Frontend::SingletonFEScreen<ClanHelmetCardDialog>,
                                   public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<ClanHelmetCardDialog>& type);
    static void Show(const std::string& clanId, const std::string& clanName);

    void OnScreenActivated() override;
    void ViewClan();

private:
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<KW::Server::ClanData> m_clanData;
};

}  // namespace Brim
