/*
 * Turns a list of typed text values into a starting match situation, a cycle of winds and
 * localised text. Reading through Serialise fills the list and derives StartGameState and the wind
 * lists from it, while Apply can write the same situation into another state. Most values go
 * straight into the state, but those that depend on one another are gathered in an Opening and
 * settled after the last mod, so possession, down and yardage may come in any order. The text
 * methods choose a localisation key and fill it from StringValues, which runs in step with m_mods.
 */
#include "game/matchsetup/GameplayMods.h"

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "framework/core/Debug.h"
#include "framework/core/DictSerialiser.h"
#include "framework/presentation/localisation/Localization.h"

namespace Brim {
namespace {

using eModType = GameplayMods::eModType;

/// What the mods say about the first play, which can be settled only once all have been seen.
struct Opening {
    // Holds until a mod names a down.
    bool isKickOff = true;
    bool playerHasBall = true;
    bool setsPlayState = false;
    // Matters only when a down is named, since a kick-off has no target to reach.
    int yardsToGo = 10;
    std::optional<ePlayState> prompt;
};

// Case is ignored. Other text gives no prompt, and the first play then follows from possession and
// down.
std::optional<ePlayState> ParsePrompt(std::string_view text) {
    const std::string name = Engine::ToLower(text);
    if (name == "prompt_punt") return ePlayState::Punt4thDownChoice;
    if (name == "prompt_fieldgoal") return ePlayState::FieldGoal4thDownChoice;
    if (name == "prompt_punt_or_fieldgoal") return ePlayState::FieldGoalOrPunt4thDownChoice;
    return std::nullopt;
}

void ApplyWholeNumber(eModType type, int number, InGameState& state, Opening& opening) {
    // Mods count quarters and downs from 1.
    const int fromZero = number - 1;
    switch (type) {
        case eModType::quarter: state.Quarter = fromZero; break;
        case eModType::player_score: state.SetPlayerScore(number); break;
        case eModType::opponent_score: state.SetOpponentScore(number); break;
        case eModType::player_unbanked_score: state.UnbankedPlayerPoints = number; break;
        case eModType::opponent_unbanked_score: state.UnbankedOpponentPoints = number; break;
        case eModType::scrimmage_yards: state.ScrimmageYards = number; break;
        case eModType::yards_to_down: opening.yardsToGo = number; break;
        case eModType::down:
            // A mod of 3 is stored as 2. Naming a down also means that play is under way, so the
            // match no longer opens with a kick-off.
            state.Down = fromZero;
            opening.isKickOff = false;
            opening.setsPlayState = true;
            break;
        default: break;
    }
}

void ApplyMod(const GameplayMods::Mod& mod, InGameState& state, Opening& opening) {
    switch (mod.m_type) {
        case eModType::possession:
            // The match is exact: text other than "player" gives the ball to the opponent.
            opening.playerHasBall = mod.m_value == "player";
            opening.setsPlayState = true;
            break;
        case eModType::time_remaining:
            // Text that is not a number leaves the state as it was, here and for the whole numbers
            // below.
            if (const auto seconds = Engine::ParseFloat(mod.m_value)) state.SetTimeRemaining(*seconds);
            break;
        case eModType::is_clock_stopped: state.IsClockStopped = Engine::EqualsIgnoreCase(mod.m_value, "true"); break;
        case eModType::start_state: opening.prompt = ParsePrompt(mod.m_value); break;
        default:
            if (const auto number = Engine::ParseInt(mod.m_value))
                ApplyWholeNumber(mod.m_type, *number, state, opening);
    }
}

// A prompt wins over everything else, then the kick-off, then ordinary play. With no mods the
// result is KickOffPrep; a down with the opponent in possession gives
// SimulationOpponentPossession.
ePlayState FirstPlayState(const Opening& opening) {
    if (opening.prompt) return *opening.prompt;
    if (opening.isKickOff) return opening.playerHasBall ? ePlayState::KickOffPrep : ePlayState::SimulationKickoff;
    return opening.playerHasBall ? ePlayState::Prep : ePlayState::SimulationOpponentPossession;
}

// The values must not be empty. The index is left one past the value returned and wrapped on the
// next call, so 5 and 9 come out as 5, 9, 5. Testing before reading also covers an index left from
// a longer list.
int NextInCycle(const std::vector<int>& values, size_t& index) {
    if (index >= values.size()) index = 0;
    return values[index++];
}

}  // namespace

void GameplayMods::Mod::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("type", m_type);
    if (serialiser.IsWriting()) {
        serialiser.Serialise("value", m_value);
    } else {
        // Taken as a generic value first, because the data may hold a number or a boolean where
        // m_value needs text.
        m_value = serialiser.GetValue("value").ToString();
    }
}

