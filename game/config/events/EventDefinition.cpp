/*
 * Loads the fixed rules of one event and answers questions about them: which cards earn a bonus,
 * how the event's title reads, and which gameplay mods the next match has. Reading also compiles
 * each bonus's filter text into a filter object, on which the later, const queries depend. The
 * bonus queries share one test per card and one cap, so the count, the cards and their ids agree.
 * The text methods build localisation keys from prefixes, ids and numbers. A league is the same
 * definition with match rewards added.
 */
#include "game/config/events/EventDefinition.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Regex.h"
#include "framework/core/ListExtensions.h"
#include "framework/presentation/localisation/Localization.h"
#include "game/cards/filters/RosterFilter.h"
#include "game/cards/items/BrimPlayerItem.h"

namespace Brim {

namespace Localization = KW::Frontend::Localization;
using RosterWinBonus = EventParams::EventDefinition::RosterWinBonus;

namespace {

// GetFormattedName takes its length off the room for the name, so another marker can be used
// without changing the sum.
constexpr std::string_view kEllipsis = "...";

/// A missing key leaves an empty preset, never an older one.
void SerialisePreset(KW::DictSerialiser& serialiser, std::string_view key, MarketplaceConfig& preset) {
    // Clearing happens only on a read; on a write it would wipe the preset that is about to be
    // written.
    if (serialiser.IsReading()) preset = MarketplaceConfig();
    serialiser.Serialise(key, preset);
}

// Counts characters rather than bytes, so accented letters do not use up extra room. The result is
// signed because GetFormattedName subtracts lengths and can go below zero.
int Length(std::string_view text) { return static_cast<int>(Engine::CountCharacters(text)); }

}  // namespace

void EventParams::EntryRequirement::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("count", m_count);
    serialiser.Serialise("tag", m_tag);
    serialiser.Serialise("scope", m_scope);
    serialiser.Serialise("test", m_test);
    SerialisePreset(serialiser, "mp_config", m_marketplaceConfig);
}

// The scope's enumerator name is part of the lookup, so renaming an enumerator also changes which
// text key is found.
std::string EventParams::EntryRequirement::GetEntryRequirementString(const std::string& prefix) const {
    return Localization::VariantKey(prefix + m_tag, Engine::EnumName(m_scope));
}

void RosterWinBonus::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("rewards", m_rewards);
    serialiser.Serialise("max_players", m_maxPlayers);
    serialiser.Serialise("filter", m_filterText);
    // Must come after m_filterText is read, as that is the text being compiled. A write leaves the
    // filter as it is.
    if (serialiser.IsReading()) CompileFilter();
    SerialisePreset(serialiser, "mp_config", m_marketplaceConfig);
}

void RosterWinBonus::CompileFilter() {
    // Cleared first, so that a failure while building leaves no filter instead of the one from an
    // earlier read.
    m_filter = nullptr;
    Engine::Guarded(nullptr, [this] { m_filter = Engine::Make<RosterFilter>(m_filterText); });
}

std::string RosterWinBonus::GetDescription() const {
    // Only the first reward item gives the amount in the text. An empty list gives 0, since
    // front() needs an element.
    const int amount = m_rewards.m_items.empty() ? 0 : m_rewards.m_items.front().m_num;
    return Localization::Format("TEXT_EventBonusDescription_" + m_id, amount, m_maxPlayers);
}

// A null card simply does not pass, so the lists handed to the bonus queries may have gaps.
bool RosterWinBonus::Passes(const Engine::Ref<BrimPlayerItem>& card) const {
    return card && m_filter && m_filter->Test(*card);
}

// Passing cards beyond the cap add nothing: with m_maxPlayers at 3 and five passing cards the
// result is 3. IsFulfilled relies on this, as it compares for equality.
int RosterWinBonus::GetNumActiveBonuses(const Cards& players) const {
    const auto passing = std::ranges::count_if(players, [this](const auto& card) { return Passes(card); });
    return std::min(static_cast<int>(passing), m_maxPlayers);
}

// Cards are chosen in the order given and sorted only afterwards. With a cap of 2 and passing
// cards of power 70, 90 and 95, the first two are taken and returned as 90, 70; the 95 is left
// out.
RosterWinBonus::Cards RosterWinBonus::GetActiveBonusPlayers(const Cards& players) const {
    Cards active;
    for (const auto& card : players)
        if (std::ssize(active) < m_maxPlayers && Passes(card)) active.push_back(card);
    // No null check is needed here, because Passes has already dropped null cards.
    KW::ListExtensions::SortDescending(active, [](const auto& card) { return card->TotalPower; });
    return active;
}

// Keeps the order of GetActiveBonusPlayers, so the ids match that list index by index.
std::vector<std::string> RosterWinBonus::GetActiveBonusPlayersIds(const Cards& players) const {
    return KW::ListExtensions::ConvertList(GetActiveBonusPlayers(players), [](const auto& card) { return card->ID(); });
}

