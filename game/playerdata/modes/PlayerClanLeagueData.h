#pragma once

#include <limits>
#include <map>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "game/config/rewards/RankedRewardsDefinition.h"
#include "game/playerdata/mail/Mailbox.h"

namespace Brim {

/// The league table in which one clan plays. After the season it polls the server until the rewards have come.
class ClanLeagueData : public Engine::Object {
public:
    ENGINE_ENUM(eState, ACTIVE, PROCESSING, REWARDS);

    struct Score : Engine::Object {
        void Serialise(KW::DictSerialiser& serialiser);

        Engine::Dictionary Data;  ///< The row as served, for the screens to bind.
        std::string m_name;
        std::string m_clanId;
        int m_score = 0;
        int m_rank = 0;
    };

    explicit ClanLeagueData(std::string clanId) : m_clanId(std::move(clanId)) {}

    /// Reads only; a partial update keeps the rows. The state follows a frame later, with the event.
    void Serialise(KW::DictSerialiser& serialiser);
    /// Takes the state from the clock and the inbox, and schedules the next edge.
    void UpdateState();
    /// Makes partial data stale.
    void ClearData() { m_updatedTime = kNever; }

    const std::string& ClanId() const { return m_clanId; }
    eState State() const { return m_state; }
    double FinishTime() const { return m_finishTime; }
    bool IsFullData() const { return m_isFullData; }
    /// Whether the data is partial, and its rows are more than five minutes old.
    bool RequiresUpdate() const;

    const std::vector<Engine::Ref<Score>>& Scores() const { return m_scores; }
    /// The row of this table's own clan, if any.
    Engine::Ref<Score> GetPlayerClanScore() const;
    /// Empty unless the rewards wait to be collected.
    Engine::Ref<KW::Server::Mailbox::Mail> GetRewardsMail() const;

    Engine::Event<Engine::Ref<ClanLeagueData>> LeagueUpdatedEvents;

private:
    static constexpr double kNever = std::numeric_limits<float>::lowest();

    Engine::Routine UpdateNextFrame();
    Engine::Routine FinishedRoutine();
    Engine::Routine UpdateRoutine();
    void UpdateStateAndNotify();

    std::string m_clanId;
    eState m_state = eState::ACTIVE;
    bool m_isFullData = false;
    std::vector<Engine::Ref<Score>> m_scores;
    double m_finishTime = 0;
    double m_updatedTime = kNever;   ///< Real time of the last full read.
    bool m_isUpdatePending = false;  ///< From the request until the next read.
};

/// The league tables of the clans that the player has looked at, and the clan league's prizes.
class PlayerClanLeagueData : public Engine::Object {
public:
    /// Stale or not; empty when none is held.
    Engine::Ref<ClanLeagueData> GetClanLeagueData(const std::string& clanId) const;
    /// Empty unless it is good enough to show. Without an id, that of the clan on the clan screens.
    Engine::Ref<ClanLeagueData> GetValidClanLeagueData(const std::string& clanId) const;
    Engine::Ref<ClanLeagueData> GetValidClanLeagueData() const;
    /// Fetches the table and returns true, unless a full one is held: `onFinish` then runs at once.
    bool TryUpdateClanLeagueData(const Engine::Callback<>& onFinish, const std::string& clanId);
    bool TryUpdateClanLeagueData(const Engine::Callback<>& onFinish);

    /// Whether the player's share of a season's rewards waits in the mailbox.
    bool HasPlayerRewards() const;

    RankedRewardsDefinition m_playerLeagueRewards;
    RankedRewardsDefinition m_charterLeagueRewards;  ///< Tier for tier, what the league's owner gets.

private:
    void OnCreated() override;
    void OnDestroy() override;
    void SetClanLeagueData(const std::string& json);
    void ClearClanLeagueData(const std::string& json);
    void SetClanLeagueRewardsData(const std::string& json);

    std::map<std::string, Engine::Ref<ClanLeagueData>> m_leagueDatas;
};

}  // namespace Brim
