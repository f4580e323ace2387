/*
 * Decides which badges the menu lights and writes each result to the data dictionary passed to
 * Update. Update runs a table of checks in the order of eCallToAction, telling each whether a menu
 * entry is still free. A check can write two things: a marker beside a button, and an entry that
 * counts towards the limit of three. Some checks leave state for later ones, namely m_hasFreePack,
 * m_hasTaskToCollect and m_shopTab, so the order of the enum matters. The checks write through
 * m_dd, which Update sets first.
 */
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

// Limits the entries lit in one pass, and so the count that Update returns. Markers do not use up
// a place.
constexpr int kMaxEntries = 3;

bool IsUnlocked(eUnlockableFeature feature) { return PlayerData::Instance()->IsFeatureUnlocked(feature); }

bool IsNewPlayer() { return PlayerData::Instance()->IsNewPlayer(); }

// The new player's tasks count as completed as soon as their pass is no longer the one to show.
bool HasCompletedFtue() { return !PlayerData::GetFtueTaskData()->ShowFtuePass(); }

/// Only when a card has come in since the lineup was last looked at.
bool ShouldShowImproveTeamCTA() {
    // A flow that carries a lineup is judged by that lineup's last viewing, and without one the
    // default team's is used.
    const auto flow = FEFlowController::Instance()->FindFlowStateData<ILineupComparable>();
    const std::string lineupId = flow ? flow->LineupId() : PlayerTeamData::DEFAULT_TEAM_ID;
    // Viewed at 100 with cards arriving at 120 passes, since 100 <= 120; viewed again at 130 it
    // fails. Equal times pass.
    return KW::PerPlayerPrefs::GetDouble("editteam::last_viewed_lineup_" + lineupId) <=
           KW::PerPlayerPrefs::GetDouble("roster::inventory_updated");
}

// Takes any clan id, so ShowSquadsCTA can use it for the player's own clan and as the predicate
// over the owned rarity ids. A clan with no league data can still have charter rewards.
bool HasMailInClan(const std::string& clanId) {
    const Ref<ClanLeagueData> league = PlayerData::GetClanLeagueData()->GetClanLeagueData(clanId);
    return (league && league->GetRewardsMail()) || PlayerData::GetCharterLeagueData()->HasRewards(clanId);
}

// Gives the first pack in list order whose id begins with "tutorial" and whose cost the player can
// pay now, or null. The result can therefore change with the player's resources alone.
Ref<RewardedPackData> FindTutorialPack() {
    for (const Ref<RewardedPackData>& pack : PlayerData::GetPacksData()->RewardedPacks()) {
        if (pack->m_defId.starts_with("tutorial") && PlayerData::GetResources()->CanAfford(pack->m_cost)) return pack;
    }
    return nullptr;
}

}  // namespace

QuickNavBadges::QuickNavBadges() {
    using enum eCallToAction;
    const std::pair<eCallToAction, Check> checks[] = {
        {LevelUp, &QuickNavBadges::ShowLevelUpCTA},
        {Crafting, &QuickNavBadges::ShowCraftingCTA},
        {CollectCrate, &QuickNavBadges::ShowCollectCrateCTA},
        {FreeCrate, &QuickNavBadges::ShowFreeCrateCTA},
        {FreePack, &QuickNavBadges::ShowFreePackCTA},
        {TutorialPack, &QuickNavBadges::ShowTutorialPackCTA},
        {ImproveTeam, &QuickNavBadges::ShowImproveTeamCTA},
        {RewardCalendar, &QuickNavBadges::ShowRewardCalendarCTA},
        {FtueTasks, &QuickNavBadges::ShowCollectFtueTaskCTA},
        {FtueRewards, &QuickNavBadges::ShowCollectFtueRewardCTA},
        {ProgramTasks, &QuickNavBadges::ShowCollectProgramTaskCTA},
        {ProgramRewards, &QuickNavBadges::ShowCollectProgramRewardCTA},
        {TrainingComplete, &QuickNavBadges::ShowTrainingCompleteCTA},
        {Mail, &QuickNavBadges::ShowMailCTA},
        {ChainedOffers, &QuickNavBadges::ShowChainedOfferCTA},
        {Achiements, &QuickNavBadges::ShowAchievementsCTA},
        {Clans, &QuickNavBadges::ShowSquadsCTA},
        {MessageOfTheDay, &QuickNavBadges::ShowMessageOfTheDayCTA},
    };
    // A new enumerator without a row stops the build here. Only the number of rows is compared, so
    // a row that repeats an action would compile and leave another action without its check.
    static_assert(std::size(checks) == static_cast<std::size_t>(NUM));
    // The enum value is the index, so reordering the rows above changes nothing, while reordering
    // the enum changes which entries win the three places.
    for (const auto& [callToAction, check] : checks) m_ctaCheckDict.at(static_cast<std::size_t>(callToAction)) = check;
}

