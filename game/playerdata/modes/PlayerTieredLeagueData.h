#pragma once

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/server/player/PlayerFuel.h"
#include "game/playerdata/modes/EntrantScore.h"

namespace Brim {

/// The player's place in the tiered league, whose seasons end in promotion and demotion. Between seasons it polls the
/// server until the next one has begun.
class PlayerTieredLeagueData : public Engine::Object {
public:
    ENGINE_ENUM(eState, INVALID, PROCESSING, ACTIVE);

    struct SeasonData {
        void Serialise(KW::DictSerialiser& serialiser);

        int m_season = 0;
        int m_finishTs = 0;
        std::string m_program;
    };

    struct TierData {
        void Serialise(KW::DictSerialiser& serialiser);

        int m_season = 0;
        int m_tier = 0;
        int m_promotionRank = 0;  ///< Either zone is switched off by a negative rank.
        int m_demotionRank = 0;
        int m_qualifyingScore = 0;  ///< If set, it decides promotion alone, and nobody is demoted.
        int m_numTiers = 10;
    };

    struct EntrantData {
        void Serialise(KW::DictSerialiser& serialiser);
        bool IsActive() const { return m_rank != -1; }

        int m_rank = -1;
        int m_score = -1;
    };

    struct Score : EntrantScore {
        ENGINE_ENUM(ePositionState, Promotion, Safe, Demotion);

        void UpdatePositionState(int qualifyingScore, int promotionRank, int demotionRank);
        /// Whether a profile fetched since shows a noticeably different team power.
        bool IsPowerOutOfDate() const;

        ePositionState PositionState = ePositionState::Promotion;
    };

    struct OpponentData {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_id;
        int m_points = 0;  ///< For a win.
        bool m_isLocked = false;
    };

    /// One match of the season, as it counted.
    struct PointsLogEntry {
        void Serialise(KW::DictSerialiser& serialiser);

        double m_ts = 0;
        std::string m_opponentId;
        std::string m_name;
        bool m_won = false;
        bool m_isRevenge = false;
        int m_playerScore = 0;
        int m_opponentScore = 0;
        int m_points = 0;
    };

    /// The offer of a rematch against the last opponent who beat the player.
    struct RevengeData {
        ENGINE_ENUM(eRevengeState, None, Available, Equalled, Revenged, Lost);

        void Serialise(KW::DictSerialiser& serialiser);
        void UpdateIsNew();
        void RecordSeen();

        eRevengeState State = eRevengeState::None;
        bool IsNew = false;
        std::string m_opponentId;
        std::string m_name;
        std::string m_avatar;
        BrimStructure::eTeam m_team = EntrantScore::kUnreadTeam;
        int m_teamPower = 0;
        double m_expireTs = 0;
        bool m_matchPlayed = false;
        int m_playerScore = 0;  ///< Of the match that was lost.
        int m_opponentScore = 0;
        int m_revengePlayerScore = 0;
        int m_revengeOpponentScore = 0;
        int m_opponentLeagueScore = 0;
        int m_opponentLeagueRank = 0;
        int m_winPoints = 0;
        int m_revengePoints = 0;

    private:
        eRevengeState DetermineState() const;
    };

    void OnLoggedIn();
    /// Fetches the league anew, once the game is in the front end.
    void RefreshData();
    bool RequiresUpdate() const;

    eState State() const { return m_state; }
    int SeasonIndex() const { return m_seasonData.m_season; }
    int FinishTime() const { return m_seasonData.m_finishTs; }
    const std::string& ProgramId() const { return m_seasonData.m_program; }
    int Tier() const { return m_tierData.m_tier; }
    int NumTiers() const { return m_tierData.m_numTiers; }
    int PromotionRank() const { return m_tierData.m_promotionRank; }
    int DemotionRank() const { return m_tierData.m_demotionRank; }
    int QualifyingScore() const { return m_tierData.m_qualifyingScore; }

    const std::vector<Engine::Ref<Score>>& Scores() const { return m_scores; }
    /// Empty when the table lacks the player.
    const Engine::Ref<Score>& PlayerScore() const { return m_playerScore; }
    /// Null unless that opponent is on offer.
    const OpponentData* GetOpponent(std::string_view id) const;
    RevengeData& Revenge() { return m_revengeData; }
    /// The season's matches, oldest first.
    const std::vector<PointsLogEntry>& PointsLog() const { return m_pointsLog; }
    /// Whether a season's rewards wait in the mailbox.
    bool HasRewards() const;

    KW::Server::PlayerFuel Fuel;
    Engine::Ref<Score> SelectedOpponent;  ///< These two carry the screens' choice to the match's set-up.
    bool IsPlayingRevengeMatch = false;
    Engine::Event<> UpdatedEvents;

private:
    void OnCreated() override;
    void SetTieredLeague(const std::string& json);
    void InvalidateTieredLeague() { m_dataExpireTime = -1; }
    void UpdateParams();
    void UpdateScores();
    Engine::Ref<Score> FindPlayerScore() const;
    void UpdateState();
    Engine::Routine FinishedRoutine();
    Engine::Routine UpdateRoutine();

    eState m_state = eState::INVALID;
    SeasonData m_seasonData;
    TierData m_tierData;
    EntrantData m_entrantData;
    std::vector<Engine::Ref<Score>> m_scores;
    Engine::Ref<Score> m_playerScore;
    std::vector<OpponentData> m_opponents;
    RevengeData m_revengeData;
    std::vector<PointsLogEntry> m_pointsLog;
    double m_dataExpireTime = -1;    ///< Real time since start-up.
    bool m_isUpdatePending = false;  ///< From the request until the next read.
};

}  // namespace Brim