void GameplayMods::SetDefaults() {
    m_id.clear();
    m_mods.clear();
    StringValues.clear();
    StartGameState = InGameState();
    m_windSpeeds.clear();
    m_windDirections.clear();
}

void GameplayMods::Serialise(KW::DictSerialiser& serialiser) {
    if (serialiser.IsReading()) m_mods.clear();
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("mods", m_mods);
    serialiser.Serialise("string_values", StringValues);
    // What follows is derived from the mods, so it is rebuilt on reading and never written.
    if (serialiser.IsWriting()) return;

    // Apply touches only what the mods name, so it needs a fresh state, or values from an earlier
    // read would stay.
    StartGameState = InGameState();
    Apply(StartGameState, true);
    m_windSpeeds = WholeNumbersOf(eModType::wind_speed);
    m_windDirections = WholeNumbersOf(eModType::wind_direction);
}

std::vector<std::string> GameplayMods::ValuesOf(eModType type) const {
    std::vector<std::string> values;
    for (const Mod& mod : m_mods) {
        if (mod.m_type == type) values.push_back(mod.m_value);
    }
    return values;
}

std::vector<int> GameplayMods::WholeNumbersOf(eModType type) const {
    std::vector<int> numbers;
    // Joining before splitting lets one mod carry several numbers: "10,20" in one and "5" in the
    // next give 10, 20, 5. Pieces that are not whole numbers are dropped.
    for (const std::string& piece : Engine::Split(Engine::Join(ValuesOf(type), ","), ',')) {
        if (const auto number = Engine::ParseInt(piece)) numbers.push_back(*number);
    }
    return numbers;
}

void GameplayMods::Apply(InGameState& state, bool alwaysSetPlayState) const {
    Opening opening;
    for (const Mod& mod : m_mods) ApplyMod(mod, state, opening);
    // Has to wait for the end of the loop, as the scrimmage mod may come after the down. From 35
    // with 10 to go the target is 45.
    if (!opening.isKickOff) state.TargetYards = state.ScrimmageYards + opening.yardsToGo;
    if (alwaysSetPlayState || opening.setsPlayState || opening.prompt) state.PlayState = FirstPlayState(opening);
}

void GameplayMods::GetWind(int& speed, int& direction) {
    const bool isWindy = !m_windSpeeds.empty() && !m_windDirections.empty();
    // Both lists move on with each call but wrap separately, so two speeds and three directions
    // give six winds before the pairs repeat.
    speed = isWindy ? NextInCycle(m_windSpeeds, m_windSpeedIndex) : 0;
    direction = isWindy ? NextInCycle(m_windDirections, m_windDirectionIndex) : 0;
}

std::string GameplayMods::FormatModString(const std::string& key) const {
    std::string text = KW::Frontend::Localization::Get(key);
    // The two lists are paired by position and may differ in length, so the loop stops at the
    // shorter. If the third mod is a quarter, the third string replaces "{quarter}".
    for (size_t i = 0; i < std::min(m_mods.size(), StringValues.size()); ++i)
        text = Engine::Replace(text, "{" + Engine::EnumName(m_mods[i].m_type) + "}", StringValues[i]);

    try {
        return Engine::FormatValues(text, std::vector<Engine::Value>(StringValues.begin(), StringValues.end()));
    } catch (const std::invalid_argument&) {
        KW::Debug::LogError("Failed to format event mod string " + text);
        // The text comes back with its named places filled, even though the numbered ones could
        // not be.
        return text;
    }
}

std::optional<std::string> GameplayMods::BuildGameplayModString(std::string_view keyPrefix, std::string_view eventId,
                                                                int matchesPlayed) const {
    return BuildGameplayModString(keyPrefix, eventId, m_id, matchesPlayed);
}

std::optional<std::string> GameplayMods::BuildGameplayModString(std::string_view keyPrefix, std::string_view eventId,
                                                                std::string_view modId, int matchesPlayed) const {
    const std::string eventKey = Engine::Format("{0}_{1}", keyPrefix, eventId);
    // Keys run from the most to the least specific. For prefix "intro", event "cup", mod "m1" and
    // 2 matches they are intro_cup_2, intro_cup_m1, intro_cup and intro_m1. Without a mod id the
    // second and fourth are left out.
    std::vector<std::string> keys{Engine::Format("{0}_{1}", eventKey, matchesPlayed)};
    if (!modId.empty()) keys.push_back(Engine::Format("{0}_{1}", eventKey, modId));
    keys.push_back(eventKey);
    if (!modId.empty()) keys.push_back(Engine::Format("{0}_{1}", keyPrefix, modId));

    for (const std::string& key : keys) {
        if (KW::Frontend::Localization::Exists(key)) return FormatModString(key);
    }
    return std::nullopt;
}

}  // namespace Brim