void EventParams::EventDefinition::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("difficulty", m_difficulty);
    serialiser.Serialise("type", m_type);
    serialiser.Serialise("name", m_name);
    serialiser.Serialise("skin", m_skin);
    serialiser.Serialise("priority", m_priority);
    serialiser.Serialise("rewards", m_rewards);
    serialiser.Serialise("cost", m_cost);
    serialiser.Serialise("primary_requirement", m_primaryRequirement);
    serialiser.Serialise("roster_requirement", m_rosterRequirement);
    serialiser.Serialise("profile_requirement", m_profileRequirement);
    serialiser.Serialise("roster_filter", m_rosterFilter);
    serialiser.Serialise("roster_bonuses", m_rosterBonuses);
    serialiser.Serialise("lead_days", m_leadDays);
    serialiser.Serialise("duration_days", m_durationDays);
    serialiser.Serialise("programs", m_programs);
    serialiser.Serialise("leadup_type", m_leadupType);
    serialiser.Serialise("ftue_priority", m_ftuePriority);
    // The list sits one level down, under "matches" inside "gameplay_mods"; the lambda reads it
    // straight into the member without a wrapper type.
    serialiser.Serialise("gameplay_mods",
                         [this](KW::DictSerialiser& mods) { mods.Serialise("matches", m_gameplayMods); });
    SerialisePreset(serialiser, "roster_filter_mp_config", m_rosterFilterMarketplaceConfig);
    // The fuel object is made by CreateDefinition, so reading and writing take separate paths,
    // unlike the fields above. An event without a rule writes no key.
    if (serialiser.IsReading() && serialiser.HasKey("fuel")) m_fuel = EventFuel::CreateDefinition("fuel", serialiser);
    if (serialiser.IsWriting() && m_fuel) serialiser.Serialise("fuel", m_fuel);
}

bool EventParams::EventDefinition::BelongsToProgram(std::string_view programId) const {
    return std::ranges::count(m_programs, programId) > 0;
}

std::string EventParams::EventDefinition::GetFormattedName(bool stripTags, int maxTitleLength) const {
    std::string name = Localization::Get(m_name);
    // Tags are removed before anything is measured, so they take up none of the allowed length.
    if (stripTags) name = Engine::Regex("<[^>]*>").ReplaceAll(name, "");
    // Without a difficulty there is no suffix, and the name comes back whole even when a maximum
    // length was given.
    if (m_difficulty < 0) return name;

    const std::string suffix = " - " + GetDifficultyName();
    if (maxTitleLength < 0 || Length(name) + Length(suffix) < maxTitleLength) return name + suffix;
    // The result is one character under the maximum. With a maximum of 20, a 15-character name and
    // a 7-character suffix, 22 is too long, so 20 - 1 - 7 - 3 keeps 9 characters and the whole
    // comes to 19. When the suffix leaves no room, the name shrinks to the ellipsis alone and the
    // result may exceed the maximum.
    const int kept = std::max(maxTitleLength - 1 - Length(suffix) - Length(kEllipsis), 0);
    return Engine::FirstCharacters(name, kept).append(kEllipsis) + suffix;
}

// A text made for this event's id wins over the general one for the difficulty number. For id
// "cup" and difficulty 2, the key ending in "cup" is used if it exists, else the one ending in
// "2".
std::string EventParams::EventDefinition::GetDifficultyName() const {
    const std::string prefix = "TEXT_EventDifficulty_";
    return Localization::Get(prefix + (Localization::Exists(prefix + m_id) ? m_id : std::to_string(m_difficulty)));
}

// The remainder makes the list repeat: with 3 entries, 4 matches played gives index 1. The check
// for an empty list also prevents a division by zero. The pointer refers into m_gameplayMods, so
// it must not be kept across a new read.
const GameplayMods* EventParams::EventDefinition::GetNextGameplayMod(int matchesPlayed) const {
    return HasGameplayMods() ? &m_gameplayMods[static_cast<size_t>(matchesPlayed) % m_gameplayMods.size()] : nullptr;
}

// The match count is used twice: to pick the mods, and again by the mods when they build their
// text.
std::optional<std::string> EventParams::EventDefinition::BuildGameplayModString(std::string_view keyPrefix,
                                                                                int matchesPlayed) const {
    const GameplayMods* mods = GetNextGameplayMod(matchesPlayed);
    return mods ? mods->BuildGameplayModString(keyPrefix, m_id, matchesPlayed) : std::nullopt;
}

std::optional<std::string> EventParams::EventDefinition::GetGameplayModsOverviewString(int matchesPlayed) const {
    return BuildGameplayModString("TEXT_EventGameplayModsOverview", matchesPlayed);
}

std::optional<std::string> EventParams::EventDefinition::GetGameplayModsFullString(int matchesPlayed) const {
    return BuildGameplayModString("TEXT_EventGameplayModsFullDesc", matchesPlayed);
}

// Rewards are named by id here, not held in full.
void EventParams::LeagueDefinition::MatchRewards::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("win_points", m_winPoints);
    serialiser.Serialise("loss_points", m_lossPoints);
    serialiser.Serialise("win_rewards_id", m_winRewardsId);
    serialiser.Serialise("loss_rewards_id", m_lossRewardsId);
}

void EventParams::LeagueDefinition::Serialise(KW::DictSerialiser& serialiser) {
    // The base fields and the match rewards share one dictionary, so league data is an event's
    // keys plus one more. Without this call the id, name and all other event fields would keep
    // their defaults.
    EventDefinition::Serialise(serialiser);
    serialiser.Serialise("match_rewards", m_matchRewards);
}

}  // namespace Brim
