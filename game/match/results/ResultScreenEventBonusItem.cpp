/*
 * Deals a bonus's active cards into a page of docks while the count and the reward climb.
 * StartAnimation gathers the cards, makes the docks and starts UpdateAnimation, which calls Deal
 * and ShowCount for each card with a Pause between. Skip cuts the pauses short, and the player can
 * turn pages only once the deal has finished. StartAnimation is meant to run once for an item,
 * since it appends docks and nothing resets the finished and skipped flags.
 */
#include "game/match/results/ResultScreenEventBonusItem.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/tweeners/BaseTweener.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/ui/cards/PlayerCardWidget.h"

namespace Brim {
namespace {

// The first limits the whole deal and the second each card. Three cards take 0.5 seconds each,
// while ten take 0.2 each to fit into 2 seconds.
constexpr float kLongestDealSeconds = 2;
constexpr float kLongestCardSeconds = 0.5f;

}  // namespace

ENGINE_REGISTER(ResultScreenEventBonusItem);

void ResultScreenEventBonusItem::Describe(Engine::Type<ResultScreenEventBonusItem>& type) {
    type.Field("m_playerPerPage", &ResultScreenEventBonusItem::m_playerPerPage)
        .Field("m_startDelay", &ResultScreenEventBonusItem::m_startDelay)
        .Field("m_playerItem", &ResultScreenEventBonusItem::m_playerItem)
        .Handler("PageForward", &ResultScreenEventBonusItem::PageForward)
        .Handler("PageBack", &ResultScreenEventBonusItem::PageBack);
}

void ResultScreenEventBonusItem::StartAnimation(const EventData& eventData, const RosterWinBonus& bonus) {
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    m_maxPlayers = bonus.m_maxPlayers;
    m_activePlayers = bonus.GetActiveBonusPlayers(
        PlayerData::GetTeamData()->FindOrCreateLineup(eventData.TeamId())->GetAllPlayerItems());
    m_dd->SetVariables(
        {{"id", bonus.m_id}, {"description", bonus.GetDescription()}, {"maximum_player_count", m_maxPlayers}});

    m_playerItem->SetActive(false);
    for (int i = 0; i < m_playerPerPage; ++i)
        m_docks.push_back(Engine::Instantiate(m_playerItem, m_playerItem->GetTransform()->Parent()));
    UpdatePage(0, 0);
    // Only the bonus's first reward is shown; without one, an empty item stands in. It is passed
    // by value because the routine outlives this call and the caller's bonus.
    StartRoutine(
        UpdateAnimation(bonus.m_rewards.m_items.empty() ? RewardsDefinition::Item() : bonus.m_rewards.m_items[0]));
}

Engine::Routine ResultScreenEventBonusItem::UpdateAnimation(RewardsDefinition::Item rewardPerCard) {
    const int count = static_cast<int>(m_activePlayers.size());
    const float secondsPerCard = std::min(kLongestDealSeconds / std::max(count, 1), kLongestCardSeconds);
    ShowCount(0, rewardPerCard);
    co_await Pause(m_startDelay + secondsPerCard);
    for (int i = 0; i < count; ++i) {
        Deal(i);
        ShowCount(i + 1, rewardPerCard);
        co_await Pause(secondsPerCard);
    }
    // Set at the end because TurnPage ignores the player until then. The last call returns to the
    // first page with all the cards dealt.
    m_isFinished = true;
    UpdatePage(0, count);
}

// The skip flag is tested before the first wait too, so after a skip the remaining cards are dealt
// without giving up a frame.
Engine::Routine ResultScreenEventBonusItem::Pause(float seconds) {
    for (const float end = Engine::Time::Now() + seconds; !m_isSkipped && Engine::Time::Now() < end;)
        co_await Engine::NextFrame();
}

// The reward is this call's own copy, so the multiplication does not build up: at 50 a card, three
// cards show 150, then four show 200. The fill divides by at least 1 in case the bonus allows no
// players.
void ResultScreenEventBonusItem::ShowCount(int count, RewardsDefinition::Item rewardPerCard) {
    rewardPerCard.m_num *= count;
    m_dd->SetVariables({{"active_player_count", count},
                        {"active_player_fill", static_cast<float>(count) / std::max(m_maxPlayers, 1)},
                        {"reward", Engine::Value::From(rewardPerCard)}});
}

// With seven docks, card index 9 goes to page 1, dock 2, with ten cards dealt. The page is updated
// first, so the dock is active and holds its card before its tweeners play.
void ResultScreenEventBonusItem::Deal(int cardIndex) {
    UpdatePage(cardIndex / m_playerPerPage, cardIndex + 1);
    for (const auto& tweener :
         m_docks[cardIndex % m_playerPerPage]->GetComponentsInChildren<KW::Frontend::BaseTweener>())
        tweener->Play(true);
}

void ResultScreenEventBonusItem::TurnPage(int step) {
    if (m_isFinished)
        UpdatePage(std::clamp(m_page + step, 0, m_numPages - 1), static_cast<int>(m_activePlayers.size()));
}

// The page count only grows, so it rises as the deal reaches new pages and stays when the player
// turns back. With eight cards dealt and seven docks, page 1 shows one card. If the bonus allows
// ten players, player_docks is 7 on page 0 and 3 on page 1.
void ResultScreenEventBonusItem::UpdatePage(int page, int dealt) {
    m_page = page;
    m_numPages = std::max(m_numPages, page + 1);
    const int first = page * m_playerPerPage;
    for (int i = 0; i < m_playerPerPage; ++i) {
        m_docks[i]->SetActive(first + i < dealt);
        if (first + i < dealt)
            m_docks[i]->GetComponentInChildren<PlayerCardWidget>()->Init(m_activePlayers[first + i], false, false);
    }
    m_dd->SetVariables({{"page", page},
                        {"num_pages", m_numPages},
                        {"can_page_forward", page + 1 < m_numPages},
                        {"can_page_back", page > 0},
                        {"player_docks", std::min(m_maxPlayers - first, m_playerPerPage)}});
}

}  // namespace Brim
