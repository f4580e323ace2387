/*
 * Copies the player's details into the data dictionary on the same object, where the layout reads
 * them. It refreshes when its screen is activated, when focus changes, and whenever the player's
 * details change in between. The subscription lasts from activation until the screen is disabled.
 * Each refresh writes the whole set again, with the progress along the road handled apart, since a
 * player at the top level has no next threshold.
 */
#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/client/XPRewardRoadParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/playerdata/progress/ShownLevel.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using KW::StringUtils::GetNiceNumber;

/// The player's name, avatar, level, progress along the XP road, and league.
class PlayerProfileWidget final : public Component,
                                  public IScreenActivatedHandler,
                                  public IScreenDisabledHandler,
                                  public IFocusHandler {
public:
    void OnScreenActivated() override {
        // Unsubscribes first, so that two activations without a disable between them do not leave
        // two subscriptions and refresh twice for one change.
        OnScreenDisabled();
        PlayerData::Instance()->m_playerDetailsUpdatedEvent.Add(this, &PlayerProfileWidget::Refresh);
        Refresh();
    }

    void OnScreenDisabled() override {
        // The player data may already be gone when the screen is disabled, and then there is
        // nothing to unsubscribe from.
        if (const auto player = PlayerData::Instance())
            player->m_playerDetailsUpdatedEvent.Remove(this, &PlayerProfileWidget::Refresh);
    }

    void OnFocus(bool) override { Refresh(); }

private:
    void Refresh() {
        const PlayerData& player = *PlayerData::Instance();
        const PlayerXPRoadData& road = *PlayerData::GetXPRoadData();
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        dd.SetVariables({{"name", player.PlayerName()},
                         {"avatar", player.PlayerAvatar()},
                         {"level", GetNiceNumber(ShownLevel(player.Level()))},
                         {"league_tier", PlayerData::GetTieredLeagueData()->Tier()},
                         {"league_unlocked", player.IsLeagueUnlocked()},
                         {"xp", GetNiceNumber(road.XP())},
                         {"is_max_level", road.IsMaxLevel()},
                         {"is_road_enabled", XPRewardRoadParams::Instance()->m_enabled}});
        if (road.IsMaxLevel()) {
            // At the top level the bar is full and has no text. "reward" keeps its last value, so
            // "show_reward" is what hides it.
            dd.SetVariables({{"requiredxp", 0}, {"progressfloat", 1}, {"progressstring", ""}, {"show_reward", false}});
        } else {
            ShowProgress(dd, road);
        }
        dd.SetVariable("has_tiered_league_rewards", PlayerData::GetTieredLeagueData()->HasRewards());
    }

    static void ShowProgress(UIDataDictionary& dd, const PlayerXPRoadData& road) {
        const int threshold = road.GetNextRewardThreshold();
        // 150 XP towards 600 gives 0.25. A threshold of 0 counts as a full bar, which also avoids
        // dividing by it.
        const float progress = threshold > 0 ? static_cast<float>(road.XP()) / static_cast<float>(threshold) : 1;
        dd.SetVariables({{"requiredxp", GetNiceNumber(threshold)},
                         {"progressfloat", progress},
                         {"progressstring", GetNiceNumber(road.XP()) + "/" + GetNiceNumber(threshold)}});

        const auto& nodes = XPRewardRoadParams::Instance()->m_road;
        // The number of rewards collected is also the index of the next one: after 3, nodes[3] is
        // the fourth. With the whole road collected it equals the size, and the reward is hidden.
        const int next = road.RewardsCollected();
        const bool hasReward = next >= 0 && next < std::ssize(nodes);
        if (hasReward) dd.SetVariable("reward", Value::From(nodes[next].m_rewards));
        dd.SetVariable("show_reward", hasReward);
    }
};
ENGINE_REGISTER(PlayerProfileWidget);

}  // namespace
}  // namespace Brim
