/*
 * Carries out the script actions that the match's rules and an asynchronous opponent's script have
 * in common. Focus actions choose `m_focusPlayer`, and the score, wipe and bank events written
 * afterwards credit whoever is in focus at that moment, so a script has to set the focus first.
 * The total of unbanked points belongs to the caller and is changed by reference, and `m_isPlayer`
 * decides to which side's ledger an event goes.
 */
#include "game/match/flow/ScriptHost.h"

#include "engine/core/Text.h"
#include "framework/core/Debug.h"
#include "framework/core/ListExtensions.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/flow/Game.h"
#include "game/match/hud/GameScreen.h"
#include "game/match/rules/PointHistory.h"
#include "game/matchsetup/GameRandom.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {

using Engine::ToInt;
namespace Lists = KW::ListExtensions;

float ScriptHost::PowerBias() {
    const InGameModeSetup& setup = InGameModeSetup::Current();
    const int delta = setup.PlayerTeam()->NormalisedDefensivePower - setup.OpponentTeam()->NormalisedOffensivePower;
    // Maps a normalised delta of 0 to a bias of 1, 0.5 to 0, and 1 to -1. A stronger defence on
    // the player's side therefore lowers the bias.
    return 1 - 2 * setup.GameplayConfig->NormalisePowerDelta(static_cast<float>(delta));
}

void ScriptHost::RunSharedAction(const Script& script, eScriptAction action, ScriptOperands operands,
                                 int& unbankedPoints, float gameTime) {
    using enum eScriptAction;
    Game& game = *Game::Instance();
    PointHistory& ledger = game.PointHistory();
    switch (action) {
        case AddUnbankedPoints:
            // The points count as unbanked at once and enter the ledger now; the score itself
            // isn't touched until they are banked.
            unbankedPoints += ToInt(operands[0].m_number);
            return ledger.AddScoreEvent(m_isPlayer, operands[1].m_string, ToInt(operands[0].m_number), m_focusPlayer,
                                        gameTime, ToInt(operands[2].m_number));
        case WipePoints:
            // Drops the whole unbanked total, whatever the amount. Points already banked aren't
            // affected.
            unbankedPoints = 0;
            return ledger.AddWipeEvent(m_isPlayer, operands[0].m_string, m_focusPlayer, gameTime,
                                       ToInt(operands[1].m_number));
        case PointsBreak: return ledger.AddBreakEvent(m_isPlayer);
        case StartDrive: return ledger.StartDrive(m_isPlayer);
        case EndDrive: return ledger.EndDrive(m_isPlayer);
        case FocusFriendlyRole: return FocusOnRole(script, m_isPlayer, operands[0].m_string, operands[1].m_string);
        // "Opponent" is relative to the side that the script runs for, hence the negation.
        case FocusOpponentRole: return FocusOnRole(script, !m_isPlayer, operands[0].m_string, operands[1].m_string);
        case FocusNoPlayer: m_focusPlayer = nullptr; return;
        case RefreshUi: game.RefreshUi = true; return;
        case SetHudString: return GameScreen::Instance()->SetStringVariable(operands[0].m_string, operands[1].m_string);
        case SetHudFloat: return GameScreen::Instance()->SetFloatVariable(operands[0].m_string, operands[1].m_number);
        default: return;
    }
}

// Writes the ledger entry alone. Raising the score and clearing the unbanked points is up to the
// caller.
void ScriptHost::RecordBank(ScriptOperands operands, float gameTime) const {
    Game::Instance()->PointHistory().AddBankEvent(m_isPlayer, operands[1].m_string, ToInt(operands[0].m_number),
                                                  m_focusPlayer, gameTime, ToInt(operands[2].m_number));
}

void ScriptHost::FocusOnRole(const Script& script, bool isPlayerTeam, const std::string& roles,
                             const std::string& curveName) {
    const std::vector<std::string> names = Engine::Split(roles, ',');
    // A copy, so that the filter below doesn't remove players from the team itself.
    std::vector<Engine::Ref<PlayerStats>> players = InGameModeSetup::Current().Side(isPlayerTeam)->m_players;
    // Roles match by the exact name of the enum's value. A name that fits no role adds nobody and
    // raises no error by itself.
    std::erase_if(players,
                  [&](const auto& player) { return !std::ranges::count(names, Engine::EnumName(player->m_role)); });

    if (players.empty()) {
        KW::Debug::LogErrorCat("No players found for roles ", roles);
        m_focusPlayer = nullptr;
    } else if (players.size() == 1) {
        // A lone candidate needs no draw, so no value is taken from `GameRandom`.
        m_focusPlayer = players.front();
    } else if (const Engine::Curve* curve = script.GetCurve(curveName)) {
        // The curve turns a player's power into the weight of his chance, cut to a whole number.
        const auto weight = [curve](const auto& player) { return ToInt(curve->Evaluate(player->Power)); };
        m_focusPlayer = Lists::GetRandomElement(players, Lists::ConvertList(players, weight), GameRandom::Value());
    } else {
        KW::Debug::LogErrorCat("No curve found for ", curveName);
        // Without the curve the focus still lands on one of the right players, each with the same
        // chance.
        m_focusPlayer = Lists::GetRandomElement(players, GameRandom::Value());
    }
}

}  // namespace Brim
