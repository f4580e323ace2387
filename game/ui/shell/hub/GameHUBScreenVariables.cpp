// What the hub tells its layout.

#include <algorithm>
#include <limits>

#include "framework/core/SyncedTime.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/textures/SkinningParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/MarketplaceParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/shop/PlayerChainedOfferData.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/hub/GameHUBScreen.h"
#include "game/ui/social/InboxScreen.h"
#include "game/ui/social/clans/ClanDisplay.h"

namespace Brim {

using namespace Engine;

namespace {

bool IsUnlocked(eUnlockableFeature feature) { return PlayerData::Instance()->IsFeatureUnlocked(feature); }

// Gives the layout the name of the position state only in an active league where the player has a
// score and is not Safe. Otherwise it gives an empty string, so a non-empty value means there is
// something to show.
std::string PromotionStatus(const PlayerTieredLeagueData& league) {
    if (league.State() != PlayerTieredLeagueData::eState::ACTIVE || !league.PlayerScore()) return "";
    const auto position = league.PlayerScore()->PositionState;
    return position == PlayerTieredLeagueData::Score::ePositionState::Safe ? "" : EnumName(position);
}

// Gives packs and chained offers one shape, so that a single sort can rank them together.
// RefreshFeaturedOffers later probes the value to learn which of the two it holds.
struct OfferPriority {
    Value m_offer;  ///< A pack, or a chained offer.
    int m_priority;
};

/// Those that can still be taken, in the order in which they are featured.
std::vector<OfferPriority> SuitableOffers() {
    // The clock is read once, so packs and chains are judged against the same instant.
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    std::vector<OfferPriority> offers;
    for (const Ref<PackData>& pack : PlayerData::GetPacksData()->GetOfferPopups()) {
        // The comparison is strict: an offer whose finish equals now is already out.
        // FollowOfferEnds wakes at that same instant with >=, so the refresh it triggers drops the
        // ended offer.
        if (now < pack->m_finishTs) offers.push_back({pack, pack->m_priority});
    }
    for (const auto& chain : PlayerData::GetChainedOfferData()->GetActiveOffers()) {
        // A completed chain is left out even while it still has time to run.
        if (now < chain->FinishTs() && !chain->IsComplete()) offers.push_back({chain, chain->Priority()});
    }
    // Lower numbers come first. The sort is stable, so equal priorities keep the order of
    // gathering, packs before chains: packs of 5 and 2 with a chain of 2 become pack 2, chain 2,
    // pack 5.
    std::ranges::stable_sort(offers, {}, &OfferPriority::m_priority);
    return offers;
}

}  // namespace

// Each helper reads player data or tuning parameters and writes its results into m_dd, which must
// be set before this runs. The helpers don't use each other's results, so one can also run alone,
// as FollowOfferEnds does with the featured offers. That last helper also sets the time for which
// FollowOfferEnds waits.
void GameHUBScreen::Refresh() {
    RefreshMail();
    m_dd->SetVariable("enable_collection_button", ClientTweakParams::Instance()->m_enableCollectionHubButton);
    RefreshMarketplace();
    RefreshCampaign();
    RefreshTeamPower();
    RefreshCollectables();
    RefreshProgramVisibility();
    RefreshSkin();
    RefreshLeague();
    RefreshWorkshops();
    RefreshFeaturedEvents();
    RefreshFeaturedOffers();
    // The clan widget is optional; without it the rest of the hub still refreshes.
    if (m_clanCTA) m_clanCTA->Refresh(KW::Server::PlayerClanData::Instance()->GetPlayerClan());
}

void GameHUBScreen::RefreshMail() {
    const std::vector<std::string> inboxLocations(InboxScreen::INBOX_LOCATIONS.begin(),
                                                  InboxScreen::INBOX_LOCATIONS.end());
    m_dd->SetVariables({{"has_event_rewards", PlayerData::GetEventsData()->HasRewards()},
                        {"has_unread_messages", PlayerData::GetMailbox()->GetNumMail(inboxLocations, true)}});
}

void GameHUBScreen::RefreshMarketplace() {
    const MarketplaceParams& market = *MarketplaceParams::Instance();
    // The ticker needs both its switch and the unlocked feature, whereas market_unlocked below
    // compares levels alone, so the two can differ. Reaching the unlock level exactly is enough
    // for the latter.
    const bool hasTicker = market.m_tradeWireEnabled && IsUnlocked(eUnlockableFeature::Marketplace);
    m_dd->SetVariables({{"market_button_name", "TEXT_MarketplaceName"},
                        {"market_tutorial_enabled", market.m_enableListingsTutorial},
                        {"market_unlock_level", market.m_marketplaceUnlockLevel},
                        {"market_unlocked", PlayerData::Instance()->Level() >= market.m_marketplaceUnlockLevel},
                        {"market_image", market.m_gameHubButtonImage},
                        {"is_market_tickertape_enabled", hasTicker},
                        {"market_tickertape_duration", market.m_tradeWireLoopTime}});
}

void GameHUBScreen::RefreshCampaign() {
    const PlayerCampaignData& campaign = *PlayerData::GetCampaignData();
    const bool hasMatch = campaign.GetNextFixture(0) != nullptr;
    // Playoffs is the fallback: it also covers a week outside the playoffs that has no next
    // fixture while the season is unfinished.
    ePlayNowState state = ePlayNowState::CampaignPlayoffs;
    // Tested first, so campaign reward mail outranks a fixture that is ready to play.
    if (PlayerData::GetMailbox()->HasMailWithTagPrefix("campaign_rewards", true) || campaign.IsSeasonFinished()) {
        state = ePlayNowState::CampaignFinished;
    } else if (!campaign.IsPlayoffWeek() && hasMatch) {
        state = ePlayNowState::CampaignMatch;
        // Written only in this state, so the opponent is up to date only while playnow_state is
        // CampaignMatch.
        m_dd->SetVariable("campaign_opponent", static_cast<BrimStructure::eTeam>(campaign.GetNextOpponent(0)));
    }
    m_dd->SetVariables({{"playnow_state", state},
                        {"week_type", campaign.GetWeekType()},
                        {"has_match", hasMatch},
                        {"player_team", static_cast<BrimStructure::eTeam>(campaign.PlayerTeam())}});
}

void GameHUBScreen::RefreshTeamPower() {
    PlayerTeamData& team = *PlayerData::GetTeamData();
    // Makes sure the default lineup exists before its power is read. A refresh can therefore
    // change the team data, which is why the reference isn't const.
    team.FindOrCreateLineup(PlayerTeamData::DEFAULT_TEAM_ID);
    m_dd->SetVariable("team_power", team.GetLineupPower(PlayerTeamData::DEFAULT_TEAM_ID));
}

void GameHUBScreen::RefreshCollectables() {
    const int freePacks = PlayerData::GetPacksData()->GetNumFreeRewardedPacks(true);
    const AccountStats& stats = *PlayerData::GetAccountStats();
    // While a tutorial is active the count is taken as 0, which turns off both availability flags
    // below; all_achievements_collected is not affected.
    const int achievements = TutorialManager::Instance()->IsActive() ? 0 : stats.GetNumCompletedAchievements();
    m_dd->SetVariables({{"has_free_pack", freePacks > 0},
                        {"num_free_pack", freePacks},
                        {"achievement_available", achievements > 0},
                        {"multiple_achievements_available", achievements > 1},
                        {"all_achievements_collected", stats.AllAchievementsComplete()}});
}

void GameHUBScreen::RefreshProgramVisibility() {
    m_dd->SetVariable("has_program", bool(PlayerData::GetSeasonalProgramData()->GetStartedDefinition()));
}

void GameHUBScreen::RefreshSkin() {
    const auto texture = [](std::string_view key) {
        // The lookup takes the current time as well as the key. A key that yields no texture sends
        // an empty string, so the variable is still written and an earlier skin doesn't linger.
        return KW::Frontend::SkinningParams::Instance()
            ->GetTexture(key, KW::SyncedTime::GetCurrentTimeInSeconds())
            .value_or("");
    };
    m_dd->SetVariables(
        {{"overlay_texture", texture("gamehub_overlay")}, {"overlay_particles", texture("gamehub_particles")}});
}

void GameHUBScreen::RefreshLeague() {
    const PlayerTieredLeagueData& league = *PlayerData::GetTieredLeagueData();
    const bool isUnlocked = PlayerData::Instance()->IsLeagueUnlocked();
    // Waiting rewards count as finished whatever the league's state. While the league is locked,
    // all three variables are still written, as false or empty.
    const bool hasFinished = league.State() == PlayerTieredLeagueData::eState::PROCESSING || league.HasRewards();
    m_dd->SetVariables({{"has_league_finished", isUnlocked && hasFinished},
                        {"has_league_rewards", isUnlocked && league.HasRewards()},
                        {"league_promotion_status", isUnlocked ? PromotionStatus(league) : ""}});
}

void GameHUBScreen::RefreshWorkshops() {
    const bool isSettled = !PlayerData::Instance()->IsNewPlayer();
    // While crafting is locked, neither of its variables is written here.
    if (IsUnlocked(eUnlockableFeature::Crafting)) {
        const PlayerCraftingData& crafting = *PlayerData::GetCraftingData();
        const bool hasNew = std::ranges::any_of(crafting.Events(), [](const auto& event) { return event->IsNew; });
        m_dd->SetVariables({{"new_crafting", isSettled && hasNew},
                            {"crafting_can_collect", isSettled && crafting.HasRewardsToCollect()}});
    }
    PlayerTrainingData& training = *PlayerData::GetTrainingData();
    // Once training is unlocked, a new player gets false even with rewards waiting. While it is
    // locked, completed training alone decides, without the new-player test.
    m_dd->SetVariable("training_can_collect", IsUnlocked(eUnlockableFeature::Training)
                                                  ? isSettled && training.HasRewardsToCollect()
                                                  : training.HasTrainingComplete());
}

void GameHUBScreen::RefreshFeaturedEvents() {
    // Only the flag is cleared here; featured_events is left as it was, so the layout has to go by
    // the flag.
    if (!PlayerData::Instance()->IsFeatureUnlockedWaitForTutorial(eUnlockableFeature::Events))
        return m_dd->SetVariable("has_featured_events", false);
    const int limit = ClientTweakParams::Instance()->m_gameHubTweaks.m_featuredEventCount;
    const List ids;
    for (const Ref<EventData>& event : PlayerData::GetEventsData()->GetFeaturedEvents()) {
        // Keeps the first events up to the limit: with a limit of 3 and five events, the last two
        // are passed over. A limit of 0 leaves the list empty and the flag false.
        if (ids.Count() < limit) ids.Add(event->Id());
    }
    m_dd->SetVariables({{"has_featured_events", !ids.IsEmpty()}, {"featured_events", ids}});
}

/// Each entry names its tile: "Offer" for a pack, "ChainedOffer" for a chained offer.
void GameHUBScreen::RefreshFeaturedOffers() {
    const GameHubTweaks& tweaks = ClientTweakParams::Instance()->m_gameHubTweaks;
    int limit = tweaks.m_featuredOfferCount;
    // The new player's count can only lower the limit: 5 and 2 give 2, while 1 and 2 give 1.
    if (PlayerData::Instance()->IsNewPlayer()) limit = std::min(limit, tweaks.m_newPlayerOfferCount);
    const List featured;
    // Starts afresh on each refresh, so an ended offer's time doesn't remain. With nothing
    // featured it stays infinite, and FollowOfferEnds waits until another refresh sets a finite
    // time.
    m_nextOfferEnd = std::numeric_limits<double>::infinity();
    for (const OfferPriority& offer : SuitableOffers()) {
        // Stopping here also keeps unshown offers out of m_nextOfferEnd. With a limit of 2 and
        // offers ending at 100, 60 and 30 in featured order, the result is 60.
        if (featured.Count() >= limit) break;
        const auto pack = offer.m_offer.AsHandle<PackData>();
        featured.Add(Dictionary{{"item_type", pack ? "Offer" : "ChainedOffer"}, {"offer", offer.m_offer}});
        const auto chain = offer.m_offer.AsRef<PlayerChainedOfferData::Offer>();
        // A value that is neither kind falls back to the current minimum and so leaves it
        // unchanged.
        const double finish = pack ? pack->m_finishTs : chain ? chain->FinishTs() : m_nextOfferEnd;
        m_nextOfferEnd = std::min(m_nextOfferEnd, finish);
    }
    m_dd->SetVariables({{"has_featured_offers", !featured.IsEmpty()}, {"featured_offers", featured}});
}

/// An offer that ends while the hub is on screen leaves its place to the next, rather than count down to nothing.
Routine GameHUBScreen::FollowOfferEnds() {
    while (IsActiveAndEnabled()) {
        // The condition reads the member again at each check, so a Refresh during the wait moves
        // the deadline without restarting the routine.
        co_await WaitUntil([this] { return KW::SyncedTime::GetCurrentTimeInSeconds() >= m_nextOfferEnd; });
        // Player data is checked after the wait, since it may be gone by then. The refresh also
        // sets the next deadline for the loop.
        if (PlayerData::Instance()) RefreshFeaturedOffers();
    }
}

}  // namespace Brim