// Every check runs on every pass, even when the places are full, because each must also switch off
// what no longer applies. With three entries lit, the remaining checks get false and count stays
// at 3. The tab is moved out with the result, so none is carried into the next pass.
QuickNavBadges::Result QuickNavBadges::Update(const Handle<UIDataDictionary>& dd) {
    m_dd = dd;
    m_shopTab.clear();
    int count = 0;
    for (const Check check : m_ctaCheckDict)
        if ((this->*check)(count < kMaxEntries)) ++count;
    return {count, std::exchange(m_shopTab, {})};
}

std::string QuickNavBadges::SanitiseCrateId(const std::string& crateId) {
    return PlayerStadiumsModeData::CrateData(crateId).IconName();
}

// Writes false as well as true, so an entry goes dark when its reason ends or when earlier entries
// have taken the places. The returned value is what Update counts.
bool QuickNavBadges::Entry(const std::string& variable, bool canShow, bool isWaiting) {
    const bool isShown = canShow && isWaiting;
    m_dd->SetVariable(variable, isShown);
    return isShown;
}

// Takes no account of the limit on entries, but stays dark for a new player whatever is waiting.
void QuickNavBadges::Marker(const std::string& variable, bool isWaiting) const {
    m_dd->SetVariable(variable, isWaiting && !IsNewPlayer());
}

// If something waits after three entries are lit, the marker is set to true for an established
// player, the entry to false, and the result is false. The button is still marked though the menu
// has no room for the entry.
bool QuickNavBadges::MarkerAndEntry(const std::string& marker, const std::string& entry, bool canShow, bool isWaiting) {
    Marker(marker, isWaiting);
    return Entry(entry, canShow, isWaiting);
}

bool QuickNavBadges::ShowLevelUpCTA(bool canShow) {
    return Entry("show_level_up", canShow, PlayerData::GetXPRoadData()->RewardsToCollect > 0);
}

bool QuickNavBadges::ShowCraftingCTA(bool canShow) {
    const auto ready = PlayerData::GetCraftingData()->GetRewardsToCollect();
    const bool isWaiting = IsUnlocked(eUnlockableFeature::Crafting) && !ready.empty();
    // Remembers the first event with rewards ready. With nothing waiting the earlier value stays,
    // so it means something only while the crafting badge is lit.
    if (isWaiting) m_craftingEvent = ready.front();
    return MarkerAndEntry("show_crafting_left_cta", "show_crafting", canShow, isWaiting);
}

bool QuickNavBadges::ShowCollectCrateCTA(bool canShow) {
    const PlayerStadiumsModeData& stadiums = *PlayerData::GetStadiumsModeData();
    // Empty slots are skipped, and the first crate whose state is "unlocked" supplies the icon.
    // The icon's variable is left alone when there is none, as the entry is then dark.
    const auto crate = std::ranges::find_if(stadiums.Crates, [](const auto& c) { return c && c->State == "unlocked"; });
    const bool hasUnlocked = crate != stadiums.Crates.end();
    if (hasUnlocked) m_dd->SetVariable("unlocked_crate_id", (*crate)->IconName());
    return Entry("show_crate_unlocked", canShow, IsUnlocked(eUnlockableFeature::Stadiums) && hasUnlocked);
}

bool QuickNavBadges::ShowFreeCrateCTA(bool canShow) {
    const std::string& freeCrate = PlayerData::GetStadiumsModeData()->FreeCrate();
    m_dd->SetVariable("free_crate_id", SanitiseCrateId(freeCrate));
    // An empty id means that there is no free crate to offer.
    return Entry("show_free_crate", canShow, !freeCrate.empty());
}

bool QuickNavBadges::ShowFreePackCTA(bool canShow) {
    const Ref<RewardedPackData> freePack = PlayerData::GetPacksData()->GetNextFreeRewardedPack(true);
    // A free pack counts only if it has a shop tab, since the badge's jump needs a tab to open.
    // The flag is kept for ShowTutorialPackCTA, which writes the same marker.
    m_hasFreePack = freePack && freePack->HasTab();
    // The tab is set even when no place is left for the entry, because the shop's marker can still
    // be lit and the jump should lead to the pack.
    if (m_hasFreePack) m_shopTab = freePack->Tab();
    return MarkerAndEntry("show_shop_cta", "show_free_pack", canShow, m_hasFreePack);
}

