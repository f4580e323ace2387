/*
 * Listens for the end of a play and adjusts three kinds of heat: that of the receivers, of the
 * plays on offer and of their types. PlayStateChanged sorts the outcome into success or failure,
 * and PostPlayUpdateHeat applies it with separate limits and steps for each kind. PlayManager
 * later reads the play and type heat when it picks a defence.
 */
#include "game/match/strategy/HeatManager.h"

#include <set>

#include "engine/core/Type.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/match/strategy/PlayManager.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Brim {
namespace {

/// How one play's outcome changes one kind of heat.
struct HeatChange {
    // After a failure the used and the unused alike get failedPass. The change is added, so a
    // configured step must be negative to cool.
    void Apply(float& heat, bool wasUsed) const {
        const float change = !succeeded ? failedPass : wasUsed ? increment : decrement;
        heat = Engine::Clamp(heat + change, min, max);
    }

    // The initialisers in PostPlayUpdateHeat are positional and depend on this order of members.
    bool succeeded;
    float min, max;
    float increment, decrement, failedPass;
};

}  // namespace

ENGINE_REGISTER(HeatManager);

void HeatManager::Awake() {
    m_game = GetComponent<Game>();
    m_game->m_onPlayStateChanged.Add(this, &HeatManager::PlayStateChanged);
}

void HeatManager::PlayStateChanged(ePlayState, ePlayState to) {
    using enum ePlayState;
    if (m_game->IsKickOff()) return;

    // Runs count here too, despite the parameter's name: a tackle is a success whoever carried the
    // ball. States in neither list leave the heat as it is.
    if (to == Touchdown || to == Tackled || to == OutOfBounds || to == TwoPointConversionSuccess)
        PostPlayUpdateHeat(true);
    if (to == Incomplete || to == Sacked || to == InterceptionEndOfPlay) PostPlayUpdateHeat(false);
}

void HeatManager::PostPlayUpdateHeat(bool wasPassSuccessful) {
    const HeatSettings& heat = InGameModeSetup::Current().GameplayConfig->m_heatSettings;
    const HeatChange playerChange{wasPassSuccessful,      heat.m_playerMin,       heat.m_playerMax,
                                  heat.m_playerIncrement, heat.m_playerDecrement, heat.m_playerDecrementFailedPass};
    const HeatChange playChange{wasPassSuccessful,    heat.m_playMin,       heat.m_playMax,
                                heat.m_playIncrement, heat.m_playDecrement, heat.m_playDecrementFailedPass};
    const HeatChange typeChange{wasPassSuccessful,        heat.m_playTypeMin,       heat.m_playTypeMax,
                                heat.m_playTypeIncrement, heat.m_playTypeDecrement, heat.m_playTypeDecrementFailedPass};

    for (const PlayerHandle& player : m_game->FriendlyPlayers())
        if (HasRole(eRole::Receivers, player->Role))
            playerChange.Apply(player->Stats->Heat, player == m_game->BallHolder());

    PlayManager& plays = *PlayManager::Instance();
    const Engine::Ref<OffensivePlay>& last = plays.LastOffensive;
    // A set, so that a type offered by two plays changes once, not twice.
    std::set<eOffensivePlayType> offeredTypes;
    for (const Engine::Ref<OffensivePlay>& play : plays.OffensivePlays()) {
        playChange.Apply(play->Heat, play == last);
        offeredTypes.insert(play->m_type);
    }
    // With no last play, no type counts as used.
    for (const eOffensivePlayType type : offeredTypes)
        typeChange.Apply(plays.PlayTypeHeat[type], last && type == last->m_type);
}

}  // namespace Brim
