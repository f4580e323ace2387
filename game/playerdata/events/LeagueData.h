#pragma once

#include "game/config/events/EventFuel.h"
#include "game/playerdata/events/EventData.h"
#include "game/playerdata/modes/EntrantScore.h"

namespace Brim {

/// An event with a leaderboard, offered opponents and fuel.
class LeagueData : public EventData {
public:
    struct Score : EntrantScore {
        void Serialise(KW::DictSerialiser& serialiser);

        int m_matchesPlayed = 0;
        Engine::Ref<EventFuelData> m_fuelData;  ///< Only the player's own row has any.
    };

    explicit LeagueData(UpdatedCallback onUpdated);

    void Serialise(KW::DictSerialiser& serialiser) override;
    const EventParams::LeagueDefinition& GetDefinition() const override { return m_definition; }
    int GetPlayerRewardTier() const override;
    /// The index of the tier that holds this very bundle, or -1.
    int GetRewardTierByRewardsDefinition(const RewardsDefinition* rewardsDefinition) const;

    /// By rank, best first.
    const std::vector<Engine::Ref<Score>>& Scores() const { return m_scores; }
    const Engine::Ref<Score>& PlayerScore() const { return m_playerEntrant; }
    int NumEntrants() const { return m_numEntrants; }
    int MatchesPlayed() const { return m_playerEntrant->m_matchesPlayed; }
    void RecordScoreSeen();

    const std::vector<Engine::Ref<Score>>& Opponents() const { return m_opponents; }
    bool HasOpponents() const { return !m_opponents.empty(); }
    void SetLeagueOpponents(KW::DictSerialiser& serialiser);
    void ClearLeagueOpponents() { m_opponents.clear(); }

    /// A league without a fuel rule, or an entry without fuel data, has no fuel to spend.
    EventFuel::eFuelState GetFuelState() const;
    int GetAvailableFuel() const;
    /// NUM without a fuel rule.
    EventFuel::eFuelType GetFuelType() const;

    /// As the player last saw them, for animating the change.
    int LastSeenScore = -1;
    int LastSeenRank = -1;

private:
    Engine::Ref<KW::Server::GenericServerTransactionLogic> CreateUpdateLogic() const override;
    void SerialisePlayerEntrant(KW::DictSerialiser& serialiser);

    std::vector<Engine::Ref<Score>> m_scores;
    std::vector<Engine::Ref<Score>> m_opponents;
    Engine::Ref<Score> m_playerEntrant;
    int m_numEntrants = 0;
    EventParams::LeagueDefinition m_definition;
};

}  // namespace Brim