// Has to run after ShowFreePackCTA in the pass. It writes show_shop_cta again, and without
// m_hasFreePack it would put out the marker that a free pack had lit.
bool QuickNavBadges::ShowTutorialPackCTA(bool canShow) {
    const Ref<RewardedPackData> tutorialPack = FindTutorialPack();
    const bool hasTutorialPack = tutorialPack && tutorialPack->HasTab();
    // Replaces the free pack's tab only if this entry is shown. With both packs waiting and a
    // place left, the shop opens on the tutorial pack's tab; with the places full, it keeps the
    // free pack's.
    if (canShow && hasTutorialPack) m_shopTab = tutorialPack->Tab();
    // The shop's marker stands for both packs.
    Marker("show_shop_cta", hasTutorialPack || m_hasFreePack);
    return Entry("show_tutorial_pack", canShow, hasTutorialPack);
}

// The lineup is compared with the inventory only after the cheaper test on viewing times has
// passed.
bool QuickNavBadges::ShowImproveTeamCTA(bool canShow) {
    const bool isWaiting =
        ShouldShowImproveTeamCTA() && PlayerData::GetTeamData()->CanLineupBeImproved(PlayerTeamData::DEFAULT_TEAM_ID);
    return MarkerAndEntry("show_team_cta", "show_better_player", canShow, isWaiting);
}

bool QuickNavBadges::ShowRewardCalendarCTA(bool canShow) {
    // Only a calendar that the player has: with none, every moment counts as collectable.
    const auto calendar = PlayerData::GetRewardCalender();
    const bool isWaiting =
        RewardCalenderParams::Instance()->m_calenderEnabled && calendar->IsEnabled() && calendar->CanCollect();
    return MarkerAndEntry("show_calendar_cta", "show_calendar", canShow, isWaiting);
}

bool QuickNavBadges::ShowCollectFtueTaskCTA(bool canShow) {
    // The false says that this check belongs to the time before the new player's pass is
    // completed; the season's checks pass true.
    return ShowCollectTaskCta("ftue", false, *PlayerData::GetAccountStats()->m_ftueTasks, canShow);
}

bool QuickNavBadges::ShowCollectFtueRewardCTA(bool canShow) {
    return ShowCollectRewardCTA("ftue", false, *PlayerData::GetAccountStats()->m_ftueTasks,
                                PlayerData::GetFtueTaskData()->HasUncollectedReward(), canShow);
}

bool QuickNavBadges::ShowCollectProgramTaskCTA(bool canShow) {
    const bool isShown = ShowCollectTaskCta("program", true, *PlayerData::GetAccountStats()->m_programTasks, canShow);
    // The text is chosen only when the check reports its entry, as nothing else needs it.
    if (isShown) ShowProgramText("season_cta_string_task", "Task");
    return isShown;
}

bool QuickNavBadges::ShowCollectProgramRewardCTA(bool canShow) {
    const bool isShown = ShowCollectRewardCTA("program", true, *PlayerData::GetAccountStats()->m_programTasks,
                                              PlayerData::GetSeasonalProgramData()->HasUncollectedReward(), canShow);
    if (isShown) ShowProgramText("season_cta_string_reward", "Reward");
    return isShown;
}

// Stores a text key, not the text. For kind "Task" and a program "spring" it tries
// TEXT_QuickNavProgramTaskReady_spring and falls back to TEXT_ProgramTaskReady, so a program
// without a text of its own still gets one.
void QuickNavBadges::ShowProgramText(const char* variable, const std::string& kind) {
    const std::string programId = PlayerData::GetSeasonalProgramData()->ProgramId();
    const std::string ownKey = "TEXT_QuickNavProgram" + kind + "Ready_" + programId;
    m_dd->SetVariables({{"program_id", programId},
                        {variable, Localization::Exists(ownKey) ? ownKey : "TEXT_Program" + kind + "Ready"}});
}

namespace {

/// Each pass's checks apply while it is the pass shown: the new player's until it is done, then the season's.
bool IsPassCurrent(bool completedFtue) {
    // Comparing the two flags makes the passes exclude each other: while the new player's pass is
    // unfinished only false matches, and afterwards only true.
    return IsUnlocked(eUnlockableFeature::PowerPass) && completedFtue == HasCompletedFtue();
}

/// Its markers and entries show once the pass's lesson is over too.
bool IsPassVisible(const std::string& featureKey) {
    // The key must be "ftue" or "program" exactly, as any other would never be visible. It is also
    // built into the variable names of the callers.
    const bool isShownPass = featureKey == (PlayerData::GetFtueTaskData()->ShowFtuePass() ? "ftue" : "program");
    return isShownPass && PlayerData::Instance()->IsFeatureUnlockedWaitForTutorial(eUnlockableFeature::PowerPass);
}

}  // namespace

