/*
 * Packs each change of play state into a few bytes and sends them, as Base64, to analytics when
 * the match ends its log. Every byte goes through Write, which keeps the checksum in step with the
 * stream.
 */
#include "game/match/flow/CompressedMatchLog.h"

#include "engine/core/Math.h"
#include "engine/platform/Crypto.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/analytics/match/GameplayTracker.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

// A state has to fit in the six bits below the flags, or it would be read as one of them.
static_assert(static_cast<int>(ePlayState::EndOfGame) < CompressedMatchLog::INCLUDE_SCRIMMAGE_FLAG);

void CompressedMatchLog::TrackChangeState(ePlayState state, int scrimmageYards, float timeRemaining, int playerScore,
                                          int opponentScore) {
    if (!InGameModeSetup::Current().SendCompressedMatchLog) return;
    if (m_logStream.empty()) {
        Write(playerScore);
        Write(opponentScore);
    }

    // The shift makes the range 0 to 100, which fits a byte: -20 yards is written as 30.
    const int scrimmage = Engine::Clamp(scrimmageYards, -50, 50) + 50;
    const int time = Engine::Clamp(Engine::CeilToInt(timeRemaining), 0, 100);
    // Both last values begin at 0, so a first value of 0 is not written, and a reader must begin
    // from 0 as well.
    const bool hasScrimmage = std::exchange(m_lastScrimmage, scrimmage) != scrimmage;
    const bool hasTime = std::exchange(m_lastTime, time) != time;
    // State 3 with both values changed becomes 3 + 64 + 128 = 195.
    Write(static_cast<int>(state) | (hasScrimmage ? INCLUDE_SCRIMMAGE_FLAG : 0) | (hasTime ? INCLUDE_TIME_FLAG : 0));
    if (hasScrimmage) Write(scrimmage);
    if (hasTime) Write(time);
}

void CompressedMatchLog::SendLog() {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    if (!setup.SendCompressedMatchLog) return;
    // The checksum is joined to a temporary copy, so the stream itself stays without it.
    KW::CoreAnalytics::Log("compressed_match_log",
                           {{"match_type", Engine::EnumName(setup.Mode)},
                            {"match_id", GameplayTracker::GetMatchId(setup)},
                            {"compressed_data", Engine::ToBase64(m_logStream + m_checkSum)}},
                           KW::CoreAnalytics::ELASTICSEARCH);
}

void CompressedMatchLog::Write(int byte) {
    m_logStream.push_back(static_cast<char>(byte));
    m_checkSum ^= m_logStream.back();
}

}  // namespace Brim
