/*
 * Lists the program rewards of each season tier of the tiered league and marks the tier that the
 * player is in. Refresh reads the league's parameters and the player's tier, lets BuildTiers
 * flatten them into one list of entries, and hands that list to the populator. It also sets the
 * index to scroll to.
 */
#include "game/ui/shop/programs/ProgramScreenLeague.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/config/modes/TieredLeagueParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"

namespace Brim {

using namespace Engine;
using eType = RankedRewardsDefinition::RewardTier::eType;

ENGINE_REGISTER(ProgramScreenLeague);

namespace {

// Tiers without rewards are left out, which also lets Entry dereference the rewards definition:
// call Entry only for a tier that passed this.
bool Pays(const RankedRewardsDefinition::RewardTier& tier) {
    const RewardsDefinition* rewards = tier.GetRewardsDefinition();
    return rewards && !rewards->m_items.empty();
}

Dictionary Entry(const RankedRewardsDefinition::RewardTier& tier, int index, int total, int playerTier) {
    return Dictionary{{"is_current", index == playerTier},
                      {"tier_rewards", Value::From(*tier.GetRewardsDefinition())},
                      {"tier_index", index},
                      {"tier_total", total},
                      {"is_ranked", tier.m_type == eType::RANK_THRESHOLD},
                      {"rank", tier.m_rank},
                      {"score", tier.m_score}};
}

}  // namespace

void ProgramScreenLeague::Describe(Type<ProgramScreenLeague>& type) {
    type.Field("m_populator", &ProgramScreenLeague::m_populator);
}

// Each season tier gives at most one score entry, the first that pays, followed by its paying rank
// entries. With rank rewards for 10 and 1 and one score reward, the order is score, rank 1, rank
// 10, all with the same tier_index.
List ProgramScreenLeague::BuildTiers(const TieredLeagueParams& params, int playerTier) {
    List entries;
    const auto& seasonTiers = params.m_seasonRewards.m_tiers;
    const int total = static_cast<int>(seasonTiers.size());
    for (int index = 0; index < total; ++index) {
        const auto& rewards = seasonTiers[index].m_programRewards.m_tiers;
        const auto scored = std::ranges::find_if(
            rewards, [](const auto& tier) { return tier.m_type == eType::SCORE_THRESHOLD && Pays(tier); });
        if (scored != rewards.end()) entries.Add(Entry(*scored, index, total, playerTier));
        // Pointers into the parameters, so sorting leaves the configured order untouched.
        std::vector<const RankedRewardsDefinition::RewardTier*> ranked;
        for (const auto& tier : rewards)
            if (tier.m_type == eType::RANK_THRESHOLD && Pays(tier)) ranked.push_back(&tier);
        // The best rank is the lowest number.
        std::ranges::stable_sort(ranked, {}, &RankedRewardsDefinition::RewardTier::m_rank);
        for (const auto* tier : ranked) entries.Add(Entry(*tier, index, total, playerTier));
    }
    return entries;
}

void ProgramScreenLeague::Refresh() {
    const auto dd = GetComponent<KW::Frontend::UIDataDictionary>();
    if (!dd) return;
    const TieredLeagueParams& params = *TieredLeagueParams::Instance();
    const int playerTier = PlayerData::GetTieredLeagueData()->Tier();
    const List entries = BuildTiers(params, playerTier);
    dd->SetVariable("program_id", PlayerData::GetSeasonalProgramData()->ProgramId());
    if (m_populator) {
        // The player's own tier and every rank reward take the large item; score rewards of other
        // tiers take the small one.
        m_populator->Populate(entries, [](const Value& entry) {
            const Dictionary& tier = entry.AsDictionary();
            return tier.Get("is_current").ToBool() || tier.Get("is_ranked").ToBool() ? "large_item" : "small_item";
        });
    }
    // With no tiers there is nothing to scroll to.
    const int tiers = static_cast<int>(params.m_seasonRewards.m_tiers.size());
    // Keeps the index inside the list: with 5 tiers, a player tier of 7 scrolls to 4. The check
    // for zero tiers comes first because the upper bound would be -1, which std::clamp does not
    // allow.
    dd->SetVariable("reward_scroll_index", tiers > 0 ? std::clamp(playerTier, 0, tiers - 1) : 0);
}

}  // namespace Brim