bool QuickNavBadges::ShowCollectTaskCta(const std::string& featureKey, bool completedFtue,
                                        const PeriodicTasks::TaskList& taskList, bool canShow) {
    const std::string entry = "show_" + featureKey + "_task";
    // The pass that is not current has both its variables cleared, so nothing stays lit after the
    // change of pass. Returning before m_hasTaskToCollect is touched keeps the value that the
    // current pass's reward check reads.
    if (!IsPassCurrent(completedFtue)) {
        m_dd->SetVariables({{entry + "_cta", false}, {entry, false}});
        return false;
    }
    m_hasTaskToCollect = taskList.GetNumTasksReadyToCollect(!completedFtue) > 0;
    const bool isVisible = IsPassVisible(featureKey);
    // New tasks light the marker, but only tasks ready to collect light the entry. For "ftue" the
    // names are show_ftue_task_cta and show_ftue_task.
    m_dd->SetVariables({{entry + "_cta", isVisible && (m_hasTaskToCollect || taskList.HasNewTasks())},
                        {entry, canShow && m_hasTaskToCollect && isVisible}});
    return canShow && m_hasTaskToCollect;
}

// Relies on ShowCollectTaskCta having run for the same pass earlier in this update, since
// m_hasTaskToCollect comes from there. The names end in _cta for the marker and _road for the
// entry, such as show_program_reward_road.
bool QuickNavBadges::ShowCollectRewardCTA(const std::string& featureKey, bool completedFtue,
                                          const PeriodicTasks::TaskList& taskList, bool hasRewardToCollect,
                                          bool canShow) {
    const std::string prefix = "show_" + featureKey + "_reward";
    if (!IsPassCurrent(completedFtue)) {
        m_dd->SetVariables({{prefix + "_cta", false}, {prefix + "_road", false}});
        return false;
    }
    const bool isVisible = IsPassVisible(featureKey);
    const bool isShown = canShow && hasRewardToCollect;
    // The marker also stands for tasks that are ready or new, so it can be lit with no reward to
    // collect. The entry needs a reward and a free place.
    m_dd->SetVariables(
        {{prefix + "_cta", isVisible && (hasRewardToCollect || m_hasTaskToCollect || taskList.HasNewTasks())},
         {prefix + "_road", isShown && isVisible}});
    return isShown;
}

bool QuickNavBadges::ShowTrainingCompleteCTA(bool canShow) {
    return MarkerAndEntry("show_training_cta", "show_training", canShow,
                          PlayerData::GetTrainingData()->HasTrainingComplete());
}

// The preference defaults to 1, so invitations count until the player sets it below 1. With one
// unread invitation and an empty inbox, the badge is lit at 1 and dark at 0.
bool QuickNavBadges::ShowMailCTA(bool canShow) {
    const auto mailbox = PlayerData::GetMailbox();
    // The player may leave clan invitations out of the count.
    const bool isWaiting = KW::PerPlayerPrefs::GetInt("clan_invites_notif", 1) < 1
                               ? mailbox->GetNumMail("inbox", true) > 0
                               : mailbox->GetNumMail(std::vector<std::string>{"inbox", "invites"}, true) > 0;
    return MarkerAndEntry("show_inbox_message_cta", "show_inbox_message", canShow, isWaiting);
}

bool QuickNavBadges::ShowChainedOfferCTA(bool canShow) {
    // One active offer with a free step is enough, and with no active offers the result is false.
    const bool isWaiting = std::ranges::any_of(PlayerData::GetChainedOfferData()->GetActiveOffers(),
                                               &PlayerChainedOfferData::Offer::HasFreeOffer);
    return MarkerAndEntry("show_chained_offer_cta", "show_chained_offer", canShow, isWaiting);
}

bool QuickNavBadges::ShowAchievementsCTA(bool canShow) {
    return MarkerAndEntry("show_achievement_cta", "show_achievements", canShow,
                          PlayerData::GetAccountStats()->HasAchievementToCollect());
}

bool QuickNavBadges::ShowSquadsCTA(bool) {
    bool isWaiting = false;
    // While clans are locked, neither the clan nor the league data is asked, and the marker is
    // written as false.
    if (IsUnlocked(eUnlockableFeature::Clan)) {
        const auto clans = KW::Server::PlayerClanData::Instance();
        // Membership is tested before the clan's id is used. Rewards tied to an owned rarity count
        // even for a player without a clan.
        isWaiting = (clans->IsPlayerInClan() && HasMailInClan(clans->GetPlayerClanId())) ||
                    std::ranges::any_of(PlayerData::GetCharterLeagueData()->OwnedRarityIds(), HasMailInClan);
    }
    Marker("show_clans_cta", isWaiting);
    // Clans have a marker but no entry, so this check never takes one of the three places.
    return false;
}

bool QuickNavBadges::ShowMessageOfTheDayCTA(bool canShow) {
    // This marker does heed canShow: once three entries are lit it stays dark, even with messages
    // waiting. Like the clans' check it returns false and adds nothing to the count.
    Marker("show_motd_cta", canShow && !PlayerData::GetPlayerMessageOfTheDayData()->GetNextMessages().empty());
    return false;
}

}  // namespace Brim
