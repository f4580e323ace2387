#include "game/ui/shell/navigation/QuickNavBadges.h"

#include <algorithm>

#include "framework/core/PerPlayerPrefs.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/programs/RewardCalenderParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/profile/PlayerMessageOfTheDayData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/programs/RewardCalender.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/shop/PlayerChainedOfferData.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/ui/shell/payloads/ModeStateData.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

constexpr int kMaxEntries = 3;

bool IsUnlocked(eUnlockableFeature feature) { return PlayerData::Instance()->IsFeatureUnlocked(feature); }

/// The crate's name, without its tier.
std::string SanitiseCrateId(const std::string& crateId) {
    return PlayerStadiumsModeData::CrateData(crateId).IconName();
}

/// Only when a card has come in since the lineup was last looked at.
bool ShouldShowImproveTeamCTA() {
    const auto flow = FEFlowController::Instance()->FindFlowStateData<ILineupComparable>();
    const std::string lineupId = flow ? flow->LineupId() : PlayerTeamData::DEFAULT_TEAM_ID;
    return KW::PerPlayerPrefs::GetDouble("editteam::last_viewed_lineup_" + lineupId) <=
           KW::PerPlayerPrefs::GetDouble("roster::inventory_updated");
}

bool HasBetterPlayer() {
    return ShouldShowImproveTeamCTA() &&
           PlayerData::GetTeamData()->CanLineupBeImproved(PlayerTeamData::DEFAULT_TEAM_ID);
}

/// Only a calendar that the player has: with none, every moment counts as collectable.
bool HasCalendarReward() {
    const auto calendar = PlayerData::GetRewardCalender();
    return RewardCalenderParams::Instance()->m_calenderEnabled && calendar->IsEnabled() && calendar->CanCollect();
}

bool HasUnreadMail() {
    const auto mailbox = PlayerData::GetMailbox();
    if (KW::PerPlayerPrefs::GetInt("clan_invites_notif", 1) < 1) return mailbox->GetNumMail("inbox", true) > 0;
    return mailbox->GetNumMail(std::vector<std::string>{"inbox", "invites"}, true) > 0;
}

bool HasFreeChainedOffer() {
    return std::ranges::any_of(PlayerData::GetChainedOfferData()->GetActiveOffers(),
                               &PlayerChainedOfferData::Offer::HasFreeOffer);
}

bool HasMailInClan(const std::string& clanId) {
    const Ref<ClanLeagueData> league = PlayerData::GetClanLeagueData()->GetClanLeagueData(clanId);
    return (league && league->GetRewardsMail()) || PlayerData::GetCharterLeagueData()->HasRewards(clanId);
}

bool HasClanRewards() {
    if (!IsUnlocked(eUnlockableFeature::Clan)) return false;
    const auto clans = KW::Server::PlayerClanData::Instance();
    return (clans->IsPlayerInClan() && HasMailInClan(clans->GetPlayerClanId())) ||
           std::ranges::any_of(PlayerData::GetCharterLeagueData()->OwnedRarityIds(), HasMailInClan);
}

Ref<RewardedPackData> FindTutorialPack() {
    for (const Ref<RewardedPackData>& pack : PlayerData::GetPacksData()->RewardedPacks()) {
        if (pack->m_defId.starts_with("tutorial") && PlayerData::GetResources()->CanAfford(pack->m_cost)) return pack;
    }
    return nullptr;
}

}  // namespace

int QuickNavBadges::Update(const Handle<UIDataDictionary>& dd, std::string& shopTab) {
    m_dd = dd;
    m_count = 0;
    // The most urgent first.
    Entry("show_level_up", PlayerData::GetXPRoadData()->RewardsToCollect > 0);
    ShowCraftingCTA();
    ShowCrateCTAs();
    ShowPackCTAs(shopTab);
    MarkerAndEntry("show_team_cta", "show_better_player", HasBetterPlayer());
    MarkerAndEntry("show_calendar_cta", "show_calendar", HasCalendarReward());
    ShowPassCTAs();
    MarkerAndEntry("show_training_cta", "show_training", PlayerData::GetTrainingData()->HasTrainingComplete());
    MarkerAndEntry("show_inbox_message_cta", "show_inbox_message", HasUnreadMail());
    MarkerAndEntry("show_chained_offer_cta", "show_chained_offer", HasFreeChainedOffer());
    MarkerAndEntry("show_achievement_cta", "show_achievements",
                   PlayerData::GetAccountStats()->HasAchievementToCollect());
    Marker("show_clans_cta", HasClanRewards());
    Marker("show_motd_cta", HasRoom() && !PlayerData::GetPlayerMessageOfTheDayData()->GetNextMessages().empty());
    return m_count;
}

bool QuickNavBadges::HasRoom() const { return m_count < kMaxEntries; }

