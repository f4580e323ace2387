#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Value.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class Game;

/// What analytics wants to know of one match, gathered from its changes of state: possession, the time before the
/// snaps, when touchdowns fell, and how each play went.
class MatchRecord : public Engine::Object {
public:
    static constexpr int NUM_QUARTERS = 4;

    /// Until either of the two is gone.
    void Follow(Game& game);

    void AddPossession(const Engine::Dictionary& event) const;
    void AddTouchdownTimes(const Engine::Dictionary& event, bool withStartTimes) const;
    /// A line of comma-separated values for each play.
    Engine::List Plays() const;

private:
    enum class ePossession { None, Player, Opponent };

    /// Seconds of the match clock, which runs down, and of real time.
    struct TimeDetails {
        void StoreCurrent();
        void AddDifferenceFrom(const TimeDetails& start);

        float m_gameTime = 0;
        float m_realTime = 0;
    };

    struct PlayDetails {
        std::string m_playName;
        bool m_isRunningPlay = false;
        float m_startTime = 0;
        std::string m_bestReceiver;
        float m_bestReceiverDifficulty = 0;
        float m_throwTime = 0;  ///< Seconds after the snap.
        std::string m_closestReceiver;
        float m_closestReceiverDifficulty = 0;
        ePlayState m_endPlayState = ePlayState::None;
        int m_yards = 0;
    };

    /// Times are the whole seconds left in the quarter.
    struct QuarterTouchdownTimes {
        Engine::List m_playerTimes;
        Engine::List m_playerStartTimes;
        Engine::List m_playerPlays;
        Engine::List m_opponentTimes;
        Engine::List m_opponentStartTimes;
    };

    void OnPlayStateChanged(ePlayState from, ePlayState to);
    ePossession PlayerHasPossession(ePlayState state) const;
    void OnPossessionStart();
    void OnPossessionEnd();
    void RecordDetails(ePlayState state);
    void RecordSnap();
    void RecordThrow();
    void RecordRunner();
    void RecordTouchdown(bool isPlayer);
    void RecordEndOfPlay(ePlayState state);

    ePossession m_possession = ePossession::None;
    ePossession m_lastPlayerPossession = ePossession::None;  ///< The side that was counted last.
    int m_numPlayerPossessions = 0;
    int m_numOpponentPossessions = 0;
    TimeDetails m_playerTime;
    TimeDetails m_opponentTime;
    TimeDetails m_preSnapTime;
    TimeDetails m_possessionStartTime;
    TimeDetails m_preSnapStartTime;
    std::vector<PlayDetails> m_playDetails;
    std::array<QuarterTouchdownTimes, NUM_QUARTERS> m_touchdownTimes;
    float m_playerSnapTime = 0;
    float m_opponentSnapTime = 0;
};

}  // namespace Brim
