/*
 * Sets up what the strategy tests stand on: two generated teams, a pool of player figures, a field
 * and a play manager. The constructor fills the pool, LineUp has the play manager put both sides
 * on the field and then resets the players, and Find picks one of them by name.
 */
#include "tests/game/match/strategy/LineUpTest.h"

#include "framework/core/pools/SceneObjectPoolController.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/match/ball/Field.h"
#include "game/matchsetup/teams/PlayerStats.h"

namespace Tests {

using namespace Brim;
using namespace Engine;

LineUpTest::LineUpTest() {
    MatchSetup().SetDefaultDifficulty();
    MatchSetup().GenerateTeam(true, 0.5f, false);
    MatchSetup().GenerateTeam(false, 0.5f, false);

    const Handle<SceneObject> figure = SceneObject::Create("Figure");
    figure->SetActive(false);
    figure->AddComponent<KW::Frontend::UIDataDictionary>();
    const Handle<Transform> hands = SceneObject::Create("Hands", figure->GetTransform())->GetTransform();
    hands->SetPosition({0, 1.2f, 0.3f});
    const PlayerHandle player = figure->AddComponent<Player>();
    player->m_ballParent = player->m_centerPos = hands;
    // The pool is sized for two full sides at once, with the figure built above as its pattern.
    Spawn<KW::SceneObjectPoolController>()->EnsurePool(PlayerStats::BuildPrefab(), figure,
                                                       2 * Playbook::kMaxPlayersPerSide, false);
    m_parent = Spawn<Field>()->GetTransform();
    m_plays = Spawn<PlayManager>();
}

void LineUpTest::LineUp(const Ref<OffensivePlay>& offence, const Ref<DefensivePlay>& defence) {
    // Both sides are in place before the first player is reset.
    m_plays->ApplyPlay(offence, m_offence, 0, m_direction, m_parent);
    m_plays->ApplyPlay(defence, m_defence, 0, m_direction, m_parent);
    for (const PlayerList& side : {m_offence, m_defence})
        for (const PlayerHandle& player : side) player->ResetPlayer({}, false, false, 0);
}

void LineUpTest::LineUp(std::string_view offence, std::string_view defence) {
    LineUp(m_plays->FindOffensivePlay(offence), m_plays->FindDefensivePlay(defence));
}

PlayerHandle LineUpTest::Find(std::string_view name) const {
    for (const PlayerList& side : {m_offence, m_defence})
        for (const PlayerHandle& player : side)
            if (player->GetName() == name) return player;
    // An unknown name gives an empty handle, so a test that uses the result directly must ask for
    // somebody who is on the field.
    return {};
}

}  // namespace Tests
