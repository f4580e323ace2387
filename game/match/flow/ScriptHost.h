#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "game/match/rules/Script.h"

namespace Brim {

class PlayerStats;

/// The script actions that mean the same for either side: those that choose the focus player, and write to the ledger
/// and the HUD. The match's rules run for the player's side, and an asynchronous opponent's script for the other.
class ScriptHost {
public:
    /// From 1, where the opponent's offence outclasses the player's defence, to -1 for the reverse.
    static float PowerBias();
    /// Bends an even draw from 0 to 1 towards 1 for a positive bias, and towards 0 for a negative one.
    static float BiasDraw(float draw, float bias) { return (bias + 1) * draw - draw * (bias * draw); }

protected:
    explicit ScriptHost(bool isPlayer) : m_isPlayer(isPlayer) {}
    ~ScriptHost() = default;

    /// `gameTime` stamps the ledger's events. Other actions than the shared ones do nothing.
    void RunSharedAction(const Script& script, eScriptAction action, ScriptOperands operands, int& unbankedPoints,
                         float gameTime);
    void RecordBank(ScriptOperands operands, float gameTime) const;

    Engine::Ref<PlayerStats> m_focusPlayer;  ///< Credited with the points.

private:
    void FocusOnRole(const Script& script, bool isPlayerTeam, const std::string& roles, const std::string& curveName);

    bool m_isPlayer;
};

}  // namespace Brim
