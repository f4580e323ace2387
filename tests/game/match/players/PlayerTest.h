#pragma once

#include "engine/core/Time.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/match/GameplayConfiguration.h"
#include "game/match/ball/Ball.h"
#include "game/match/ball/Field.h"
#include "game/match/flow/Game.h"
#include "game/match/players/Player.h"
#include "game/matchsetup/InGameModeSetup.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "tests/support/model/ModelTest.h"

namespace Tests {

/// Average players under the real tuning, whom the test plans for and steps itself. Each test runs towards either end
/// of the field, with its points given as the offence sees them from a line of scrimmage ten metres past midfield.
class PlayerTest : public GameDataTest, public testing::WithParamInterface<float> {
protected:
    using Vector3 = Engine::Vector3;
    using PlayerHandle = Brim::PlayerHandle;

    static constexpr float Scrimmage = 10;

    PlayerTest();

    static Brim::GameplayConfiguration& Config() { return *Brim::InGameModeSetup::Current().GameplayConfig; }
    Vector3 Dir(float x, float z) const { return Vector3(x, 0, z) * GetParam(); }
    Vector3 At(float x, float z) const { return Dir(x, z + Scrimmage); }
    testing::AssertionResult IsAt(Vector3 pos, float x, float z, float tolerance = 0.01f) const;

    PlayerHandle Attacker(Brim::eRole role, float x, float z, std::vector<Vector3> route = {},
                          Brim::eRouteEndBehaviour end = Brim::eRouteEndBehaviour::Stop);
    /// His zone is centred where he stands.
    PlayerHandle Defender(Brim::eRole role, float x, float z);
    /// One who has had the ball for a while, and is running down the field at `speed`.
    PlayerHandle Carrier(float x, float z, float speed = 0);
    /// Fixed steps, with `think` where the match would steer and plan.
    void Play(float seconds, const std::function<void()>& think = {});
    void RemovePlayers() { m_players.clear(); }

    Engine::Handle<Brim::Ball> m_ball;
    Engine::Object m_listener;

private:
    PlayerHandle AddFigure();
    static Engine::Ref<Brim::PlayerStats> AverageStats(bool isOurs);

    Brim::PlayerList m_players;
};

}  // namespace Tests
