#pragma once

#include "engine/core/Value.h"
#include "framework/core/SingletonComponent.h"

namespace Brim {

/// What the analytics of a match say of its live session: the time spent matching, the matchmaking score, and who lost
/// the connection.
class PvpMatchTracker : public KW::SingletonComponent<PvpMatchTracker> {
public:
    /// After each start of a live session.
    void OnStartGame(int matchmakingScore);
    void OnMatchmakingComplete(float matchmakingTime) { m_matchmakingTime = matchmakingTime; }

    void AddMatchStartData(Engine::Dictionary data) const;
    void AddMatchCompletedData(Engine::Dictionary data) const;

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    Engine::Routine Subscribe();

    float m_matchmakingTime = 0;  ///< Seconds.
    int m_matchmakingScore = 0;
    bool m_playerDisconnected = false;
    bool m_opponentDisconnected = false;
    bool m_hasOpponentFinished = false;
};

}  // namespace Brim
