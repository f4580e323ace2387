#pragma once

#include <cstdint>

#include "engine/core/Value.h"
#include "engine/scene/Component.h"
#include "game/matchsetup/PlayState.h"

namespace Brim {

class Game;

/// Watches a match from the match controller's object: counts what the player's offence does, checks each change of
/// score, and hashes every step.
class MatchRecorder : public Engine::Component {
public:
    /// Adds its figures to a line of brim-sim's.
    void WriteTo(const Engine::Dictionary& line) const;

private:
    void Awake() override;
    void FixedUpdate() override;
    void OnPlayStateChanged(ePlayState lastState, ePlayState state);
    void CheckScore(ePlayState state);
    template <class Plain>
    void Hash(const Plain& value);

    Engine::Handle<Game> m_game;
    int m_plays = 0;
    int m_passes = 0;
    int m_completions = 0;
    int m_passYards = 0;
    int m_interceptions = 0;
    int m_sacks = 0;
    int m_runs = 0;
    int m_runYards = 0;
    int m_kicks = 0;
    int m_goodKicks = 0;
    int m_steps = 0;
    std::uint64_t m_digest = 0xcbf29ce484222325;
    bool m_isCompletion = false;
    int m_playerScore = 0;
    int m_opponentScore = 0;
};

}  // namespace Brim
