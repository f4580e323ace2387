/*
 * Watches the live session of a player-versus-player match and adds what it saw to the match's
 * events. Handlers and a check on each update set flags that stay set until OnStartGame clears
 * them, so that call must come before the match whose result is reported.
 */
#include "game/app/analytics/match/PvpMatchTracker.h"

#include "engine/core/Routine.h"
#include "engine/core/Type.h"
#include "game/app/live/PhotonManager.h"

namespace Brim {

ENGINE_REGISTER(PvpMatchTracker);

void PvpMatchTracker::Start() { StartRoutine(Subscribe()); }

Engine::Routine PvpMatchTracker::Subscribe() {
    while (!PhotonManager::Instance()) co_await Engine::NextFrame();
    PhotonManager::Instance()->OnLocalPlayerConnectionFailed.Add(this, [this] { m_playerDisconnected = true; });
    PhotonManager::Instance()->OnRemotePlayerLeft.Add(this, [this] { m_opponentDisconnected = true; });
}

void PvpMatchTracker::OnDestroy() {
    // The handlers capture this and must not outlive it.
    if (const auto live = PhotonManager::Instance()) {
        live->OnLocalPlayerConnectionFailed.Remove(this);
        live->OnRemotePlayerLeft.Remove(this);
    }
}

void PvpMatchTracker::Update() {
    const auto live = PhotonManager::Instance();
    if (!live || live->ConnectionState() != PhotonManager::eConnectionState::Ready) return;
    if (const auto opponent = live->GetOpponentPlayer(false); opponent && opponent->HasFinished())
        m_hasOpponentFinished = true;
}

void PvpMatchTracker::OnStartGame(int matchmakingScore) {
    m_matchmakingScore = matchmakingScore;
    m_playerDisconnected = m_opponentDisconnected = m_hasOpponentFinished = false;
}

void PvpMatchTracker::AddMatchStartData(Engine::Dictionary data) const {
    data.Set("time_spent_in_matchmaking", m_matchmakingTime);
}

void PvpMatchTracker::AddMatchCompletedData(Engine::Dictionary data) const {
    data.Set("match_type", "PvP");
    data.Set("player_matchmaking_score", m_matchmakingScore);
    data.Set("player_connection_lost", m_playerDisconnected);
    // An opponent who leaves after finishing has not lost the connection.
    data.Set("opponent_connection_lost", m_opponentDisconnected && !m_hasOpponentFinished);
    if (const auto live = PhotonManager::Instance()) live->AddNetworkStats(data);
}

}  // namespace Brim
