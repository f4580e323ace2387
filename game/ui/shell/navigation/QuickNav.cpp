/*
 * Keeps the slide-out menu in step with the player's progress by writing variables into the
 * UIDataDictionary on its own object. Awake fetches that dictionary, and the other methods write
 * through it, so it has to run first. Lessons switch the button through EnableButton, while screen
 * activation, focus, pack updates and opening the panel lead to UpdateCTA. There QuickNavBadges
 * works out the badges and gives back their count, which picks the button's state, and the shop
 * tab kept for the next jump.
 */
#include "game/ui/shell/navigation/QuickNav.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/widgets/PlayerResourceWidget.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(QuickNav);

void QuickNav::Describe(Type<QuickNav>& type) {
    // The strings are the names under which the handlers are registered, so renaming a method does
    // not rename its handler. "OnClose" is the one that differs from its method, Close.
    type.Field("m_programTab", &QuickNav::m_programTab)
        .Handler("OnOpen", &QuickNav::OnOpen)
        .Handler("OnClose", &QuickNav::Close)
        .Handler("OnHomeClicked", &QuickNav::OnHomeClicked)
        .Handler("OnTeamClicked", &QuickNav::OnTeamClicked)
        .Handler("OnModeSelectClicked", &QuickNav::OnModeSelectClicked)
        .Handler("OnShopClicked", &QuickNav::OnShopClicked)
        .Handler("OnShopCoins", &QuickNav::OnShopCoins)
        .Handler("OnShopGems", &QuickNav::OnShopGems)
        .Handler("OnShopCredits", &QuickNav::OnShopCredits)
        .Handler("OnShopForPlayerResourceWidget", &QuickNav::OnShopForPlayerResourceWidget)
        .Handler("OnExchangeStoreClicked", &QuickNav::OnExchangeStoreClicked)
        .Handler("OnQuickPlayClicked", &QuickNav::OnQuickPlayClicked)
        .Handler("OnCampaignClicked", &QuickNav::OnCampaignClicked)
        .Handler("OnProgramArenaClicked", &QuickNav::OnProgramArenaClicked)
        .Handler("OnProgramSagaClicked", &QuickNav::OnProgramSagaClicked)
        .Handler("OnLeagueClicked", &QuickNav::OnLeagueClicked)
        .Handler("OnEventClicked", &QuickNav::OnEventClicked)
        .Handler("OnEventsClicked", &QuickNav::OnEventsClicked)
        .Handler("OnTrainingGroundClicked", &QuickNav::OnTrainingGroundClicked)
        .Handler("OnAchievementsClicked", &QuickNav::OnAchievementsClicked)
        .Handler("OnProfileClicked", &QuickNav::OnProfileClicked)
        .Handler("OnXPRoadClicked", &QuickNav::OnXPRoadClicked)
        .Handler("OnInboxClicked", &QuickNav::OnInboxClicked)
        .Handler("OnClansClicked", &QuickNav::OnClansClicked)
        .Handler("OnCalendarClicked", &QuickNav::OnCalendarClicked)
        .Handler("OnMessageOfTheDayClicked", &QuickNav::OnMessageOfTheDayClicked)
        .Handler("OnChainedOfferClicked", &QuickNav::OnChainedOfferClicked)
        .Handler("OnStadiumCrateSlotsClicked", &QuickNav::OnStadiumCrateSlotsClicked)
        .Handler("OnCraftingClicked", &QuickNav::OnCraftingClicked)
        .Handler("OnCraftingRecipeClicked", &QuickNav::OnCraftingRecipeClicked)
        .Handler("OnSeasonProgramClicked", &QuickNav::OnSeasonProgramClicked)
        .Handler("OnSeasonProgramRewardsClicked", &QuickNav::OnSeasonProgramRewardsClicked)
        .Handler("OnSeasonProgramTaskClicked", &QuickNav::OnSeasonProgramTaskClicked)
        .Handler("OnSeasonProgramCraftingClicked", &QuickNav::OnSeasonProgramCraftingClicked)
        .Handler("OnFtueTasks", &QuickNav::OnFtueTasks)
        .Handler("OnFtueTaskClicked", &QuickNav::OnFtueTaskClicked)
        .Handler("OnFtueRewardsClicked", &QuickNav::OnFtueRewardsClicked)
        .Handler("OnTaskClicked", &QuickNav::OnTaskClicked)
        .Handler("OnPowerPassRewards", &QuickNav::OnPowerPassRewards)
        .Handler("OnInventoryClicked", &QuickNav::OnInventoryClicked)
        .Handler("OnMarketplaceClicked", &QuickNav::OnMarketplaceClicked);
}

// The dictionary must be found before Close and EnableButton, since both write to it at once. They
// also give the panel and the button a known state before any screen is activated.
void QuickNav::Awake() {
    SingletonComponent::Awake();
    m_dd = GetComponent<UIDataDictionary>();
    Close();
    EnableButton(true);
    // Without a tutorial manager at this point nothing is subscribed, and the button stays enabled
    // until someone calls EnableButton.
    if (const auto tutorial = TutorialManager::Instance()) {
        tutorial->LessonStarted.Add(this, [this] { EnableButton(false); });
        tutorial->LessonEnded.Add(this, [this] { EnableButton(true); });
    }
}