bool QuickNavBadges::Entry(const std::string& variable, bool isWaiting, bool isVisible) {
    const bool counts = isWaiting && HasRoom();
    if (counts) ++m_count;
    m_dd->SetVariable(variable, counts && isVisible);
    return counts;
}

void QuickNavBadges::Marker(const std::string& variable, bool isWaiting) const {
    m_dd->SetVariable(variable, isWaiting && !PlayerData::Instance()->IsNewPlayer());
}

void QuickNavBadges::MarkerAndEntry(const std::string& marker, const std::string& entry, bool isWaiting) {
    Marker(marker, isWaiting);
    Entry(entry, isWaiting);
}

void QuickNavBadges::ShowCraftingCTA() {
    const auto ready = PlayerData::GetCraftingData()->GetRewardsToCollect();
    const bool isWaiting = IsUnlocked(eUnlockableFeature::Crafting) && !ready.empty();
    if (isWaiting) m_craftingEvent = ready.front();
    MarkerAndEntry("show_crafting_left_cta", "show_crafting", isWaiting);
}

void QuickNavBadges::ShowCrateCTAs() {
    const PlayerStadiumsModeData& stadiums = *PlayerData::GetStadiumsModeData();
    const auto crate = std::ranges::find_if(stadiums.Crates, [](const auto& c) { return c && c->State == "unlocked"; });
    const bool hasUnlocked = IsUnlocked(eUnlockableFeature::Stadiums) && crate != stadiums.Crates.end();
    if (hasUnlocked) m_dd->SetVariable("unlocked_crate_id", (*crate)->IconName());
    Entry("show_crate_unlocked", hasUnlocked);

    m_dd->SetVariable("free_crate_id", SanitiseCrateId(stadiums.FreeCrate()));
    Entry("show_free_crate", !stadiums.FreeCrate().empty());
}

void QuickNavBadges::ShowPackCTAs(std::string& shopTab) {
    const Ref<RewardedPackData> freePack = PlayerData::GetPacksData()->GetNextFreeRewardedPack(true);
    const bool hasFreePack = freePack && freePack->HasTab();
    if (hasFreePack) shopTab = freePack->Tab();
    Entry("show_free_pack", hasFreePack);

    const Ref<RewardedPackData> tutorialPack = FindTutorialPack();
    const bool hasTutorialPack = tutorialPack && tutorialPack->HasTab();
    if (Entry("show_tutorial_pack", hasTutorialPack)) shopTab = tutorialPack->Tab();
    Marker("show_shop_cta", hasFreePack || hasTutorialPack);
}

void QuickNavBadges::ShowPassCTAs() {
    const auto stats = PlayerData::GetAccountStats();
    ShowPassCTA("ftue", false, *stats->m_ftueTasks, PlayerData::GetFtueTaskData()->HasUncollectedReward());

    const auto program = PlayerData::GetSeasonalProgramData();
    const PassEntries shown = ShowPassCTA("program", true, *stats->m_programTasks, program->HasUncollectedReward());
    const auto showText = [&](const char* variable, const std::string& kind) {
        const std::string ownKey = "TEXT_QuickNavProgram" + kind + "Ready_" + program->ProgramId();
        m_dd->SetVariables({{"program_id", program->ProgramId()},
                            {variable, Localization::Exists(ownKey) ? ownKey : "TEXT_Program" + kind + "Ready"}});
    };
    if (shown.task) showText("season_cta_string_task", "Task");
    if (shown.reward) showText("season_cta_string_reward", "Reward");
}

QuickNavBadges::PassEntries QuickNavBadges::ShowPassCTA(const std::string& featureKey, bool completedFtue,
                                                        const PeriodicTasks::TaskList& tasks, bool hasRewardToCollect) {
    const bool isCurrent =
        IsUnlocked(eUnlockableFeature::PowerPass) && completedFtue != PlayerData::GetFtueTaskData()->ShowFtuePass();
    const bool isVisible =
        isCurrent && PlayerData::Instance()->IsFeatureUnlockedWaitForTutorial(eUnlockableFeature::PowerPass);
    const bool hasTaskToCollect = tasks.GetNumTasksReadyToCollect(!completedFtue) > 0;
    const bool tasksWantAttention = hasTaskToCollect || tasks.HasNewTasks();

    const std::string prefix = "show_" + featureKey;
    m_dd->SetVariable(prefix + "_task_cta", isVisible && tasksWantAttention);
    m_dd->SetVariable(prefix + "_reward_cta", isVisible && (hasRewardToCollect || tasksWantAttention));
    return {.task = Entry(prefix + "_task", isCurrent && hasTaskToCollect, isVisible),
            .reward = Entry(prefix + "_reward_road", isCurrent && hasRewardToCollect, isVisible)};
}

}  // namespace Brim
