#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/progress/PlayerTutorial.h"

namespace Engine {
class CanvasGroup;
}

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class BrimPlayerItem;
class ClanCTAWidget;
class StadiumPostMatchUI;
enum class eUnlockableFeature;

/// The home screen: says what is unlocked and what waits, leads to each feature, and keeps the crates up to date.
class GameHUBScreen final : public Engine::Component,
                            public KW::Frontend::IScreenActivatedHandler,
                            public KW::Frontend::IScreenDisabledHandler,
                            public KW::Frontend::IFocusHandler,
                            public KW::Frontend::IBackButtonHandler {
public:
    ENGINE_ENUM(ePlayNowState, CampaignMatch, CampaignPlayoffs, CampaignFinished);
    /// What fills the hub: its home, or the carousel of stadiums.
    ENGINE_ENUM(eView, Home, Stadiums);

    static void Describe(Engine::Type<GameHUBScreen>& type);

    /// Marks the market's explanations (its own, and those of selling and trading on it) as read on this device, as
    /// for a player who knows the game.
    static void MarkMarketExplained();

    /// Shows the feature as newly unlocked, until the next activation.
    void UnlockFeature(eUnlockableFeature feature);
    void SetFeatureUnlockState(eUnlockableFeature feature, const std::string& state);
    void Refresh();
    /// Plays a stadium match's rewards that wait, where the layout has the place for them; else only logs them.
    void CheckAndShowStadiumPostMatch();
    /// Developers' views of the stadium rewards sequence: a won match at the second stadium, with or without a crate,
    /// is left waiting in the post-match record and played where the hub has the place for it.
    void DebugTestPostMatchUI();
    void DebugTestPostMatchUINoCrate();

    /// The card that the synergy lesson works on; the lesson sets it, the hub keeps it.
    Engine::Ref<BrimPlayerItem> SynergyTutorialItem;

    /// Set by the flow state that shows the hub, and kept while features open over it.
    void ShowView(eView view);
    eView View() const { return m_view; }

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnFocus(bool isInitialFocus) override;
    /// Back leads from the stadiums to the home, and no further.
    bool OnBackButton() override;

private:
    void Awake() override;

    void ShowTestPostMatch(bool withCrate);
    /// The player's profile heads the home; the carousel puts its own title there.
    void ShowHomeTitle() const;
    void SetViewVariables();
    void OnPlayNow();
    void OnEditTeam();
    void OpenShop();
    void OnEventsClicked();
    void OnLiveHub();
    void OnLeague();
    void OnClan();
    void OnCrafting();
    void OnEvents();
    void OnTraining();
    void OnQuests();
    void OnCrates();
    void OpenInventoryScreen();
    void OpenMarketplaceScreen();

    /// Starts the first lesson of the hub's order whose test passes.
    void ManageTutorials();
    /// Starts the lesson of a feature that is unlocked, while the hub has the focus and no other lesson runs.
    bool TryStartTutorial(eUnlockableFeature feature, PlayerTutorial::eLesson lesson);
    bool TryStartGuildsUnlockTutorial();
    bool TryStartMarketplaceTutorial();
    bool TryStartLiveHubTutorial();
    /// When crafting has opened to the player and its lesson is due.
    bool TryStartCraftingtutorial();
    bool TryStartTrainingTutorial();
    /// A first card to train: a common or rare quarterback copied from an athlete.
    bool TryStartTrainingLevelUpTutorial();
    bool TryStartTrainingRankUpTutorial();
    /// Once the player holds a mint token of any rarity.
    bool TryStartMintTutorial();
    bool TryStartEventsTutorial();
    bool TryStartCratesTutorial();
    bool TryStartStadiumTutorial();
    bool TryStartSecondStadiumTutorial();
    /// The stadium lessons start without the feature gate and the focus of the others.
    bool TryStartDirectly(PlayerTutorial::eLesson lesson);
    /// When quick trade is open to the player and its first lesson is due.
    bool TryStartQuickTradeTutorial();
    bool TryStartRewardedPackTutorial();
    bool TryStartForceCollectFtueTask();

    void RefreshMail();
    void RefreshMarketplace();
    void RefreshCampaign();
    void RefreshTeamPower();
    void RefreshCollectables();
    void RefreshProgramVisibility();
    void RefreshSkin();
    void RefreshLeague();
    void RefreshWorkshops();
    void RefreshFeaturedEvents();
    void RefreshFeaturedOffers();
    void FollowChanges();
    void StopFollowingChanges();
    Engine::Routine CheckCratesPeriodically();
    Engine::Routine FollowOfferEnds();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<ClanCTAWidget> m_clanCTA;
    Engine::Handle<StadiumPostMatchUI> m_postMatchUI;  ///< May be unset.
    Engine::Handle<Engine::CanvasGroup> m_homeView;
    Engine::RoutineHandle m_crateCheck;
    Engine::RoutineHandle m_offerEnds;
    eView m_view = eView::Home;
    double m_nextOfferEnd = 0;  ///< Synced seconds: when the first featured offer ends.
};

}  // namespace Brim
