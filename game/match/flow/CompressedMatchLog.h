#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

/// The course of a match in a few hundred bytes, for the log collector, when the match setup asks for it: both opening
/// scores; for each change of state a state byte, then the line of scrimmage and the clock where they have changed;
/// and last the XOR of it all.
class CompressedMatchLog : public Engine::Component {
public:
    // Flags of the state byte.
    static constexpr int INCLUDE_SCRIMMAGE_FLAG = 64;
    static constexpr int INCLUDE_TIME_FLAG = 128;

    void TrackChangeState(ePlayState state, int scrimmageYards, float timeRemaining, int playerScore,
                          int opponentScore);
    void SendLog();

private:
    void Write(int byte);

    std::string m_logStream;
    int m_lastScrimmage = 0;
    int m_lastTime = 0;
    char m_checkSum = 0;
};

}  // namespace Brim
