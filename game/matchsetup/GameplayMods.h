#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/matchsetup/InGameState.h"

namespace KW {
class DictSerialiser;
}

namespace Brim {

/// The ways in which an event or a scenario changes a match: where it starts, how it runs and how it looks.
class GameplayMods {
public:
    ENGINE_ENUM(eModType, unknown = -1, quarter, player_score, opponent_score, possession, down, yards_to_down,
                scrimmage_yards, time_remaining, is_clock_stopped, standard_play_tags, short_play_tags,
                conversion_play_tags, ingame_intro_message, start_state, max_opponent_score, player_unbanked_score,
                opponent_unbanked_score, script_name, prototype_option, stadium, script_variable, stadium_vfx,
                slowmo_duration, play_line_visible_time, wind_speed, wind_direction, weather_icon, time_of_day,
                ai_script_variable, max_opponent_score_delta);

    struct Mod {
        /// Any JSON value is read as its text.
        void Serialise(KW::DictSerialiser& serialiser);

        eModType m_type = eModType::unknown;  ///< An unknown one does nothing, but keeps its place among StringValues.
        std::string m_value;
    };

    void SetDefaults();
    /// Reading also builds StartGameState.
    void Serialise(KW::DictSerialiser& serialiser);

    /// The values of the mods of one type, in order.
    std::vector<std::string> ValuesOf(eModType type) const;
    /// Writes the starting situation into `state`. Unless `alwaysSetPlayState`, the play state changes only for mods
    /// that name a possession, a down or a prompt.
    void Apply(InGameState& state, bool alwaysSetPlayState) const;
    /// The next wind of the cycle; calm unless there are both speeds and directions.
    void GetWind(int& speed, int& direction);

    /// The text of `key`, with StringValues in place of "{quarter}" and the like, and of "{0}", "{1}"...
    std::string FormatModString(const std::string& key) const;
    /// FormatModString of the most specific text that exists for this match of the event.
    std::optional<std::string> BuildGameplayModString(std::string_view keyPrefix, std::string_view eventId,
                                                      int matchesPlayed) const;
    std::optional<std::string> BuildGameplayModString(std::string_view keyPrefix, std::string_view eventId,
                                                      std::string_view modId, int matchesPlayed) const;

    std::string m_id;
    std::vector<Mod> m_mods;
    std::vector<std::string> StringValues;  ///< What to show for each mod, by position.
    InGameState StartGameState;

private:
    std::vector<int> WholeNumbersOf(eModType type) const;

    std::vector<int> m_windSpeeds;
    std::vector<int> m_windDirections;
    size_t m_windSpeedIndex = 0;
    size_t m_windDirectionIndex = 0;
};

}  // namespace Brim
