#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/config/match/SimulationSettings.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class InGameState;
class PlayerStats;

/// Decides an opponent's drive by one situation: it moves the opponent up the field, draws a scenario and the players
/// in it, and rolls one of its results by their power. One lasts a whole match, so as not to repeat itself.
class DefenceTest {
public:
    using Players = std::vector<Engine::Ref<PlayerStats>>;

    /// A text key, and whom it names, if anyone.
    struct Commentary {
        std::string key;
        Engine::Ref<PlayerStats> focusPlayer;
    };

    struct Intro {
        bool hasTest = false;  ///< Without one, the drive uses up the quarter.
        Commentary commentary;
        int scrimmage = 0;
        float timeSpent = 0;    ///< In getting there.
        int nextTimeSpent = 0;  ///< By the scenario.
    };

    struct Option {
        DefenceResult m_result;
        std::optional<DefenceChances> m_chanceRange;  ///< None for the one that takes what is left.
        int m_chance = 0;                             ///< Out of 100.
        float m_percent = 0;                          ///< Its share of all the chances, from 0 to 1.
        bool m_isPossible = true;  ///< Shown but never rolled, when it would pass a cap on the score.
    };

    /// For a wheel that passes over the options' chances, ten times round and then to the one rolled.
    struct Roll {
        float targetRoll = 0;
        int totalChance = 0;
    };

    struct Result {
        ePlayState targetState = ePlayState::None;
        Commentary commentary;
        int scrimmage = 0;
        int timeSpent = 0;
        int yards = 0;
    };

    Intro InitScenario(const InGameState& state);
    /// A defence that is stronger by `powerDelta` moves each chance towards its minimum.
    void CalculatePercentages(int powerDelta);
    /// Works out the options' shares.
    void PopulateChance();
    /// CalculatePercentages for the players in the scenario.
    void UpdateChances() { CalculatePercentages(FriendlyPower() - OpponentPower()); }
    Roll CalculateRoll();
    Result GetResult(const InGameState& state) const;

    /// One of the variations of the scenario's title, as a text key.
    std::string ChooseTitle() const;

    const DefenceScenario& Scenario() const { return m_scenario; }
    const std::vector<Option>& Options() const { return m_options; }
    int RollIndex() const { return m_rollIndex; }
    const Players& FriendlyPlayers() const { return m_friendly.chosen; }
    const Players& OpponentPlayers() const { return m_opponent.chosen; }
    int FriendlyPower() const { return m_friendly.Power(); }
    int OpponentPower() const { return m_opponent.Power(); }

private:
    struct Side {
        void Refill(const Players& team, eRole roles);
        /// How many of these places could go to players who have not been shown yet.
        int CountFillable(const std::vector<RoleList>& places) const;
        void Choose(const std::vector<RoleList>& places);
        int Power() const;

        Players all;
        Players unused;
        Players chosen;
    };

    /// Returns whether there is any.
    bool ChooseScenario(const InGameState& state, const Intro& intro, bool isScoreCapped);
    int TotalChance(bool onlyPossible) const;
    void ListOptions(const DefenceZone* zone, std::optional<int> pointsAllowed);
    Engine::Ref<PlayerStats> GetPlayerCallout(int index) const;
    Commentary GetCommentary(const std::vector<DefenceCommentary>& lines) const;

    Side m_friendly;
    Side m_opponent;
    std::vector<const DefenceScenario*> m_scenarioHistory;  ///< Oldest first; only compared.
    DefenceScenario m_scenario;
    std::vector<Option> m_options;
    int m_rollIndex = 0;
};

}  // namespace Brim
