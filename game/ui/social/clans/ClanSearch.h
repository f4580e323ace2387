#pragma once

#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/clans/ClanData.h"
#include "game/ui/social/clans/ClanDisplay.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

using RecruitingClans = std::vector<Engine::Ref<KW::Server::RecruitingClanData>>;

/// The clans that the server recommends, or those whose names match a search.
class ClanSearchPage final : public Engine::Component, public KW::Frontend::IScreenDisabledHandler {
public:
    ENGINE_ENUM(eState, Ready, Busy, Searching);

    static void Describe(Engine::Type<ClanSearchPage>& type);
    /// Reads the clans that a "findClanByName" reply lists, each as a summary.
    static RecruitingClans ReadClans(const Engine::List& clans);
    /// Whether a lesson runs, which the server hears with every request for recommendations.
    static bool InTutorial();

    void Init();
    void ClearPage();
    void OnScreenDisabled() override;

    void OnSetSearchName(const std::string& name);
    void OnStartSearch();
    void ClearSearch();

private:
    void Awake() override;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::optional<RecruitingClans> m_searchedClans;
    std::string m_searchName;
};

/// Where a player without a clan finds one; also lists the charter-league clans that the player owns.
class CreateOrJoinClanScreen final : public Engine::Component,
                                     public KW::Frontend::IScreenActivatedHandler,
                                     public KW::Frontend::IScreenDisabledHandler,
                                     public KW::Frontend::IFocusHandler,
                                     public IClanItemOwner {
public:
    static void Describe(Engine::Type<CreateOrJoinClanScreen>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override {}
    void OnFocus(bool initial) override;

    void RefreshOwnedPage();
    /// Asks the server for recommendations when the held ones are stale, once.
    void RefreshJoinPage();
    void RefreshSearchPage();
    void OnSetSearchName(const std::string& name);
    void OnStartSearch();
    void OnViewOwnedClan(const Engine::Ref<KW::Server::ClanData>& clan) override;

private:
    void Awake() override;
    void ShowRecruiting();

    Engine::Handle<ClanSearchPage> m_searchPage;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::string m_searchName;
};

/// One clan among those offered.
class RecruitingClanItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<RecruitingClanItem>&) {}

    void OnInitItem(int index, const Engine::Value& data) override;

    Engine::Ref<KW::Server::RecruitingClanData> clan;
};

}  // namespace Brim