void QuickNav::OnScreenActivated() {
    // The layer comes in after this frame's update, and would otherwise be drawn once as written, the panel open,
    // before its values reach it.
    m_dd->UpdateVariables();
    Event<>& packsUpdated = PlayerData::GetPacksData()->m_packsUpdated;
    // Removing first keeps a single subscription when the screen is activated twice with no
    // OnScreenDisabled in between.
    packsUpdated.Remove(this, &QuickNav::UpdateCTA);
    packsUpdated.Add(this, &QuickNav::UpdateCTA);
    // Packs may have changed while nothing was subscribed, so the badges are not left to wait for
    // the next event.
    UpdateCTA();
}

void QuickNav::OnScreenDisabled() {
    // The packs are reached only while the player's data exists, as a screen can be disabled after
    // it has gone.
    if (PlayerData::Instance()) PlayerData::GetPacksData()->m_packsUpdated.Remove(this, &QuickNav::UpdateCTA);
}

// Flag and variable change together, so IsOpen agrees with what the panel is told. Closing a
// closed panel does no harm, which lets Awake and every default jump check call it.
bool QuickNav::Close() {
    m_isOpen = false;
    m_dd->SetVariable("panel_state", "Closed");
    return true;
}

void QuickNav::OnOpen() {
    // The same button opens and closes: a second press ends here, before anything is logged or
    // recalculated.
    if (m_isOpen) {
        Close();
        return;
    }
    if (Navigation::IsGameHubActive()) Navigation::LogHubButton("menu");
    m_isOpen = true;
    m_openTime = Time::RealtimeSinceStartup();
    m_dd->SetVariables(
        {{"panel_state", "Active"}, {"update_scroll", true}, {"team_name", PlayerData::GetTeamData()->PlayerTeam}});
    // Locks, team state and badges are worked out on each opening, so the panel does not show what
    // held when it was last open.
    ShowRequirements();
    m_dd->SetVariable("team_state", GetTeamState());
    UpdateCTA();
}

void QuickNav::ShowRequirements() {
    using enum eUnlockableFeature;
    const PlayerData& player = *PlayerData::Instance();
    // Programs need the lesson behind PowerPass finished as well as their own unlock. While that
    // lesson is pending, the live hub can meet its requirement below when programs and quests do
    // not.
    const bool hasPrograms = player.IsFeatureUnlockedWaitForTutorial(PowerPass) && player.IsProgramFeatureUnlocked();
    m_dd->SetVariables({{"meets_clans_level_requirement", player.IsFeatureUnlocked(Clan)},
                        {"meets_marketplace_level_requirement", player.IsFeatureUnlocked(Marketplace)},
                        {"meets_crafting_level_requirements", player.IsFeatureUnlocked(Crafting)},
                        {"meets_program_level_requirement", hasPrograms},
                        {"meets_livehub_level_requirement", player.IsFeatureUnlocked(PowerPass)},
                        {"meets_training_requirement", player.IsFeatureUnlockedWaitForTutorial(Training)},
                        {"meets_quest_requirement", hasPrograms},
                        {"meets_event_requirement", player.IsFeatureUnlocked(Events)}});
}

void QuickNav::EnableButton(bool enable) {
    m_isEnabled = enable;
    UpdateButtonState();
}

void QuickNav::SetTutorialRequiresQuicknav(bool isRequired) {
    m_tutorialRequiresQuicknav = isRequired;
    UpdateButtonState();
}

// Chooses between two states only. The third, "CTA", needs the badge count and comes from
// UpdateCTA.
void QuickNav::UpdateButtonState() { m_dd->SetVariable("button_state", IsQuickNavActive() ? "Available" : "Disabled"); }

void QuickNav::UpdateCTA() {
    // Set ahead of the lesson's early return, so Continue is right during a lesson too.
    m_dd->SetVariable("continue", DetermineContinueFunctionality());
    // A tab from an earlier pass must not steer the next shop jump once its pack is gone or a
    // lesson has begun.
    m_shopTab.clear();
    // During a lesson the badges are not worked out, and the button depends on whether the lesson
    // asked for the menu, not on m_isEnabled.
    if (TutorialManager::Instance()->IsActive()) {
        m_dd->SetVariables(
            {{"button_state", m_tutorialRequiresQuicknav ? "Available" : "Disabled"}, {"cta_state", "None"}});
        return;
    }
    const auto [count, shopTab] = m_badges.Update(m_dd);
    m_shopTab = shopTab;
    // The condition groups as (count == 0 or new player). Two badges give "CTA" to an established
    // player but "Available" to a new one, though cta_count is 2 for both.
    const char* whenEnabled = count == 0 || PlayerData::Instance()->IsNewPlayer() ? "Available" : "CTA";
    m_dd->SetVariable("button_state", m_isEnabled ? whenEnabled : "Disabled");
    m_dd->SetVariable("cta_count", count);
}

}  // namespace Brim
