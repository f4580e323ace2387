/*
 * Sets up a bare field, builds average players and steps them by hand for the player tests.
 * Attacker and Defender make a part of a play, put a player on a new figure and initialise him
 * before resetting him with the ball; Carrier builds on Attacker. Each figure joins m_players, the
 * list that Play walks.
 */
#include "tests/game/match/players/PlayerTest.h"

#include "tests/support/engine/TestAssets.h"

namespace Tests {

using namespace Brim;
using namespace Engine;

// A match that never steps by itself.
constexpr std::string_view PracticeField = R"(
<Object>
  <Field/>
  <Game enabled="false" friendlyPlayerParent="Players" opponentPlayerParent="Players"/>
  <PlayerOverlapResolver/>
  <Object name="Players"/>
  <Instance of="Match/Ball"/>
</Object>)";

PlayerTest::PlayerTest() {
    InGameModeSetup::Current().SetDefaultDifficulty();
    Time::SetFixedDeltaTime(FrameTime);
    m_ball = InstantiateXml(PracticeField)->GetComponentInChildren<Ball>();
    // Positions are checked to the centimetre, so speeds must not vary.
    Config().m_runSettings.m_varySpeedScale = false;
}

testing::AssertionResult PlayerTest::IsAt(Vector3 pos, float x, float z, float tolerance) const {
    if (Distance(pos, At(x, z)) <= tolerance) return testing::AssertionSuccess();
    // Turns the position back into the test's own coordinates. The parameter is 1 or -1 and so
    // undoes itself: At(3, 5) is (-3, -15) for -1, and is reported as 3, 5.
    return testing::AssertionFailure() << "at " << pos.x * GetParam() << ", " << pos.z * GetParam() - Scrimmage;
}

Ref<PlayerStats> PlayerTest::AverageStats(bool isOurs) {
    Ref<PlayerStats> stats = Make<PlayerStats>();
    stats->CalculateStatsFromPowerLerp(0.5f, false);
    // Puts each stat at the middle of its configured range, whatever the power calculation gave.
    for (eStat stat : EnumValues<eStat>()) stats->OverrideStat(stat, Config().GetValueLerp(stat, 0.5f));
    stats->m_isPlayerTeam = isOurs;
    return stats;
}

PlayerHandle PlayerTest::AddFigure() {
    const PlayerHandle player = Spawn<KW::Frontend::UIDataDictionary>()->GetSceneObject()->AddComponent<Brim::Player>();
    player->m_ballParent = player->GetTransform();
    m_players.push_back(player);
    return player;
}

PlayerHandle PlayerTest::Attacker(eRole role, float x, float z, std::vector<Vector3> route, eRouteEndBehaviour end) {
    const auto part = Make<OffensivePlayerPlay>();
    part->m_formation = {role, {x, 0, z}};
    part->m_route = std::move(route);
    part->m_routeEnd = end;
    const PlayerHandle player = AddFigure();
    player->Init(part, AverageStats(true), Scrimmage, Dir(0, 1), 0);
    player->ResetPlayer(m_ball, false, false, 1);
    return player;
}

PlayerHandle PlayerTest::Defender(eRole role, float x, float z) {
    const auto part = Make<DefensivePlayerPlay>();
    part->m_formation = {role, {x, 0, z}};
    part->m_route = {{x, 0, z}};
    const PlayerHandle player = AddFigure();
    player->Init(part, AverageStats(false), Scrimmage, Dir(0, 1));
    player->ResetPlayer(m_ball, false, false, 1);
    return player;
}

PlayerHandle PlayerTest::Carrier(float x, float z, float speed) {
    const PlayerHandle carrier = Attacker(eRole::wr, x, z);
    carrier->GiveBall(m_ball);
    // Set after GiveBall, which starts the holding time anew; a fresh catch could not be tackled
    // yet.
    carrier->BallHoldTime = -10;
    carrier->Velocity = Dir(0, speed);
    return carrier;
}

// Each phase runs for all players before the next begins, so everyone plans from the same
// positions and nobody reacts to a move made in the same step. An empty think is skipped.
void PlayerTest::Play(float seconds, const std::function<void()>& think) {
    for (int steps = RoundToInt(seconds / FrameTime); steps > 0; --steps) {
        Step();
        for (const PlayerHandle& player : m_players) player->PreUpdate();
        if (think) think();
        for (const PlayerHandle& player : m_players) player->ContinuePlan();
        for (const PlayerHandle& player : m_players) {
            player->CurrentPos += player->MoveDelta;
            player->GetTransform()->SetPosition(player->CurrentPos);
        }
    }
}

// Runs every test once for each direction of play; code that confuses field axes with the
// offence's view fails in one of them.
INSTANTIATE_TEST_SUITE_P(BothWays, PlayerTest, testing::Values(1.0f, -1.0f));

}  // namespace Tests
