/*
 * Reads the ladder of stadiums and its global settings, and ties the packs won in a stadium to
 * that stadium. On reading, NamePacksAfter rewrites the pack ids among the win rewards to start
 * with the stadium's id. WinCrateId later relies on that prefix to find the stadium again and
 * derive a crate id from its place in the ladder. The order of m_stadiums therefore matters, and
 * the entry can only be read.
 */
#include "game/config/modes/StadiumsModeParams.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "framework/core/ListExtensions.h"

namespace Brim {

KW_REGISTER_PARAMS(StadiumsModeParams);

namespace {

void NamePacksAfter(const std::string& stadiumId, RewardsDefinition& rewards) {
    for (RewardsDefinition::Item& item : rewards.m_items) {
        if (item.m_type != RewardsDefinition::Item::eType::pack) continue;
        const std::vector<std::string> parts = Engine::Split(item.m_id, '_');
        // Only the second piece of the id is kept: "crate_gold" in "s2" becomes "s2_gold", and
        // "crate_gold_big" would become "s2_gold" too. An id without an underscore has one piece
        // and stays as it is.
        if (parts.size() > 1) item.m_id = stadiumId + "_" + parts[1];
    }
}

}  // namespace

void StadiumsModeParams::StadiumsModeDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("name", m_name);
    serialiser.Serialise("trophies_to_unlock", m_trophiesToUnlock);
    serialiser.Serialise("trophy_cap", m_trophyCap);
    serialiser.Serialise("win_trophies", m_winTrophies);
    serialiser.Serialise("loss_trophies", m_lossTrophies);
    serialiser.Serialise("match_wager", m_match_wager);
    serialiser.Serialise("power_description", m_powerDescription);
    serialiser.Serialise("wins_to_unlock", m_winsToUnlock);
    serialiser.Serialise("wins_to_unlock_cumulative", m_winsToUnlockCumulative);
    serialiser.Serialise("m_net_trophy_gain", m_net_trophy_gain);
    serialiser.Serialise("rule_strings", m_ruleStrings);
    serialiser.Serialise("rule_icons", m_ruleIcons);
    serialiser.Serialise("completion_rewards", m_completionRewards);
    serialiser.Serialise("win_rewards", m_winRewards);
    // Must follow the reading of both the id and the win rewards, since it combines them. The
    // completion rewards keep their pack ids.
    if (serialiser.IsReading()) NamePacksAfter(m_id, m_winRewards);
}

void StadiumsModeParams::StadiumsModeDefinition::GetWinLossTrophies(int& win, int& loss) const {
    win = m_winTrophies;
    loss = m_lossTrophies;
}

Engine::List StadiumsModeParams::StadiumsModeDefinition::GenerateRulesList() const {
    Engine::List rules;
    for (size_t i = 0; i < m_ruleStrings.size(); ++i) {
        // Icons pair with rules by position, and the icon list may be shorter or have gaps. With
        // three rules and the icons "star" and "", only the first rule gets an icon. Icons beyond
        // the last rule are ignored.
        const bool hasIcon = i < m_ruleIcons.size() && !m_ruleIcons[i].empty();
        const Engine::Dictionary rule{{"text", m_ruleStrings[i]}, {"has_icon", hasIcon}};
        if (hasIcon) rule.Set("icon", m_ruleIcons[i]);
        rules.Add(rule);
    }
    return rules;
}

void StadiumsModeParams::ScoreItem::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("title", m_title);
    serialiser.Serialise("script_variable_id", m_scriptVariableId);
    serialiser.Serialise("point_suffix", m_pointSuffix);
}

void StadiumsModeParams::GlobalConfig::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("script_id", m_scriptId);
    serialiser.Serialise("score_items", m_scoreItems);
    serialiser.Serialise("is_fuel_enabled", m_isFuelEnabled);
    serialiser.Serialise("max_fuel", m_maxFuel);
    serialiser.Serialise("hours_per_fuel", m_hoursPerFuel);
    serialiser.Serialise("fuel_refill_costs", m_fuelRefillCosts);
    serialiser.Serialise("hide_crates_on_gamehub", m_hideCratesOnGameHub);
}

void StadiumsModeParams::Serialise(KW::DictSerialiser& serialiser) {
    // Checked before any member is touched, so a failed write leaves no partial entry behind.
    if (serialiser.IsWriting()) throw std::logic_error("StadiumsModeParams is not writable.");
    serialiser.Serialise("stadiums", m_stadiums);
    serialiser.Serialise("global_config", m_globalConfig);
}

const StadiumsModeParams::StadiumsModeDefinition* StadiumsModeParams::GetStadiumsModeDefinition(
    std::string_view id) const {
    return KW::ListExtensions::FindBy(m_stadiums, &StadiumsModeDefinition::m_id, id);
}

std::string StadiumsModeParams::WinCrateId(std::string_view packId) const {
    for (size_t index = 0; index < m_stadiums.size(); ++index) {
        const std::string& stadium = m_stadiums[index].m_id;
        if (stadium.empty() || !packId.starts_with(stadium + "_")) continue;
        const std::string_view kind = packId.substr(stadium.size() + 1);
        // The rest must be plain lower-case letters, which also keeps apart stadiums whose ids
        // share a beginning. For "park_b_gold", the stadium "park" leaves "b_gold" and is passed
        // over because of the underscore, while "park_b" leaves "gold" and matches.
        if (kind.empty() || !std::ranges::all_of(kind, [](char c) { return c >= 'a' && c <= 'z'; })) continue;
        // Tiers count from 1 and the list from 0, so a stadium at index 2 gives tier 3.
        return Engine::Format("crate_{0}_tier_{1}", std::string(kind), static_cast<int>(index) + 1);
    }
    return {};
}

}  // namespace Brim
